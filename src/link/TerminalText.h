#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

namespace orbel {

// A Windows-1251 text the terminal sent: up to the first zero byte, never
// past the given size.
QString TerminalText(const std::uint8_t* data, std::size_t size);

} // namespace orbel
