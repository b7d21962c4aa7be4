#pragma once

#include <QString>

namespace orbel::config {

// A numbered caption ("Датчик №", 1 -> "Датчик №1"), read as UTF-8. Numbered
// control names come from their families (NumberedControls.h).
inline QString N(const char* name, int n) { return QString::fromUtf8(name) + QString::number(n); }

} // namespace orbel::config
