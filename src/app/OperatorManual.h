#pragma once

#include <QString>

namespace orbel::app {

// Writes the embedded operator's manual as "OrbelConf.pdf" into `folder` (the
// program's temporary folder of this run), replacing an older copy. Returns its path, or an
// empty string with the reason in *error.
QString writeOperatorManual(const QString& folder, QString* error);

} // namespace orbel::app
