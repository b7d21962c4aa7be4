#pragma once

#include "eventlog/EventRecord.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace orbel::eventlog {

// The parameters one record holds in one group, ascending by id, each id once.
struct ParameterGroupView {
    std::span<const std::uint8_t> ids;
    std::span<const std::uint64_t> values;

    std::size_t size() const { return ids.size(); }
    std::optional<std::uint64_t> find(std::uint8_t id) const;
};

// All records of one event log file in a compact layout: the fixed heads in one
// array, every parameter of every record in one contiguous id/value store, in
// record order, then group order, then ascending id.
class EventLog {
public:
    std::size_t size() const { return m_fixed.size(); }
    bool empty() const { return m_fixed.empty(); }

    const EventFixedFields& fixed(std::size_t record) const { return m_fixed[record]; }
    ParameterGroupView group(std::size_t record, std::size_t group) const;
    // The value of `id` in the first group (1, 2, 4, 8 bytes) that holds it.
    std::optional<std::uint64_t> firstValue(std::size_t record, std::uint8_t id) const;
    // The value of `id` in the last group that holds it (what the record panel shows).
    std::optional<std::uint64_t> lastValue(std::size_t record, std::uint8_t id) const;

    // Records whose counts ran past their 512 bytes; they keep their whole entries only.
    const std::vector<std::size_t>& cutRecords() const { return m_cutRecords; }

    // Every id of the whole log, in one flat run (record, group, ascending id).
    std::span<const std::uint8_t> allIds() const { return m_ids; }

    std::size_t memoryBytes() const;

private:
    friend class EventLogBuilder;

    std::vector<EventFixedFields> m_fixed;
    // Start of each record's parameters in m_ids/m_values; one extra entry closes the last.
    std::vector<std::uint64_t> m_paramBegin;
    std::vector<std::array<std::uint8_t, kGroupCount>> m_groupSizes;
    std::vector<std::uint8_t> m_ids;
    std::vector<std::uint64_t> m_values;
    std::vector<std::size_t> m_cutRecords;
};

// Reports records decoded so far and the total; returns false to cancel.
using DecodeProgress = std::function<bool(std::size_t done, std::size_t total)>;

EventLog DecodeEventLog(const std::uint8_t* bytes, std::size_t length);
// Same, reporting progress now and then; nullopt when cancelled.
std::optional<EventLog> DecodeEventLog(std::span<const std::uint8_t> bytes, const DecodeProgress& progress);

// The ids that occur in the log, in order of first occurrence, each once.
std::vector<std::uint8_t> ParameterIdList(const EventLog& log);

// The same list built from a log decoded a piece at a time, pieces in file order.
class ParameterIdCollector {
public:
    void add(const EventLog& piece);
    const std::vector<std::uint8_t>& list() const { return m_list; }

private:
    std::array<bool, 256> m_seen{};
    std::vector<std::uint8_t> m_list;
};

// Whether a record's groups end within its 512 bytes, so that every parameter
// its counts announce can be read. Its values are data and never checked here.
bool IsReadableRecord(const std::uint8_t* record);
// The records of `bytes` (whole records from its start) whose groups overrun
// them, by index; they keep their whole entries only.
std::vector<std::size_t> UnreadableRecords(std::span<const std::uint8_t> bytes);

} // namespace orbel::eventlog
