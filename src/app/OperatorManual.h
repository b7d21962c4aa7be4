#pragma once

#include <QString>

namespace orbel::app {

// Writes the embedded operator's manual as "OrbelConf.pdf" into the user's
// private temporary folder, replacing an older copy. Returns its path, or an
// empty string with the reason in *error.
QString writeOperatorManual(QString* error);

} // namespace orbel::app
