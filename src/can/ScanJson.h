#pragma once

#include "config/sections/CanTable.h"

#include <QByteArray>

#include <vector>

namespace orbel::can {

// A finished scan as the CAN tab shows it, as one JSON object: "memo" (the
// memo lines), "frames" (identifier "%08X", data in hexadecimal, PGN key) and,
// by mode, "fms" (the ten rows: name, value text, unit) or "navigation" (the
// read-out texts keyed by label).
QByteArray ScanJson(const std::vector<config::CanFrame>& frames, config::CanFilterMode mode);

} // namespace orbel::can
