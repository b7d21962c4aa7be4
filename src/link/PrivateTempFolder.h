#pragma once

#include <QString>

namespace orbel {

// The user's own folder inside the system's temporary folder (mode 0700), so
// that other users of the machine can neither read nor swap the files kept
// there. Empty, with the reason in *error, when it cannot be made private.
QString PrivateTempFolder(QString* error = nullptr);

} // namespace orbel
