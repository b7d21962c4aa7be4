#include "can/J1939.h"

#include "config/sections/CanTable.h"

namespace orbel::can {

J1939Id SplitJ1939(std::uint32_t canId)
{
    J1939Id id;
    id.priority = static_cast<std::uint8_t>((canId >> 26) & 0x7);
    id.pgnKey = config::PgnKey(canId);
    id.source = static_cast<std::uint8_t>(canId & 0xFF);
    const std::uint8_t pduFormat = static_cast<std::uint8_t>((canId >> 16) & 0xFF);
    const std::uint32_t dataPage = (canId >> 24) & 0x3;
    if (pduFormat < 0xF0) {
        // PDU1: the PDU specific byte is a destination address, not part of the PGN.
        id.destination = static_cast<std::uint8_t>((canId >> 8) & 0xFF);
        id.pgn = (dataPage << 16) | (std::uint32_t(pduFormat) << 8);
    } else {
        id.pgn = (dataPage << 16) | id.pgnKey;
    }
    return id;
}

} // namespace orbel::can
