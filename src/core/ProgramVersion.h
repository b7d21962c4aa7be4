#pragma once

#include <QString>

namespace orbel {

inline constexpr int kVersionMajor = 2;
inline constexpr int kVersionMinor = 3;
inline constexpr int kVersionBuild = 55;

// "2.3.55": what the update check compares with the published versions.
inline QString programVersionNumber()
{
    return QStringLiteral("%1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionBuild);
}

} // namespace orbel
