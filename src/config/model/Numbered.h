#pragma once

#include <QString>

namespace orbel::config {

// A numbered control name or caption ("UseDigInComboBox", 7 -> "UseDigInComboBox7").
// Read as UTF-8, since captions are numbered too ("Датчик", 1).
inline QString N(const char* name, int n) { return QString::fromUtf8(name) + QString::number(n); }

} // namespace orbel::config
