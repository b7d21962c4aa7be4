/*
 * Tests the CSV export of decoded event logs and the loading of log files. Records are built with
 * EncodeEventRecord, decoded, written to an in-memory buffer by WriteEventCsv and compared row by
 * row. The file tests check three things. ExportEventCsv writes the same bytes as the buffer. A
 * cancelled or failed export leaves an existing file untouched. LoadEventLogFile sorts files into
 * unopenable, not a log, cancelled or loaded.
 */
#include "eventlog/EventCsvExport.h"
#include "eventlog/EventLogFile.h"
#include "eventlog/EventRecordWriter.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orbel::eventlog {
namespace {

// Hands the bytes to DecodeEventLog as a pointer and a length; only whole 512-byte records are
// decoded and trailing bytes are ignored.
EventLog Decode(const QByteArray& file)
{
    return DecodeEventLog(reinterpret_cast<const std::uint8_t*>(file.constData()), std::size_t(file.size()));
}

// Writes the whole log to a memory buffer and fails the test unless the result is Written; the
// file test also uses this output as the expected file contents.
QByteArray Csv(const EventLog& log)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_EQ(WriteEventCsv(log, buffer), ExportResult::Written);
    return buffer.data();
}

// The CSV must end in CRLF, so splitting on '\n' leaves an empty last piece, which is dropped.
// Each row must end in ";\r"; its '\r' is chopped, so rows are compared with a trailing ';'.
QList<QByteArray> Lines(const QByteArray& csv)
{
    EXPECT_TRUE(csv.endsWith("\r\n"));
    QList<QByteArray> lines = csv.split('\n');
    lines.removeLast();
    for (QByteArray& l : lines) {
        EXPECT_TRUE(l.endsWith(";\r")) << l.constData();
        l.chop(1);
    }
    return lines;
}

// First record: id 1 in group 1 and id 66 in group 2; second record: id 21.
QByteArray TwoRecords()
{
    // Head values are chosen to show in the first data row. Number 0xFFFFFFF0 prints as
    // 4294967280. Latitude -337525000 is 33.7525 degrees south, written 33°45.1500S because 0.7525
    // × 60 = 45.15 minutes.
    EventRecordValues first;
    first.fixed = {.number = 0xFFFFFFF0u, .time = 1700000000u, .longitude = 376173000, .latitude = -337525000,
        .height = 150, .course = 359, .speed = 61, .event = 3, .satellites = 9, .fixStatus = 1, .navSystems = 3};
    first.groups[0] = {{1, 1}};
    first.groups[1] = {{66, 12500}};
    EventRecordValues second;
    // Status 9 has no text, so the valid cell of the second row is empty.
    second.fixed.fixStatus = 9;
    // Value 0xBA goes into the CSV as its raw 186.
    second.groups[0] = {{21, 0xBA}};
    second.groups[3] = {{1, 7}};
    return EncodeEventRecord(first) + EncodeEventRecord(second);
}

TEST(EventCsv, HeaderOrderAndCellsOfEachRecord)
{
    const QList<QByteArray> lines = Lines(Csv(Decode(TwoRecords())));
    // The header comes first, then one row per record. Parameter columns follow the fixed ones in
    // order of first appearance: 1, 66, 21.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QByteArray("\xB9;unixtime;event;lat;lon;h;course;sat;speed;valid;SNS;stateDigIn1;VoltageVcc;PowerSignal;"));
    EXPECT_EQ(lines[1], QByteArray("4294967280;14.11.2023 22:13:20;3;33\xB0" "45.1500S;37\xB0" "37.0380E;150;359;9;61;3D;GPS/\xC3\xCB\xCE\xCD\xC0\xD1\xD1;1;12500;;"));
    // Missing ids give empty cells; id 1 of group 8 still shows in its column.
    EXPECT_EQ(lines[2], QByteArray("0;01.01.1970 00:00:00;0;0\xB0" "0.0000 ;0\xB0" "0.0000 ;0;0;0;0;;;7;;186;"));
}

// Id 22 is in group 1 with 0xFF9C and in group 3 with 5. The cell shows 6543, which is group 1's
// 65436 cut to tenths, so the earlier group wins.
TEST(EventCsv, CellComesFromTheFirstGroupHoldingTheId)
{
    EventRecordValues v;
    v.groups[1] = {{22, 0xFF9C}};
    v.groups[3] = {{22, 5}};
    const QList<QByteArray> lines = Lines(Csv(Decode(EncodeEventRecord(v))));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith(";AxisXLabel;"));
    EXPECT_TRUE(lines[1].endsWith(";6543;"));
}

