/*
 * Computes CRC-16/CCITT-FALSE over a buffer by running Crc16Update on each byte.
 */
#include "core/Crc16.h"

namespace orbel {

std::uint16_t Crc16(const std::uint8_t* data, std::size_t length)
{
    // With the start value 0xFFFF, an empty buffer gives 0xFFFF.
    std::uint16_t crc = 0xFFFF;
    for (std::size_t i = 0; i < length; ++i)
        crc = Crc16Update(crc, data[i]);
    return crc;
}

} // namespace orbel
