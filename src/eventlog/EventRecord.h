#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace orbel::eventlog {

inline constexpr std::size_t kRecordSize = 512;
// Offset of count1; the four parameter groups follow it.
inline constexpr std::size_t kGroupsOffset = 31;
inline constexpr std::size_t kGroupCount = 4;
// Value widths of the groups, in the order they appear in a record.
inline constexpr std::array<std::size_t, kGroupCount> kGroupWidths = {1, 2, 4, 8};

// The fixed head of one event record (byte C is not kept).
struct EventFixedFields {
    std::uint32_t number = 0;
    std::uint32_t time = 0;
    std::int32_t longitude = 0;
    std::int32_t latitude = 0;
    std::uint16_t wordA = 0;
    std::uint16_t wordB = 0;
    std::uint16_t height = 0;
    std::uint16_t course = 0;
    std::uint16_t speed = 0;
    std::uint8_t event = 0;
    std::uint8_t satellites = 0;
    std::uint8_t fixStatus = 0;
    std::uint8_t navSystems = 0;

    friend bool operator==(const EventFixedFields&, const EventFixedFields&) = default;
};

struct EventParameter {
    std::uint8_t id = 0;
    std::uint64_t value = 0;

    friend bool operator==(const EventParameter&, const EventParameter&) = default;
};

} // namespace orbel::eventlog
