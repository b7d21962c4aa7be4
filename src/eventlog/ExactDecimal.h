#pragma once

#include <cstdint>
#include <string>

namespace orbel::eventlog {

// Decimal texts computed on integers, so 64-bit values print whole (no rounding through
// double, no wrap when scaled up).

void AppendUnsigned(std::string& out, unsigned __int128 value);
void AppendUpperHex(std::string& out, std::uint64_t value, int minDigits);

// value × multiplier / 10^decimals in the general form with at most 15 significant digits
// (rounded half away from zero), trailing zeros dropped, `separator` before the fraction.
void AppendScaled(std::string& out, __int128 value, std::uint32_t multiplier, int decimals, char separator);

} // namespace orbel::eventlog
