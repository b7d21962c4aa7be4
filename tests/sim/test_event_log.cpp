/*
 * Drives the simulator's event log and image downloads through a SimTestLink and rebuilds files
 * from the reply chunks. EventLogRequest builds a request from a kind and a time range. Collect
 * groups each chunk's data by file number and keeps the sizes the chunks declare. The tests check
 * record counts, time selection, image contents, a stop query cutting a stream short, and the
 * reply when the log is empty.
 */
#include "eventlog/EventLog.h"
#include "sim/SimTestLink.h"
#include "sim/TerminalDevice.h"

#include <QMap>

#include <gtest/gtest.h>

namespace orbel::sim::test {
namespace {

// Layout: byte 0x07, the kind, then from and to as little-endian 32-bit values, ten bytes in all.
// With from and to both 0 the request gets every record, as the "all" case below shows.
QByteArray EventLogRequest(std::uint8_t kind, std::uint32_t from, std::uint32_t to)
{
    QByteArray p;
    p.append(char(0x07)).append(char(kind));
    for (std::uint32_t v : {from, to})
        for (int b = 0; b < 4; ++b)
            p.append(static_cast<char>((v >> (8 * b)) & 0xFF));
    return p;
}

// count holds the file count from the last chunk seen, or -1 if no chunk arrived.
// positionsConsistent becomes false once any chunk's position field disagrees with the data
// gathered so far.
struct Download {
    QMap<int, QByteArray> files; // by image number (0 for the event log)
    QMap<int, std::uint32_t> sizes;
    int count = -1;
    bool positionsConsistent = true;
};

// Each chunk is read as: reply code, kind, u16 file count at 2, u16 file number at 4, u32 total
// size at 6, u32 at 10, and data from 14. The u32 at 10 must equal the file's length after this
// chunk is appended; for example, a first chunk with 500 data bytes must carry 500.
Download Collect(const QList<QByteArray>& chunks, std::uint8_t kind)
{
    Download d;
    for (const QByteArray& c : chunks) {
        EXPECT_EQ(static_cast<std::uint8_t>(c[0]), kReplyEventLogChunk);
        EXPECT_EQ(static_cast<std::uint8_t>(c[1]), kind);
        d.count = static_cast<int>(U16(c, 2));
        const int number = static_cast<int>(U16(c, 4));
        d.files[number] += c.mid(14);
        d.sizes[number] = U32(c, 6);
        if (U32(c, 10) != static_cast<std::uint32_t>(d.files[number].size()))
            d.positionsConsistent = false;
    }
    return d;
}

TEST(EventLogDownload, AllRecordsDecodeWithParametersInEveryGroup)
{
    TerminalOptions options = TestOptions();
    options.records = 25;
    SimTestLink link(options);
    const Download d = Collect(link.exchange(EventLogRequest(1, 0, 0)), 1);
    ASSERT_EQ(d.files.size(), 1);
    const QByteArray file = d.files.value(0);
    // Records are 512 bytes each, so 25 records give 12800 bytes.
    EXPECT_EQ(file.size(), 25 * 512);
    EXPECT_EQ(d.sizes.value(0), static_cast<std::uint32_t>(file.size()));
    EXPECT_TRUE(d.positionsConsistent);

    const eventlog::EventLog log = eventlog::DecodeEventLog(reinterpret_cast<const std::uint8_t*>(file.constData()),
                                                            static_cast<std::size_t>(file.size()));
    ASSERT_EQ(log.size(), 25U);
    EXPECT_TRUE(log.cutRecords().empty());
    for (std::size_t g = 0; g < eventlog::kGroupCount; ++g)
        EXPECT_GT(log.group(0, g).size(), 0U) << "group " << g;
    // One record a minute, up to the clock's start; the odometer (id 199) grows.
    EXPECT_EQ(log.fixed(24).time, static_cast<std::uint32_t>(options.startTime));
    EXPECT_EQ(log.fixed(24).time - log.fixed(0).time, 24U * 60);
    EXPECT_GT(log.lastValue(20, 199).value_or(0), log.lastValue(10, 199).value_or(0));
    // Records are numbered from 1, so index 3 carries number 4.
    EXPECT_EQ(log.fixed(3).number, 4U);
}

TEST(EventLogDownload, TimeRangeSelectsRecords)
{
    const std::uint32_t end = static_cast<std::uint32_t>(TestOptions().startTime);
    struct Case {
        const char* name;
        std::uint32_t from;
        std::uint32_t to;
        int records;
    };
    // TestOptions gives 30 records, one a minute, the last at end. The range end-300..end covers
    // end-300, end-240, and so on up to end, which is six records. The range 1000..2000 lies
    // before the first record.
    const Case cases[] = {
        {"all", 0, 0, 30},
        {"last five minutes, both ends included", end - 300, end, 6},
        {"before the first record", 1000, 2000, 0},
        {"a single record", end - 60, end - 60, 1},
    };
    for (const Case& c : cases) {
        SimTestLink link;
        const Download d = Collect(link.exchange(EventLogRequest(1, c.from, c.to)), 1);
        EXPECT_EQ(d.files.value(0).size(), c.records * 512) << c.name;
        EXPECT_EQ(d.sizes.value(0), static_cast<std::uint32_t>(c.records * 512)) << c.name;
    }
}

TEST(ImageDownload, JpegFilesAndOneThatIsNot)
{
    TerminalOptions options = TestOptions();
    options.images = 4;
    SimTestLink link(options);
    const Download d = Collect(link.exchange(EventLogRequest(2, 0, 0)), 2);
    EXPECT_EQ(d.count, 4);
    // Image files are numbered from 1, while the event log uses 0.
    ASSERT_EQ(d.files.keys(), (QList<int>{1, 2, 3, 4}));
    EXPECT_TRUE(d.positionsConsistent);
    for (int n = 1; n <= 3; ++n) {
        EXPECT_TRUE(d.files[n].startsWith("\xFF\xD8")) << n;
        EXPECT_TRUE(d.files[n].endsWith("\xFF\xD9")) << n;
        EXPECT_GT(d.files[n].size(), 1000) << "spans several chunks";
    }
    // The fourth file does not start like the others, but its declared size still matches the
    // bytes that arrived.
    EXPECT_FALSE(d.files[4].startsWith("\xFF\xD8"));
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(d.sizes[n], static_cast<std::uint32_t>(d.files[n].size()));
}

TEST(EventLogDownload, StopQueryDropsTheRestOfTheStream)
{
    TerminalOptions options = TestOptions();
    options.baud = 115200;
    options.records = 200; // 100 KB, about nine seconds on the line
    SimTestLink link(options);
    link.send(EventLogRequest(1, 0, 0));
    // At 115200 baud about 11.5 bytes leave per millisecond, so 500 ms lets roughly 5760 bytes out
    // before the stop query. That is why the bounds below are 4000 and 8000, out of about 100 KB.
    link.advance(500);
    link.send(QByteArray::fromHex("0189000000"));
    link.advance(20000);
    const qint64 written = link.simulator().writer().bytesWritten();
    EXPECT_GT(written, 4000);
    EXPECT_LT(written, 8000) << "the stream ended shortly after the stop query";
}

TEST(EventLogDownload, EmptyLogAnswersWithASizeOfZero)
{
    SimTestLink link;
    link.exchange(QByteArray::fromHex("040008"));
    const QList<QByteArray> chunks = link.exchange(EventLogRequest(1, 0, 0));
    ASSERT_EQ(chunks.size(), 1);
    // A lone 14-byte chunk is a header with no data, and its size field is 0.
    EXPECT_EQ(chunks[0].size(), 14);
    EXPECT_EQ(U32(chunks[0], 6), 0U);
}

} // namespace
} // namespace orbel::sim::test
