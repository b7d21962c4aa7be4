#pragma once

#include <QString>

namespace orbel {

// Reduces text that came from the terminal (IMEI, device type) to a single
// file or folder name component: ASCII letters, digits, '-', '_' and '.' are
// kept, anything else is dropped, leading dots are removed and the result is
// at most 64 characters. The terminal can therefore never pick a path.
QString SafeNameComponent(const QString& text);

} // namespace orbel
