/*
 * Decodes a buffer of fixed-size event records into an EventLog that keeps each record's fixed
 * fields and its parameter groups in flat arrays. EventLogBuilder walks the buffer twice: the
 * first pass only counts entries through LayOutGroups, so the id and value stores are reserved
 * once; the second reads the fixed fields and copies each group's entries, sorted by id, into
 * m_ids and m_values. m_paramBegin and m_groupSizes locate a record's groups, and the lookups rely
 * on ids ascending within a group. Bytes past the last whole record are ignored. Records whose
 * groups overrun the record keep only their whole entries and are listed as cut.
 */
#include "eventlog/EventLog.h"

#include "eventlog/EventLogCategory.h"

#include <algorithm>

namespace orbel::eventlog {

namespace {

// The record number and the two words at bytes 4 to 7 are little-endian; every field from byte 8
// on is read big-endian through ReadBe.
std::uint32_t ReadLe32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

std::uint16_t ReadLe16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

// Most significant byte first: bytes 01 02 with width 2 give 0x0102.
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

// Each group is a count byte followed by entries of one id byte plus the group's width. Fits is
// min(declared, remaining / entry): with 10 bytes left and 4-byte entries, 5 declared entries
// become 2 and the record is cut. After a cut, the remaining groups keep start and count 0.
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
    // Longitude precedes latitude in the record; the unsigned bytes are reinterpreted as signed,
    // so FF FF FF FF reads as -1.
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
    // Binary search, valid only because Build stores each group's ids ascending and unique.
    const auto it = std::lower_bound(ids.begin(), ids.end(), id);
    if (it == ids.end() || *it != id)
        return std::nullopt;
    return values[std::size_t(it - ids.begin())];
}

ParameterGroupView EventLog::group(std::size_t record, std::size_t group) const
{
    // A group starts after the record's earlier groups, so the offset is the record's start plus
    // their sizes.
    std::size_t begin = m_paramBegin[record];
    const auto& sizes = m_groupSizes[record];
    for (std::size_t g = 0; g < group; ++g)
        begin += sizes[g];
    return {std::span(m_ids).subspan(begin, sizes[group]), std::span(m_values).subspan(begin, sizes[group])};
}

std::optional<std::uint64_t> EventLog::firstValue(std::size_t record, std::uint8_t id) const
{
    for (std::size_t g = 0; g < kGroupCount; ++g)
        if (const auto v = group(record, g).find(id))
            return v;
    return std::nullopt;
}

// Scans the groups backwards, so the latest group holding the id wins, where firstValue takes the
// earliest.
std::optional<std::uint64_t> EventLog::lastValue(std::size_t record, std::uint8_t id) const
{
    for (std::size_t g = kGroupCount; g-- > 0;)
        if (const auto v = group(record, g).find(id))
            return v;
    return std::nullopt;
}

std::size_t EventLog::memoryBytes() const
{
    // Counts reserved capacity rather than size; each m_groupSizes entry is kGroupCount one-byte
    // sizes.
    return m_fixed.capacity() * sizeof(EventFixedFields) + m_paramBegin.capacity() * sizeof(std::uint64_t)
        + m_groupSizes.capacity() * kGroupCount + m_ids.capacity() + m_values.capacity() * sizeof(std::uint64_t)
        + m_cutRecords.capacity() * sizeof(std::size_t);
}

class EventLogBuilder {
public:
    static std::optional<EventLog> Build(std::span<const std::uint8_t> bytes, const DecodeProgress& progress)
    {
        const std::size_t records = bytes.size() / kRecordSize;
        EventLog log;
        log.m_fixed.resize(records);
        // One extra slot, set at the end to the total entry count, so a record's entries always
        // end where the next one begins.
        log.m_paramBegin.resize(records + 1);
        log.m_groupSizes.resize(records);

        // Sizing pass: the store is allocated once, so no growth slack stays resident.
        std::uint64_t entries = 0;
        for (std::size_t r = 0; r < records; ++r) {
            const auto layout = LayOutGroups(bytes.data() + r * kRecordSize);
            for (const std::size_t c : layout.count)
                entries += c;
        }
        log.m_ids.reserve(entries);
        log.m_values.reserve(entries);

        // Progress is asked every 65536 records; a false answer drops the whole decode and returns
        // nothing.
        constexpr std::size_t kProgressStep = 1 << 16;
        // Scratch for one group; a group cannot hold more entries than the record has bytes.
        std::array<std::uint8_t, kRecordSize> ids{};
        std::array<std::uint64_t, kRecordSize> values{};
        for (std::size_t r = 0; r < records; ++r) {
            if (progress && r % kProgressStep == 0 && !progress(r, records))
                return std::nullopt;
            const std::uint8_t* rec = bytes.data() + r * kRecordSize;
            log.m_fixed[r] = ReadFixed(rec);
            log.m_paramBegin[r] = log.m_ids.size();
            const auto layout = LayOutGroups(rec);
            if (layout.cut) {
                log.m_cutRecords.push_back(r);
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
                log.m_groupSizes[r][g] = std::uint8_t(n);
                log.m_ids.insert(log.m_ids.end(), ids.begin(), ids.begin() + n);
                log.m_values.insert(log.m_values.end(), values.begin(), values.begin() + n);
            }
        }
        log.m_paramBegin[records] = log.m_ids.size();
        if (progress)
            progress(records, records);
        return log;
    }
};

EventLog DecodeEventLog(const std::uint8_t* bytes, std::size_t length)
{
    // Without a progress callback Build never returns empty, so the result is dereferenced
    // directly; a null pointer decodes as zero bytes.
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
    // Ids keep first-seen order across every piece added, and the scan ends early once the list is
    // as long as m_seen.
    for (const std::uint8_t id : piece.allIds()) {
        if (m_list.size() == m_seen.size())
            return;
        if (m_seen[id])
            continue;
        m_seen[id] = true;
        m_list.push_back(id);
    }
}

// A record is readable only when every declared entry of every group fits within it.
bool IsReadableRecord(const std::uint8_t* record) { return !LayOutGroups(record).cut; }

std::vector<std::size_t> UnreadableRecords(std::span<const std::uint8_t> bytes)
{
    std::vector<std::size_t> cut;
    const std::size_t records = bytes.size() / kRecordSize;
    for (std::size_t r = 0; r < records; ++r)
        if (!IsReadableRecord(bytes.data() + r * kRecordSize))
            cut.push_back(r);
    return cut;
}

} // namespace orbel::eventlog
