#pragma once

#include <cstdint>

namespace orbel::can {

// A 29-bit J1939 identifier split into its parts. `pgnKey` is the 16-bit
// PDU format / PDU specific pair by which FMS and navigation frames are
// recognised (config::PgnKey).
struct J1939Id {
    std::uint8_t priority = 0;
    std::uint32_t pgn = 0;           // 18 bits; the PDU specific byte is 0 for PDU1 frames
    std::uint16_t pgnKey = 0;
    std::uint8_t destination = 0xFF; // PDU1 only; 0xFF (global) for PDU2
    std::uint8_t source = 0;
};

J1939Id SplitJ1939(std::uint32_t canId);

} // namespace orbel::can
