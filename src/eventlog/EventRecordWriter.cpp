/*
 * Encodes one event record into its 512-byte layout: the fixed head at offsets 0 to 30, then the
 * four groups from offset 31. Each group is a count byte followed by pairs of an id and a
 * big-endian value, and the rest of the record stays zero. A group that does not fit, or a value
 * too wide for its group, yields an empty array.
 */
#include "eventlog/EventRecordWriter.h"

namespace orbel::eventlog {

namespace {

// Writes the most significant byte first: 0x1234 in 2 bytes gives 12 34.
void PutBe(char* p, std::uint64_t value, std::size_t width)
{
    for (std::size_t i = width; i-- > 0; value >>= 8)
        p[i] = char(value & 0xFF);
}

// Writes the least significant byte first: 0x1234 in 2 bytes gives 34 12.
void PutLe(char* p, std::uint64_t value, std::size_t width)
{
    for (std::size_t i = 0; i < width; ++i, value >>= 8)
        p[i] = char(value & 0xFF);
}

} // namespace

QByteArray EncodeEventRecord(const EventRecordValues& values)
{
    QByteArray rec(kRecordSize, '\0');
    char* p = rec.data();
    const EventFixedFields& f = values.fixed;
    PutLe(p + 0, f.number, 4);
    PutLe(p + 4, f.wordA, 2);
    PutLe(p + 6, f.wordB, 2);
    PutBe(p + 8, f.time, 4);
    p[12] = char(f.event);
    // Negative coordinates are stored as two's complement through the unsigned cast.
    PutBe(p + 13, std::uint32_t(f.longitude), 4);
    PutBe(p + 17, std::uint32_t(f.latitude), 4);
    PutBe(p + 21, f.height, 2);
    PutBe(p + 23, f.course, 2);
    p[25] = char(f.satellites);
    PutBe(p + 26, f.speed, 2);
    p[28] = char(f.fixStatus);
    p[29] = char(f.navSystems);
    p[30] = char(values.byteC);

    std::size_t pos = kGroupsOffset;
    for (std::size_t g = 0; g < kGroupCount; ++g) {
        const auto& entries = values.groups[g];
        const std::size_t width = kGroupWidths[g];
        // This is checked before any entry of the group is written. For example, ten entries of
        // the 1-byte group at offset 31 need 1 + 10 × 2 = 21 bytes.
        if (entries.size() > 255 || pos + 1 + entries.size() * (1 + width) > kRecordSize)
            return {};
        p[pos++] = char(entries.size());
        for (const EventParameter& e : entries) {
            // Width 8 skips the test, since shifting 64 bits by 64 is undefined. A value of 300 in
            // the 1-byte group fails because 300 >> 8 is 1.
            if (width < 8 && e.value >> (8 * width) != 0)
                return {};
            p[pos] = char(e.id);
            PutBe(p + pos + 1, e.value, width);
            pos += 1 + width;
        }
    }
    return rec;
}

} // namespace orbel::eventlog
