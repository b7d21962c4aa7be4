#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace orbel {

namespace detail {
constexpr std::array<std::uint16_t, 256> MakeCrc16Table()
{
    std::array<std::uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        std::uint16_t reg = static_cast<std::uint16_t>(i << 8);
        for (int bit = 0; bit < 8; ++bit)
            reg = static_cast<std::uint16_t>((reg & 0x8000) ? (reg << 1) ^ 0x1021 : reg << 1);
        table[i] = reg;
    }
    return table;
}
inline constexpr auto kCrc16Table = MakeCrc16Table();
static_assert(kCrc16Table[1] == 0x1021);
} // namespace detail

// CRC-16/CCITT-FALSE: polynomial 0x1021, init 0xFFFF, not reflected, no final XOR.
// Used for packets and for the configuration image. The one-byte step is
// inline: the packet parser runs it for every received byte.
inline std::uint16_t Crc16Update(std::uint16_t crc, std::uint8_t byte)
{
    return static_cast<std::uint16_t>((crc << 8) ^ detail::kCrc16Table[((crc >> 8) ^ byte) & 0xFF]);
}
std::uint16_t Crc16(const std::uint8_t* data, std::size_t length);
inline std::uint16_t Crc16(std::span<const std::uint8_t> data) { return Crc16(data.data(), data.size()); }

} // namespace orbel
