#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace orbel {

// CRC-16/CCITT-FALSE: polynomial 0x1021, init 0xFFFF, not reflected, no final XOR.
// Used for packets and for the configuration image.
std::uint16_t Crc16Update(std::uint16_t crc, std::uint8_t byte);
std::uint16_t Crc16(const std::uint8_t* data, std::size_t length);
inline std::uint16_t Crc16(std::span<const std::uint8_t> data) { return Crc16(data.data(), data.size()); }

} // namespace orbel
