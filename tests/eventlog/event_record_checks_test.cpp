// What makes 512 bytes a readable record, and the export that reads a
// file a piece at a time.
#include "eventlog/EventCsvExport.h"
#include "eventlog/EventLogFile.h"
#include "eventlog/EventLogPieces.h"
#include "eventlog/EventRecordWriter.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace orbel::eventlog {
namespace {

EventRecordValues Good(std::uint32_t number = 1)
{
    EventRecordValues v;
    v.fixed = {.number = number, .time = 1700000000u + number, .longitude = -1799999999, .latitude = 900000000,
               .course = 360, .speed = 61};
    v.groups[0] = {{1, 1}, {255, 0}};
    v.groups[1] = {{66, std::uint16_t(12000 + number % 1000)}};
    v.groups[3] = {{145, number}};
    return v;
}

// Values are data: only groups that overrun the record make it unreadable.
TEST(EventRecordCheck, OnlyTheStructureMakesARecordUnreadable)
{
    struct Case {
        const char* what;
        std::function<void(QByteArray&)> change;
        bool readable;
    };
    const auto setBe32 = [](QByteArray& r, int at, std::uint32_t v) {
        for (int k = 0; k < 4; ++k)
            r[at + k] = char(v >> (24 - 8 * k));
    };
    const Case cases[] = {
        {"as written", [](QByteArray&) {}, true},
        {"time 0", [&](QByteArray& r) { setBe32(r, 8, 0); }, true},
        {"latitude past a pole", [&](QByteArray& r) { setBe32(r, 17, 900000001); }, true},
        {"longitude -2^31", [&](QByteArray& r) { setBe32(r, 13, 0x80000000u); }, true},
        {"course 65535",
         [](QByteArray& r) {
             r[23] = char(0xFF);
             r[24] = char(0xFF);
         },
         true},
        {"id 0", [](QByteArray& r) { r[32] = 0; }, true},
        {"junk after the groups", [](QByteArray& r) { r[511] = char(0xFF); }, true},
        {"counts past 512 bytes", [](QByteArray& r) { r[31] = char(250); }, false},
        {"no room for the next count", [](QByteArray& r) { r[31] = char(240); }, false},
    };
    for (const Case& c : cases) {
        QByteArray record = EncodeEventRecord(Good());
        ASSERT_EQ(record.size(), 512);
        c.change(record);
        EXPECT_EQ(IsReadableRecord(reinterpret_cast<const std::uint8_t*>(record.constData())), c.readable) << c.what;
    }
}

// More records than one piece of the export, an odd and an overrun one in the
// middle: the export from the mapped file is the viewer's export of every record.
TEST(EventRecordCheck, ExportFromTheFileIsTheViewersExport)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("long.bbx");
    QByteArray bytes;
    for (std::uint32_t n = 0; n < 5000; ++n) {
        EventRecordValues v = Good(n);
        if (n % 1000 == 999)
            v.groups[2] = {{std::uint8_t(100 + n / 1000), n}};
        bytes += EncodeEventRecord(v);
    }
    bytes[4700 * 512 + 8] = 0; // the time of record 4701 falls before 2000
    bytes[4800 * 512 + 31] = char(250); // record 4801 overruns its 512 bytes
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes + "tail");
    }
    EventLogPieces pieces(path);
    ASSERT_TRUE(pieces.isOpen());
    EXPECT_EQ(pieces.recordCount(), 5000u);
    ASSERT_EQ(pieces.unreadableRecords(), std::vector<std::size_t>{4800});
    QBuffer streamed;
    streamed.open(QIODevice::WriteOnly);
    std::size_t lastDone = 0;
    ASSERT_EQ(WriteEventCsv(pieces, 5000, streamed,
                            [&](std::size_t done, std::size_t total) {
                                EXPECT_EQ(total, 2 * 5000u);
                                lastDone = done;
                                return true;
                            }),
              ExportResult::Written);
    EXPECT_EQ(lastDone, 2 * 5000u);

    const EventLog log = DecodeEventLog(reinterpret_cast<const std::uint8_t*>(bytes.constData()), 5000 * 512);
    EXPECT_EQ(log.cutRecords(), std::vector<std::size_t>{4800});
    QBuffer whole;
    whole.open(QIODevice::WriteOnly);
    ASSERT_EQ(WriteEventCsv(log, whole), ExportResult::Written);
    EXPECT_EQ(streamed.data(), whole.data());
    EXPECT_TRUE(streamed.data().startsWith("\xB9;")) << "header first";
    EXPECT_EQ(WriteEventCsv(pieces, 5000, streamed, [](std::size_t, std::size_t) { return false; }),
              ExportResult::Cancelled);
}

// A file cut short or written over while it is exported ends the export with
// the reason: never a crash, never rows that were not in the file.
TEST(EventRecordChecks, ExportOfAFileThatChangesUnderneathFails)
{
    QByteArray bytes;
    for (std::uint32_t n = 0; n < 5000; ++n)
        bytes += EncodeEventRecord(Good(n));
    struct Change {
        const char* name;
        std::function<void(QFile&)> apply;
    };
    const Change changes[] = {
        {"cut short", [](QFile& f) { f.resize(100 * 512); }},
        {"written over",
         [&](QFile& f) {
             f.seek(0);
             f.write(QByteArray(bytes.size(), '\0'));
         }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("log.bbx");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.write(bytes);
        file.flush();
        EventLogPieces pieces(path);
        ASSERT_EQ(pieces.unreadableRecords(), std::vector<std::size_t>{});
        // Changed between the check of the records and the export.
        c.apply(file);
        file.flush();
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        EXPECT_EQ(WriteEventCsv(pieces, 5000, out), ExportResult::ReadFailed);
        EXPECT_EQ(pieces.errorString(), kEventLogChanged);
    }
}

} // namespace
} // namespace orbel::eventlog
