#pragma once

#include "eventlog/EventRecord.h"

#include <QByteArray>

#include <array>
#include <cstdint>
#include <vector>

namespace orbel::eventlog {

// Plain values of one event record, as the terminal would store them.
struct EventRecordValues {
    EventFixedFields fixed;
    std::uint8_t byteC = 0;
    // Entries of the 1-, 2-, 4- and 8-byte groups, written in the given order.
    std::array<std::vector<EventParameter>, kGroupCount> groups;
};

// Builds one 512-byte record (little-endian head, big-endian from offset 8, zero padding).
// Returns an empty array when the groups do not fit in 512 bytes or a value is wider than
// its group, so every record it builds decodes back to the same values.
QByteArray EncodeEventRecord(const EventRecordValues& values);

} // namespace orbel::eventlog
