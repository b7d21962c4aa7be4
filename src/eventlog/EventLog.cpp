#include "eventlog/EventLog.h"

#include "eventlog/EventLogCategory.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

namespace orbel::eventlog {

namespace {

std::uint32_t ReadLe32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

std::uint16_t ReadLe16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

std::uint64_t ReadBe(const std::uint8_t* p, std::size_t width)
{
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < width; ++i)
        v = v << 8 | p[i];
    return v;
}

// Where each group's entries start and how many whole entries fit in the record.
struct GroupLayout {
    std::array<std::size_t, kGroupCount> start{};
    std::array<std::size_t, kGroupCount> count{};
    bool cut = false;
};

GroupLayout LayOutGroups(const std::uint8_t* rec)
{
    GroupLayout layout;
    std::size_t p = kGroupsOffset;
    for (std::size_t g = 0; g < kGroupCount; ++g) {
        if (p >= kRecordSize) {
            layout.cut = true;
            break;
        }
        const std::size_t declared = rec[p++];
        const std::size_t entry = 1 + kGroupWidths[g];
        const std::size_t fits = std::min(declared, (kRecordSize - p) / entry);
        layout.start[g] = p;
        layout.count[g] = fits;
        p += fits * entry;
        if (fits < declared) {
            layout.cut = true;
            break;
        }
    }
    return layout;
}

EventFixedFields ReadFixed(const std::uint8_t* rec)
{
    EventFixedFields f;
    f.number = ReadLe32(rec);
    f.wordA = ReadLe16(rec + 4);
    f.wordB = ReadLe16(rec + 6);
    f.time = std::uint32_t(ReadBe(rec + 8, 4));
    f.event = rec[12];
    f.longitude = std::int32_t(std::uint32_t(ReadBe(rec + 13, 4)));
    f.latitude = std::int32_t(std::uint32_t(ReadBe(rec + 17, 4)));
    f.height = std::uint16_t(ReadBe(rec + 21, 2));
    f.course = std::uint16_t(ReadBe(rec + 23, 2));
    f.satellites = rec[25];
    f.speed = std::uint16_t(ReadBe(rec + 26, 2));
    f.fixStatus = rec[28];
    f.navSystems = rec[29];
    return f;
}

} // namespace

std::optional<std::uint64_t> ParameterGroupView::find(std::uint8_t id) const
{
    const auto it = std::lower_bound(ids.begin(), ids.end(), id);
    if (it == ids.end() || *it != id)
        return std::nullopt;
    return values[std::size_t(it - ids.begin())];
}

ParameterGroupView EventLog::group(std::size_t record, std::size_t group) const
{
    std::size_t begin = paramBegin_[record];
    const auto& sizes = groupSizes_[record];
    for (std::size_t g = 0; g < group; ++g)
        begin += sizes[g];
    return {std::span(ids_).subspan(begin, sizes[group]), std::span(values_).subspan(begin, sizes[group])};
}

std::optional<std::uint64_t> EventLog::firstValue(std::size_t record, std::uint8_t id) const
{
    for (std::size_t g = 0; g < kGroupCount; ++g)
        if (const auto v = group(record, g).find(id))
            return v;
    return std::nullopt;
}

std::optional<std::uint64_t> EventLog::lastValue(std::size_t record, std::uint8_t id) const
{
    for (std::size_t g = kGroupCount; g-- > 0;)
        if (const auto v = group(record, g).find(id))
            return v;
    return std::nullopt;
}

std::size_t EventLog::memoryBytes() const
{
    return fixed_.capacity() * sizeof(EventFixedFields) + paramBegin_.capacity() * sizeof(std::uint64_t)
        + groupSizes_.capacity() * kGroupCount + ids_.capacity() + values_.capacity() * sizeof(std::uint64_t)
        + cutRecords_.capacity() * sizeof(std::size_t);
}

