#pragma once

#include "core/ProgramVersion.h"

#include <QString>

namespace orbel::app {

inline const QString kProgramName = QStringLiteral("Программа конфигуратора");
using orbel::kVersionBuild;
using orbel::kVersionMajor;
using orbel::kVersionMinor;

// "v2.3.55c"
inline QString versionText()
{
    return QLatin1Char('v') + programVersionNumber() + QLatin1Char('c');
}

// Program name and version; the main window adds the mode.
inline QString captionBase()
{
    return kProgramName + QLatin1Char(' ') + versionText();
}

} // namespace orbel::app
