/*
 * Tests two telemetry stores. The first is the CSV log, which writes each decoded reply as one
 * semicolon-separated line into a part file beside the target and moves it into place on stop().
 * The second is the in-memory history, which keeps numeric items per time stamp. ViewWithSupply
 * builds its view through the real DecodeLiveState, so the lines and numbers come from the decoder
 * rather than from hand-set fields.
 */
#include "common/FileSizeLimit.h"
#include "telemetry/TelemetryCsvLog.h"
#include "telemetry/TelemetryDecoding.h"
#include "telemetry/TelemetryHistory.h"

#include "eventlog/QtPrinters.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace orbel::telemetry {
namespace {

// Only the supply and RS-485 sensor 1 are set; every other byte stays zero.
TelemetryView ViewWithSupply(std::uint16_t millivolts, std::uint8_t rs485Address)
{
    std::vector<std::uint8_t> reply(134, 0);
    // Little-endian: 12300 mV becomes bytes 0x0C, 0x30 and reads back as "12.3 В".
    reply[0] = std::uint8_t(millivolts);
    reply[1] = std::uint8_t(millivolts >> 8);
    reply[96] = 0x04; // RS-485 sensor 1 present
    reply[99] = rs485Address;
    TelemetryView view;
    DecodeLiveState(reply, view);
    return view;
}

TEST(TelemetryCsvLog, OneFlushedLinePerReplyUnderFixedColumns)
{
    QTemporaryDir dir;
    TelemetryCsvLog log;
    const QString path = dir.filePath("live.csv");
    ASSERT_TRUE(log.start(path)) << log.error().toStdString();
    const QDateTime at(QDate(2026, 12, 13), QTime(8, 0, 5));
    ASSERT_TRUE(log.append(at, ViewWithSupply(12300, 0x1F)));
    // On the disk at once, in the part: nothing waits for the log to stop.
    EXPECT_FALSE(QFile::exists(path));
    QFile file(PartPath(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray content = file.readAll();
    // The file starts with the three-byte UTF-8 byte order mark.
    ASSERT_TRUE(content.startsWith("\xEF\xBB\xBF"));
    QList<QByteArray> lines = content.mid(3).split('\n');
    // A header and one data line, each closed by CR LF, leave a third, empty piece after the last
    // '\n'.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Время;Телеметрия;Бортовое напряжение;").toUtf8()));
    EXPECT_TRUE(lines[0].endsWith('\r'));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("13.12.2026 08:00:05;;12.3 В;").toUtf8())) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains(";1Fh;")) << lines[1].toStdString();
    // Equal separator counts keep every data line under the header's columns.
    EXPECT_EQ(lines[0].count(';'), lines[1].count(';'));
    ASSERT_TRUE(log.append(at.addSecs(1), ViewWithSupply(12400, 0x20)));
    EXPECT_TRUE(log.stop());
    // After stop() the log refuses further lines instead of reopening.
    EXPECT_FALSE(log.append(at.addSecs(2), ViewWithSupply(12500, 0x21)));
    file.close();
    file.setFileName(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The header plus the two lines appended before stop(); the part is gone once it has been
    // moved into place.
    EXPECT_EQ(file.readAll().count('\n'), 3);
    EXPECT_FALSE(QFile::exists(PartPath(path)));
}

TEST(TelemetryCsvLog, UnwritablePlaceIsRefused)
{
    QTemporaryDir dir;
    TelemetryCsvLog log;
    // A folder path cannot be opened as a file, so start() fails without leaving a part behind.
    EXPECT_FALSE(log.start(dir.path())); // a folder
    EXPECT_FALSE(log.active());
    EXPECT_TRUE(log.error().contains(dir.path()));
    EXPECT_FALSE(QFile::exists(PartPath(dir.path())));
}

// A full disk ends the log: the lines written stay in the part, the old
// file keeps its place, and the error says where the lines are.
TEST(TelemetryCsvLog, FullDiskKeepsTheLinesWrittenAsAPart)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("live.csv");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    TelemetryCsvLog log;
    ASSERT_TRUE(log.start(path));
    const QDateTime at(QDate(2026, 12, 13), QTime(8, 0, 5));
    {
        // The limit allows ten bytes more than the part holds after start(), fewer than one data
        // line needs, so the first append fails; the braces lift the limit before the files are
        // read back.
        test::FileSizeLimit full(QFileInfo(PartPath(path)).size() + 10);
        EXPECT_FALSE(log.append(at, ViewWithSupply(12300, 0x1F)));
    }
    EXPECT_FALSE(log.active());
    EXPECT_TRUE(log.error().contains(QStringLiteral("Принятые данные сохранены в файле ") + PartPath(path)))
        << log.error().toStdString();
    QFile part(PartPath(path));
    ASSERT_TRUE(part.open(QIODevice::ReadOnly));
    EXPECT_TRUE(part.readAll().startsWith("\xEF\xBB\xBF"));
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The earlier file at the target path is not replaced by the unfinished part.
    EXPECT_EQ(kept.readAll(), "old");
}

TEST(TelemetryHistory, KeepsNumbersInTimeOrderAndFindsTheWindow)
{
    TelemetryHistory history;
    for (int i = 0; i < 5; ++i)
        history.add(1000.0 + i, ViewWithSupply(std::uint16_t(12000 + 100 * i), 1));
    // Columns follow the order of numericItems(), so the index is looked up rather than assumed.
    const auto column = std::size_t(TelemetryHistory::numericItems().indexOf(TelemetryItem::Supply));
    EXPECT_DOUBLE_EQ(history.values(column)[4], 12.4);
    const auto absent = std::size_t(TelemetryHistory::numericItems().indexOf(TelemetryItem::Rs485Value2));
    EXPECT_TRUE(std::isnan(history.values(absent)[0])); // sensor 2 absent
    // firstAtOrAfter gives the index of the first time not below its argument: 1002 is index 2,
    // 999 lies before all so gives 0, and 2000 lies past all so gives the count, 5.
    EXPECT_EQ(history.firstAtOrAfter(1002.0), 2u);
    EXPECT_EQ(history.firstAtOrAfter(999.0), 0u);
    EXPECT_EQ(history.firstAtOrAfter(2000.0), 5u);
}

} // namespace
} // namespace orbel::telemetry