// Ids 17 and 79 have no identifier, so their header is the number. Id 240 has a name but, like
// them, gives an empty cell for these values.
TEST(EventCsv, UnknownAndUnlistedIdsGetNumberedColumnsWithEmptyCells)
{
    EventRecordValues v;
    v.groups[0] = {{17, 4}, {79, 9}, {240, 1}};
    const QList<QByteArray> lines = Lines(Csv(Decode(EncodeEventRecord(v))));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith(";SNS;17;79;FactOfMotion;"));
    EXPECT_TRUE(lines[1].endsWith(";;;;"));
}

TEST(EventCsv, EmptyLogWritesTheHeaderOnly)
{
    // 100 bytes are less than one 512-byte record, so only the fixed-column header is written.
    EXPECT_EQ(Csv(Decode(QByteArray(100, '\x01'))), QByteArray("\xB9;unixtime;event;lat;lon;h;course;sat;speed;valid;SNS;\r\n"));
}

// Each test gets its own temporary directory, which is removed with the fixture.
class EventCsvFile : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString target() const { return dir.filePath("BlackBox.csv"); }
};

// The last progress call reports 2 done, one per record, and the file holds exactly the bytes
// WriteEventCsv gives.
TEST_F(EventCsvFile, WrittenWholeThroughTheSaveFile)
{
    const EventLog log = Decode(TwoRecords());
    std::size_t lastDone = 0;
    EXPECT_EQ(ExportEventCsv(log, target(), [&](std::size_t done, std::size_t) { lastDone = done; return true; }),
              ExportResult::Written);
    EXPECT_EQ(lastDone, 2u);
    QFile f(target());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), Csv(log));
}

TEST_F(EventCsvFile, CancelledOrFailedExportLeavesNoHalfFile)
{
    const EventLog log = Decode(TwoRecords());
    {
        QFile old(target());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("previous");
    }
    // A progress callback that returns false cancels the export, and the previously written file
    // keeps its bytes.
    EXPECT_EQ(ExportEventCsv(log, target(), [](std::size_t, std::size_t) { return false; }), ExportResult::Cancelled);
    QFile f(target());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("previous"));

    // A target in a directory that does not exist fails, and no file is created there.
    EXPECT_EQ(ExportEventCsv(log, dir.filePath("missing/BlackBox.csv")), ExportResult::Failed);
    EXPECT_FALSE(QFile::exists(dir.filePath("missing/BlackBox.csv")));
}

// Every whole record is read (TwoRecords' second one has time 0); a file whose
// first record's groups overrun it is not an event log.
TEST_F(EventCsvFile, LoadReportsUnreadableFilesAndDecodesTheRest)
{
    // A missing path, a directory and a device file are all reported as CannotOpen.
    EXPECT_EQ(LoadEventLogFile(dir.filePath("absent.bbx")).status, LoadStatus::CannotOpen);
    EXPECT_EQ(LoadEventLogFile(dir.path()).status, LoadStatus::CannotOpen);
    EXPECT_EQ(LoadEventLogFile(QStringLiteral("/dev/zero")).status, LoadStatus::CannotOpen);

    // Byte 31 is the first group's count. 250 two-byte entries cannot fit in 512 bytes, so overrun
    // is a record whose groups run past its end.
    const QByteArray first = TwoRecords().left(512);
    QByteArray overrun = first;
    overrun[31] = char(250);
    // Only a file's first record decides whether it is a log. Overrun first rejects the file even
    // though 2 records are counted, while an overrun record later is still loaded. Files shorter
    // than 512 bytes count no record.
    struct Case { QByteArray contents; LoadStatus status; std::size_t loaded; std::size_t inFile; };
    const Case cases[] = {
        {QByteArray(), LoadStatus::NotAnEventLog, 0, 0},     {"12345", LoadStatus::NotAnEventLog, 0, 0},
        {overrun + first, LoadStatus::NotAnEventLog, 0, 2},  {TwoRecords() + "tail", LoadStatus::Loaded, 2, 2},
        {first + overrun + first, LoadStatus::Loaded, 3, 3}, {first + first + first + "tail", LoadStatus::Loaded, 3, 3},
    };
    const QString path = dir.filePath("log.bbx");
    for (const Case& c : cases) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.contents);
        f.close();
        const LoadResult result = LoadEventLogFile(path);
        EXPECT_EQ(result.status, c.status) << c.contents.size();
        EXPECT_EQ(result.recordsInFile, c.inFile) << c.contents.size();
        EXPECT_EQ(result.log ? result.log->size() : 0, c.loaded) << c.contents.size();
    }
    // Cancelling from the progress callback gives Cancelled.
    EXPECT_EQ(LoadEventLogFile(path, [](std::size_t, std::size_t) { return false; }).status, LoadStatus::Cancelled);
}

} // namespace
} // namespace orbel::eventlog
