#pragma once

#include "config/sections/CanTable.h"

#include <initializer_list>

namespace orbel::test {

// An eight-byte CAN data field from its leading bytes; the rest stay zero.
inline config::FrameData FrameBytes(std::initializer_list<int> bytes)
{
    config::FrameData d{};
    int i = 0;
    for (int v : bytes)
        d[i++] = static_cast<std::uint8_t>(v);
    return d;
}

} // namespace orbel::test
