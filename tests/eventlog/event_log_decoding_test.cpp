/*
 * Tests the 512-byte record format from both sides. EncodeEventRecord lays out the head fields,
 * then four groups, each led by a count byte, whose entries carry an id and a value of 1, 2, 4 or
 * 8 bytes. DecodeEventLog reads records back, sorts each group by id, keeps the later duplicate
 * and lists records whose groups overrun. The remaining tests cover lookups across groups, the id
 * list, and the texts for dates, coordinates, fix codes and navigation codes.
 */
#include "eventlog/EventLog.h"
#include "eventlog/EventRecordWriter.h"
#include "eventlog/EventTexts.h"

#include "eventlog/QtPrinters.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace orbel::eventlog {
namespace {

const std::uint8_t* Bytes(const QByteArray& a) { return reinterpret_cast<const std::uint8_t*>(a.constData()); }

// Fills every head field, several at their extremes, and puts at least one entry in each group;
// the group 2 and group 3 values use their full width.
EventRecordValues Sample()
{
    EventRecordValues v;
    v.fixed = {.number = 0xFFFFFFF0u, .time = 1700000000u, .longitude = -376173000, .latitude = 557512345,
        .wordA = 0x1234, .wordB = 0xBEEF, .height = 65535, .course = 359, .speed = 300,
        .event = 250, .satellites = 14, .fixStatus = 4, .navSystems = 6};
    v.byteC = 0x7F;
    v.groups = {{{{1, 1}, {8, 0}}, {{66, 12500}}, {{199, 0xFFFFFFFFu}}, {{145, 0x1122334455667788ull}}}};
    return v;
}

TEST(EventRecordWriter, HeadBytesFollowTheRecordLayout)
{
    const QByteArray rec = EncodeEventRecord(Sample());
    ASSERT_EQ(rec.size(), 512);
    // Number, wordA and wordB are little-endian (f0ffffff, 3412, efbe). Time 1700000000 is
    // big-endian 6553f100, as are the coordinates, height, course and speed. Byte 30 holds byteC.
    EXPECT_EQ(rec.left(31).toHex(), QByteArray("f0ffffff3412efbe" "6553f100" "fa" "e9940e38" "213af699"
                                               "ffff" "0167" "0e" "012c" "04" "06" "7f"));
    // Group 0 starts at byte 31: count 2, then id and one-byte value pairs. Groups 1, 2 and 3
    // follow with two-, four- and eight-byte values, for example id 0x42 (66) with 0x30d4 (12500).
    EXPECT_EQ(rec.mid(31, 5).toHex(), QByteArray("02" "0101" "0800"));
    EXPECT_EQ(rec.mid(36, 4).toHex(), QByteArray("01" "4230d4"));
    EXPECT_EQ(rec.mid(40, 6).toHex(), QByteArray("01" "c7ffffffff"));
    EXPECT_EQ(rec.mid(46, 10).toHex(), QByteArray("01" "91" "1122334455667788"));
    // Bytes after the last group are zero.
    EXPECT_EQ(rec.mid(56), QByteArray(512 - 56, '\0'));
}

TEST(EventRecordWriter, RefusesWhatTheRecordCannotHold)
{
    EventRecordValues tooWide = Sample();
    // 0x10000 needs three bytes, more than group 1's two, so the writer returns an empty array.
    tooWide.groups[1] = {{66, 0x10000}};
    EXPECT_TRUE(EncodeEventRecord(tooWide).isEmpty());

    EventRecordValues tooMany;
    tooMany.groups[3].assign(54, {200, 1}); // 35 + 54 × 9 = 521 bytes
    EXPECT_TRUE(EncodeEventRecord(tooMany).isEmpty());
    // 35 is the 31 head bytes plus four count bytes, so 53 entries of 9 bytes give 35 + 477 = 512.
    tooMany.groups[3].resize(53); // exactly 512
    const QByteArray full = EncodeEventRecord(tooMany);
    ASSERT_EQ(full.size(), 512);
    const EventLog log = DecodeEventLog(Bytes(full), 512);
    // All 53 entries share id 200, so decoding keeps one of them, and a record filled exactly to
    // 512 bytes is not cut.
    EXPECT_EQ(log.group(0, 3).size(), 1u);
    EXPECT_TRUE(log.cutRecords().empty());
}

TEST(DecodeEventLog, RoundTripsTheWriter)
{
    const EventRecordValues v = Sample();
    const QByteArray file = EncodeEventRecord(v);
    const EventLog log = DecodeEventLog(Bytes(file), std::size_t(file.size()));
    ASSERT_EQ(log.size(), 1u);
    // Sample's groups are already in id order without duplicates, so decoding returns them
    // unchanged.
    EXPECT_EQ(log.fixed(0), v.fixed);
    for (std::size_t g = 0; g < kGroupCount; ++g) {
        const auto view = log.group(0, g);
        ASSERT_EQ(view.size(), v.groups[g].size()) << g;
        for (std::size_t k = 0; k < view.size(); ++k)
            EXPECT_EQ((EventParameter{view.ids[k], view.values[k]}), v.groups[g][k]);
    }
    EXPECT_TRUE(log.cutRecords().empty());
}

TEST(DecodeEventLog, RecordCountIgnoresTrailingBytes)
{
    struct Case { qsizetype length; std::size_t records; };
    // The record count is the length divided by 512, rounded down; for example, 1100 bytes hold 2
    // records.
    for (const Case c : {Case{0, 0}, Case{511, 0}, Case{512, 1}, Case{1100, 2}, Case{1536, 3}}) {
        QByteArray file = EncodeEventRecord(Sample()).repeated(4).left(c.length);
        const EventLog log = DecodeEventLog(Bytes(file), std::size_t(file.size()));
        EXPECT_EQ(log.size(), c.records) << c.length;
    }
    EXPECT_TRUE(DecodeEventLog(nullptr, 0).empty());
}

TEST(DecodeEventLog, GroupsAreSortedByIdAndKeepTheLaterDuplicate)
{
    EventRecordValues v;
    // Id 3 appears twice, and the sorted group keeps value 4 from the later entry.
    v.groups[0] = {{9, 1}, {3, 2}, {200, 3}, {3, 4}};
    v.groups[1] = {{66, 12000}, {66, 12500}};
    v.groups[3] = {{1, 77}};
    const QByteArray file = EncodeEventRecord(v);
    const EventLog log = DecodeEventLog(Bytes(file), 512);

    const auto g1 = log.group(0, 0);
    EXPECT_EQ(std::vector(g1.ids.begin(), g1.ids.end()), (std::vector<std::uint8_t>{3, 9, 200}));
    EXPECT_EQ(std::vector(g1.values.begin(), g1.values.end()), (std::vector<std::uint64_t>{4, 1, 3}));
    EXPECT_EQ(log.group(0, 1).size(), 1u);
    EXPECT_EQ(log.group(0, 1).find(66), 12500u);
    EXPECT_EQ(log.group(0, 2).size(), 0u);

    // The same id in two groups lives in both.
    EXPECT_EQ(log.group(0, 0).find(1), std::nullopt);
    EXPECT_EQ(log.firstValue(0, 1), 77u);
    EXPECT_EQ(log.firstValue(0, 66), 12500u);
    EXPECT_EQ(log.firstValue(0, 17), std::nullopt);
}

TEST(DecodeEventLog, SameIdInTwoGroupsFirstAndLastLookups)
{
    EventRecordValues v;
    v.groups[0] = {{21, 0xBA}};
    v.groups[2] = {{21, 0xFFFFFFB0u}};
    const QByteArray file = EncodeEventRecord(v);
    const EventLog log = DecodeEventLog(Bytes(file), 512);
    // firstValue takes group 0's 0xBA, and lastValue takes group 2's value.
    EXPECT_EQ(log.firstValue(0, 21), 0xBAu);
    EXPECT_EQ(log.lastValue(0, 21), 0xFFFFFFB0u);
}

TEST(DecodeEventLog, RecordRunningPastItsEndKeepsWholeEntriesOnly)
{
    struct Case {
        const char* what;
        std::array<int, 4> counts;           // declared counts written at the count bytes
        std::array<std::size_t, 4> kept;     // entries kept per group
    };
    // 480 bytes follow count1: exactly 240 two-byte entries.
    const Case cases[] = {
        {"count1 far too big", {255, 9, 9, 9}, {240, 0, 0, 0}},
        {"count2 byte lies past the end", {240, 9, 9, 9}, {240, 0, 0, 0}},
        {"count4 cut in the middle", {0, 0, 200, 9}, {0, 0, 95, 0}},
    };
    // Every entry byte is 0x05, so all kept entries share id 5 and collapse to one. p moves from
    // count byte to count byte past each group's kept entries and stops at 512. In the third case,
    // counts sit at 31, 32 and 33, and the 478 bytes after them hold 95 five-byte entries. The
    // last count therefore lands at 509 with two bytes after it.
    for (const Case& c : cases) {
        QByteArray rec(512, '\x05');
        std::size_t p = 31;
        for (std::size_t g = 0; g < 4 && p < 512; ++g) {
            rec[qsizetype(p)] = char(c.counts[g]);
            p += 1 + c.kept[g] * (1 + kGroupWidths[g]);
        }
        // A following record must not be read by the first one.
        QByteArray file = rec + EncodeEventRecord(Sample());
        const EventLog log = DecodeEventLog(Bytes(file), std::size_t(file.size()));
        ASSERT_EQ(log.size(), 2u) << c.what;
        for (std::size_t g = 0; g < 4; ++g)
            EXPECT_EQ(log.group(0, g).size(), c.kept[g] ? 1u : 0u) << c.what << " group " << g;
        // The overrun record is listed in cutRecords, while the next record still decodes in full.
        EXPECT_EQ(log.cutRecords(), std::vector<std::size_t>{0}) << c.what;
        EXPECT_EQ(log.group(1, 1).find(66), 12500u) << c.what;
    }
}

TEST(DecodeEventLog, EmptyGroupsStillShowTheHead)
{
    EventRecordValues v;
    v.fixed.number = 7;
    v.fixed.speed = 88;
    const QByteArray file = EncodeEventRecord(v);
    const EventLog log = DecodeEventLog(Bytes(file), 512);
    // The head fields decode even when every group is empty.
    EXPECT_EQ(log.fixed(0).number, 7u);
    EXPECT_EQ(log.fixed(0).speed, 88);
    for (std::size_t g = 0; g < kGroupCount; ++g)
        EXPECT_EQ(log.group(0, g).size(), 0u);
}

TEST(DecodeEventLog, ProgressCanCancel)
{
    const QByteArray file = EncodeEventRecord(Sample()).repeated(3);
    const std::span bytes(Bytes(file), std::size_t(file.size()));
    std::size_t lastTotal = 0;
    // The overload taking a span and a callback reports the record count, here 3, as the total. A
    // callback returning false ends decoding with a false result.
    EXPECT_TRUE(DecodeEventLog(bytes, [&](std::size_t, std::size_t total) { lastTotal = total; return true; }));
    EXPECT_EQ(lastTotal, 3u);
    EXPECT_FALSE(DecodeEventLog(bytes, [](std::size_t, std::size_t) { return false; }));
}

TEST(ParameterIdList, OrderOfFirstOccurrence)
{
    EventRecordValues first;
    first.groups[0] = {{1, 1}};
    first.groups[1] = {{66, 12500}};
    EventRecordValues second;
    second.groups[0] = {{21, 0xBA}, {1, 0}};
    second.groups[3] = {{66, 1}, {3, 2}};
    const QByteArray file = EncodeEventRecord(first) + EncodeEventRecord(second);
    const EventLog log = DecodeEventLog(Bytes(file), std::size_t(file.size()));
    // Ids appear in the order first seen, record by record and group by group, each group sorted
    // by id. The second record's group 0 sorts to 1, 21, so 21 follows 66 and 1 is not repeated.
    EXPECT_EQ(ParameterIdList(log), (std::vector<std::uint8_t>{1, 66, 21, 3}));
}

TEST(EventTexts, DatesAndTimesIgnoreTheLocale)
{
    struct Case { std::uint32_t seconds; const char* text; };
    const Case cases[] = {
        {0, "01.01.1970 00:00:00"},
        {951782400, "29.02.2000 00:00:00"},
        {1700000000, "14.11.2023 22:13:20"},
        {4294967295u, "07.02.2106 06:28:15"},
    };
    // Dates are written day.month.year in UTC, so 4294967295, the largest 32-bit time, is
    // 07.02.2106. The ISO form must match Qt's UTC ISODate.
    for (const Case& c : cases) {
        EXPECT_EQ(DateTimeText(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
        std::string iso;
        AppendIsoDateTime(iso, c.seconds);
        EXPECT_EQ(QString::fromStdString(iso), QDateTime::fromSecsSinceEpoch(c.seconds, Qt::UTC).toString(Qt::ISODate))
            << c.seconds;
    }
}

TEST(EventTexts, Coordinates)
{
    struct Case { std::int32_t value; Axis axis; const char* text; };
    // Values are in 1e-7 degrees, shown as whole degrees, minutes to four decimals and a
    // hemisphere letter, with a space for zero. 25 is 0.0000025°, or 0.00015 minutes, shown as
    // 0.0002. -2^31 gives 214.7483648°, which is 44.9019 minutes.
    const Case cases[] = {
        {557512345, Axis::Latitude, "55°45.0741N"},
        {-337525000, Axis::Latitude, "33°45.1500S"},
        {0, Axis::Latitude, "0°0.0000 "},
        {376173000, Axis::Longitude, "37°37.0380E"},
        {-1800000000, Axis::Longitude, "180°0.0000W"},
        {-2147483647 - 1, Axis::Longitude, "214°44.9019W"},
        {25, Axis::Latitude, "0°0.0002N"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CoordinateText(c.value, c.axis), QString::fromUtf8(c.text)) << c.value;
}

TEST(EventTexts, FixAndNavigationCodes)
{
    struct Case { std::uint8_t code; const char* fix; const char* nav; };
    // Fix codes above 5 and navigation codes above 6 give empty text.
    const Case cases[] = {
        {0, "OLD", ""}, {1, "3D", "GPS"}, {2, "diff", "ГЛОНАСС"}, {3, "DR", "GPS/ГЛОНАСС"},
        {4, "RTK FIX", "GPS/SBAS"}, {5, "RTK FLOAT", "ГЛОНАСС/SBAS"}, {6, "", "GPS/ГЛОНАСС/SBAS"},
        {7, "", ""}, {255, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FixStatusText(c.code), QString::fromUtf8(c.fix)) << int(c.code);
        EXPECT_EQ(NavSystemsText(c.code), QString::fromUtf8(c.nav)) << int(c.code);
    }
    // The CSV rows carry the navigation text in this single-byte form.
    EXPECT_EQ(NavSystemsText1251(2), std::string("\xC3\xCB\xCE\xCD\xC0\xD1\xD1"));
}

} // namespace
} // namespace orbel::eventlog
