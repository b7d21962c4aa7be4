#pragma once

#include <QString>

namespace orbel::app {

inline const QString kProgramName = QStringLiteral("Программа конфигуратора");
inline constexpr int kVersionMajor = 2;
inline constexpr int kVersionMinor = 3;
inline constexpr int kVersionBuild = 55;

// "v2.3.55c"
inline QString versionText()
{
    return QStringLiteral("v%1.%2.%3c").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionBuild);
}

// Program name and version; the main window adds the mode.
inline QString captionBase()
{
    return kProgramName + QLatin1Char(' ') + versionText();
}

} // namespace orbel::app