class EventLogBuilder {
public:
    static std::optional<EventLog> Build(std::span<const std::uint8_t> bytes, const DecodeProgress& progress)
    {
        const std::size_t records = bytes.size() / kRecordSize;
        EventLog log;
        log.fixed_.resize(records);
        log.paramBegin_.resize(records + 1);
        log.groupSizes_.resize(records);

        // Sizing pass: the store is allocated once, so no growth slack stays resident.
        std::uint64_t entries = 0;
        for (std::size_t r = 0; r < records; ++r) {
            const auto layout = LayOutGroups(bytes.data() + r * kRecordSize);
            for (const std::size_t c : layout.count)
                entries += c;
        }
        log.ids_.reserve(entries);
        log.values_.reserve(entries);

        constexpr std::size_t kProgressStep = 1 << 16;
        std::array<std::uint8_t, kRecordSize> ids{};
        std::array<std::uint64_t, kRecordSize> values{};
        for (std::size_t r = 0; r < records; ++r) {
            if (progress && r % kProgressStep == 0 && !progress(r, records))
                return std::nullopt;
            const std::uint8_t* rec = bytes.data() + r * kRecordSize;
            log.fixed_[r] = ReadFixed(rec);
            log.paramBegin_[r] = log.ids_.size();
            const auto layout = LayOutGroups(rec);
            if (layout.cut) {
                log.cutRecords_.push_back(r);
                qCDebug(lcEventlog) << "record" << r << "runs past 512 bytes; kept its whole entries";
            }
            for (std::size_t g = 0; g < kGroupCount; ++g) {
                const std::size_t width = kGroupWidths[g];
                std::size_t n = 0;
                const std::uint8_t* e = rec + layout.start[g];
                for (std::size_t k = 0; k < layout.count[g]; ++k, e += 1 + width) {
                    const std::uint8_t id = e[0];
                    const std::uint64_t value = ReadBe(e + 1, width);
                    // Insert keeping ids ascending; a repeated id takes the later value.
                    std::size_t pos = n;
                    while (pos > 0 && ids[pos - 1] > id)
                        --pos;
                    if (pos > 0 && ids[pos - 1] == id) {
                        values[pos - 1] = value;
                        continue;
                    }
                    std::copy_backward(ids.begin() + pos, ids.begin() + n, ids.begin() + n + 1);
                    std::copy_backward(values.begin() + pos, values.begin() + n, values.begin() + n + 1);
                    ids[pos] = id;
                    values[pos] = value;
                    ++n;
                }
                log.groupSizes_[r][g] = std::uint8_t(n);
                log.ids_.insert(log.ids_.end(), ids.begin(), ids.begin() + n);
                log.values_.insert(log.values_.end(), values.begin(), values.begin() + n);
            }
        }
        log.paramBegin_[records] = log.ids_.size();
        if (progress)
            progress(records, records);
        return log;
    }
};

EventLog DecodeEventLog(const std::uint8_t* bytes, std::size_t length)
{
    return *EventLogBuilder::Build({bytes, bytes ? length : 0}, {});
}

std::optional<EventLog> DecodeEventLog(std::span<const std::uint8_t> bytes, const DecodeProgress& progress)
{
    return EventLogBuilder::Build(bytes, progress);
}

std::vector<std::uint8_t> ParameterIdList(const EventLog& log)
{
    ParameterIdCollector ids;
    ids.add(log);
    return ids.list();
}

void ParameterIdCollector::add(const EventLog& piece)
{
    for (const std::uint8_t id : piece.allIds()) {
        if (list_.size() == seen_.size())
            return;
        if (seen_[id])
            continue;
        seen_[id] = true;
        list_.push_back(id);
    }
}

bool IsEventRecord(const std::uint8_t* record)
{
    const GroupLayout layout = LayOutGroups(record);
    if (layout.cut)
        return false;
    for (std::size_t g = 0; g < kGroupCount; ++g) {
        const std::uint8_t* e = record + layout.start[g];
        for (std::size_t k = 0; k < layout.count[g]; ++k, e += 1 + kGroupWidths[g])
            if (e[0] == 0)
                return false;
    }
    const EventFixedFields f = ReadFixed(record);
    constexpr std::int64_t kQuarterTurn = 900'000'000; // 90 degrees in 10^-7 degree
    return f.time >= kEarliestRecordTime && std::abs(std::int64_t(f.latitude)) <= kQuarterTurn
        && std::abs(std::int64_t(f.longitude)) <= 2 * kQuarterTurn && f.course <= 360;
}

std::size_t LeadingEventRecords(std::span<const std::uint8_t> bytes)
{
    const std::size_t records = bytes.size() / kRecordSize;
    std::size_t r = 0;
    while (r < records && IsEventRecord(bytes.data() + r * kRecordSize))
        ++r;
    return r;
}

} // namespace orbel::eventlog
