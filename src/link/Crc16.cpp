/*
 * Table-driven CRC-16 with polynomial 0x1021. The table is computed at compile time, each update
 * folds one byte in through the register's high byte, and Crc16 runs the updates from 0xFFFF.
 */
#include "link/Crc16.h"

#include <array>

namespace orbel {
namespace {

constexpr std::array<std::uint16_t, 256> MakeTable()
{
    std::array<std::uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        // Each entry is the index shifted through eight bits, MSB first; entry 1 is the polynomial
        // itself, as the static_assert checks.
        std::uint16_t reg = static_cast<std::uint16_t>(i << 8);
        for (int bit = 0; bit < 8; ++bit)
            reg = static_cast<std::uint16_t>((reg & 0x8000) ? (reg << 1) ^ 0x1021 : reg << 1);
        table[i] = reg;
    }
    return table;
}

constexpr auto kTable = MakeTable();
static_assert(kTable[1] == 0x1021);

} // namespace

std::uint16_t Crc16Update(std::uint16_t crc, std::uint8_t byte)
{
    // The register's high byte XOR the input picks the entry, and the low byte moves up.
    return static_cast<std::uint16_t>((crc << 8) ^ kTable[((crc >> 8) ^ byte) & 0xFF]);
}

std::uint16_t Crc16(const std::uint8_t* data, std::size_t length)
{
    std::uint16_t crc = 0xFFFF;
    for (std::size_t i = 0; i < length; ++i)
        crc = Crc16Update(crc, data[i]);
    return crc;
}

} // namespace orbel
