#pragma once

#include "eventlog/ParameterCatalogue.h"

#include <cstdint>
#include <span>
#include <vector>

namespace orbel::eventlog {

// The parameter lines of one panel group, top to bottom (the GNSS group's fixed lines
// come before its parameter lines).
struct PanelSection {
    PanelGroup group;
    std::vector<std::uint8_t> ids;
};

std::span<const PanelSection> PanelLayout();

} // namespace orbel::eventlog
