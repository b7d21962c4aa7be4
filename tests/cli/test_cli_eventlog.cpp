/*
 * Runs the eventlog command of the command-line tool in its csv, download and export forms. CSV
 * and track export read files the tests build with EncodeEventRecord. Their output is compared
 * with what the library itself writes, or with fixed text. Downloads run against a simulated
 * terminal whose requests are observed through requestReceived. Each case checks the exit code, a
 * phrase on stderr and which files exist afterwards: exit 1 marks a failed operation and exit 2 a
 * usage error.
 */
#include "common/ServedCli.h"
#include "eventlog/EventCsvExport.h"
#include "eventlog/EventRecordWriter.h"
#include "sim/Scheduler.h"
#include "sim/Simulator.h"
#include "sim/TerminalDevice.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

namespace orbel {
namespace {

using CliRun = test::ServedCliRun;

// Prefixes every argument list with the eventlog command.
CliRun RunEventlog(const QStringList& args) { return test::RunServedCli(QStringList{"eventlog"} + args); }

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(CliEventlog, CsvIsTheViewersExport)
{
    QTemporaryDir dir;
    eventlog::EventRecordValues v;
    // A record number above the signed 32-bit range and a full 64-bit entry value exercise the
    // wide fields of the record.
    v.fixed.number = 4000000000u;
    v.fixed.time = 1700000000u;
    v.groups[1] = {{66, 12500}};
    v.groups[3] = {{145, 0x1122334455667788ull}};
    // Three copies of one record followed by four stray bytes. The expected CSV comes from
    // decoding these same bytes, so the command must treat the trailing bytes exactly as
    // DecodeEventLog does.
    const QByteArray bytes = eventlog::EncodeEventRecord(v).repeated(3) + "tail";
    QFile in(dir.filePath("log.bbx"));
    ASSERT_TRUE(in.open(QIODevice::WriteOnly));
    in.write(bytes);
    in.close();

    const CliRun run = RunEventlog({"csv", in.fileName(), "-o", dir.filePath("log.csv")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const auto log = eventlog::DecodeEventLog(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
    QBuffer expected;
    expected.open(QIODevice::WriteOnly);
    eventlog::WriteEventCsv(log, expected);
    EXPECT_EQ(ReadAll(dir.filePath("log.csv")), expected.data());
}

TEST(CliEventlog, FailuresAndUsage)
{
    QTemporaryDir dir;
    // A missing file and a folder both fail to open, and /dev/zero is refused as not a regular
    // file. The rest are usage errors: csv without -o, an unknown form, download without --port,
    // and download with --from but no --to.
    struct Case { QStringList args; int exitCode; const char* message; };
    const Case cases[] = {
        {{"csv", dir.filePath("absent.bbx"), "-o", dir.filePath("x.csv")}, 1, "Не удалось открыть файл!"},
        {{"csv", dir.path(), "-o", dir.filePath("x.csv")}, 1, "Не удалось открыть файл!"},
        {{"csv", "/dev/zero", "-o", dir.filePath("x.csv")}, 1, "not a regular file"},
        {{"csv", dir.filePath("absent.bbx")}, 2, "usage"},
        {{"nothing"}, 2, "usage"},
        {{"download", "-o", dir.filePath("x.bbx")}, 2, "usage"},
        {{"download", "--port", "/dev/null", "--from", "2026-12-11T00:00:00", "-o", dir.filePath("x.bbx")}, 2, "usage"},
    };
    for (const Case& c : cases) {
        const CliRun run = RunEventlog(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
    }
    // No case may leave an output file, not even an empty one.
    EXPECT_FALSE(QFile::exists(dir.filePath("x.csv")));
}

// Record n has time 1700000000 + 60·n and one group-1 entry 66 = 12000 + n, so consecutive records
// differ and all stay well formed.
QByteArray Record(std::uint32_t number)
{
    eventlog::EventRecordValues v;
    v.fixed.number = number;
    v.fixed.time = 1700000000u + number * 60;
    v.groups[1] = {{66, 12000 + number}};
    return eventlog::EncodeEventRecord(v);
}

// Values are data: odd ones are exported as they stand. Only a file whose
// first record cannot be read by its structure is refused; a later such record
// is exported with its whole entries and named. Files without an end or past
// the size limit are not read at all.
TEST(CliEventlog, CsvChecksTheRecords)
{
    QTemporaryDir dir;
    QByteArray broken = Record(1);
    broken[31] = char(250); // 250 two-byte entries cannot fit in a record
    eventlog::EventRecordValues odd;
    odd.fixed = {.number = 3, .time = 0, .longitude = -2147483647 - 1, .latitude = 2147483647, .course = 65535};
    odd.groups[0] = {{0, 9}};
    // lines is the expected count of CRLF line ends in the CSV, or -1 when no file may appear.
    // Four records give 5 and five records give 6, one more than the records.
    struct Case { const char* name; QByteArray contents; int exitCode; const char* message; int lines; };
    const Case cases[] = {
        {"five.bbx", "12345", 1, "Файл не является журналом событий", -1},
        {"broken_first.bbx", broken + Record(2), 1, "Файл не является журналом событий", -1},
        {"odd_third.bbx", Record(1) + Record(2) + eventlog::EncodeEventRecord(odd) + Record(4), 0, "", 5},
        {"broken_fourth.bbx", Record(1) + Record(2) + Record(3) + broken + Record(5), 0,
         "Параметры записей 4 выходят за пределы записи", 6},
    };
    for (const Case& c : cases) {
        QFile in(dir.filePath(c.name));
        ASSERT_TRUE(in.open(QIODevice::WriteOnly));
        in.write(c.contents);
        in.close();
        const QString out = dir.filePath(QString::fromUtf8(c.name) + ".csv");
        const CliRun run = RunEventlog({"csv", in.fileName(), "-o", out});
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name;
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << c.name << ": " << run.err.toStdString();
        // max turns -1 into zero, since ReadAll of an absent file counts no line ends.
        EXPECT_EQ(ReadAll(out).count("\r\n"), std::max(c.lines, 0)) << c.name;
        EXPECT_EQ(QFile::exists(out), c.lines > 0) << c.name;
    }

    // A sparse file one record past the limit: refused before anything is read.
    QFile huge(dir.filePath("huge.bbx"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // 2^30 + 512 bytes is 1 GiB plus one 512-byte record. resize leaves the file sparse, so the
    // test writes almost nothing to disk.
    ASSERT_TRUE(huge.resize((qint64(1) << 30) + 512));
    huge.close();
    const CliRun run = RunEventlog({"csv", huge.fileName(), "-o", dir.filePath("huge.csv")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("larger than 1024 MiB")) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("huge.csv")));
}

TEST(CliEventlog, DownloadsFromASimulatedTerminal)
{
    QTemporaryDir dir;
    sim::Scheduler clock;
    sim::TerminalOptions options;
    options.baud = 0;
    // 50 records of 512 bytes each make a 25600-byte file.
    options.records = 50;
    sim::Simulator simulator(options, clock);

    const CliRun all = RunEventlog({"download", "--port", simulator.slavePath(), "-o", dir.filePath("all.bbx")});
    ASSERT_EQ(all.exitCode, 0) << all.err.toStdString();
    EXPECT_EQ(ReadAll(dir.filePath("all.bbx")).size(), 50 * 512);

    // With --images, -o names a folder, and the first image lands in it as Image_00001.jpg.
    const CliRun images = RunEventlog({"download", "--port", simulator.slavePath(), "--images", "-o", dir.path()});
    ASSERT_EQ(images.exitCode, 0) << images.err.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath("Image_00001.jpg")));
    // A folder that does not exist fails with exit 1, and the message names that folder.
    const CliRun missing = RunEventlog({"download", "--port", simulator.slavePath(), "--images", "-o", dir.filePath("none")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(dir.filePath("none"))) << missing.err.toStdString();
}

// Ctrl+C (here SIGTERM, handled the same) in the middle of a download: the
// terminal is told to stop sending and the command exits 130.
TEST(CliEventlog, InterruptStopsTheTerminalAndExits130)
{
    QTemporaryDir dir;
    sim::Scheduler clock;
    sim::TerminalOptions options;
    options.records = 2000; // a minute and a half at 115200 bit/s
    sim::Simulator simulator(options, clock);
    bool stopRequested = false;
    // The flag latches once any request payload begins with the two bytes checked here, so a stop
    // sent before the process ends is not lost between polls.
    QObject::connect(&simulator.device(), &sim::TerminalDevice::requestReceived, [&](const QByteArray& payload) {
        stopRequested = stopRequested || payload.startsWith(QByteArray::fromHex("0189"));
    });
    const QString out = dir.filePath("log.bbx");
    QProcess process;
    process.start(QStringLiteral(ORBELCONF_CLI), {"eventlog", "download", "--port", simulator.slavePath(), "-o", out});
    ASSERT_TRUE(process.waitForStarted());
    QString err;
    // Every poll also drains the process's stderr into err, so no progress line or error is missed
    // while waiting.
    const auto serveUntil = [&](const std::function<bool()>& done) {
        return test::ServeUntil([&] {
            err += QString::fromUtf8(process.readAllStandardError());
            return done();
        });
    };
    // Without a terminal on stderr the first progress line comes at once.
    ASSERT_TRUE(serveUntil([&] { return err.contains(u'%'); })) << err.toStdString();
    // QProcess::terminate sends SIGTERM on Unix. The command must catch it, so the exit status is
    // normal and the code is 130 rather than a crash.
    process.terminate();
    ASSERT_TRUE(serveUntil([&] { return process.state() == QProcess::NotRunning; }));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 130) << err.toStdString();
    // The stop request is awaited on its own, separately from the process exit seen above.
    EXPECT_TRUE(serveUntil([&] { return stopRequested; }));
}

// An interval's offset moves it to UTC as the terminal counts time.
TEST(CliEventlog, IntervalOffsetsAreApplied)
{
    QTemporaryDir dir;
    sim::Scheduler clock;
    sim::TerminalOptions options;
    options.baud = 0;
    options.records = 5;
    options.startTime = 1796956200; // the records end at the interval's end
    sim::Simulator simulator(options, clock);
    QList<QByteArray> requests;
    QObject::connect(&simulator.device(), &sim::TerminalDevice::requestReceived, [&](const QByteArray& payload) {
        // Only requests starting with byte 7 are kept. The test reads their interval as
        // little-endian from at offset 2 and to at offset 6.
        if (payload.startsWith(char(7)))
            requests << payload;
    });
    struct Case { const char* from; const char* to; std::uint32_t fromUtc; std::uint32_t toUtc; };
    // All four cases name the same UTC span, 1796947200 to 1796956200, which is 9000 s long. 03:00
    // at +03:00 and 19:00 of the day before at -05:00 both equal 00:00Z, and a time with no offset
    // is taken as UTC.
    const Case cases[] = {
        {"2026-12-11T03:00:00+03:00", "2026-12-11T05:30:00+03:00", 1796947200, 1796956200},
        {"2026-12-11T00:00:00Z", "2026-12-11T02:30:00Z", 1796947200, 1796956200},
        {"2026-12-11T00:00:00", "2026-12-11T02:30:00", 1796947200, 1796956200},
        {"2026-12-10T19:00:00-05:00", "2026-12-11T02:30:00Z", 1796947200, 1796956200},
    };
    for (const Case& c : cases) {
        requests.clear();
        const CliRun run = RunEventlog({"download", "--port", simulator.slavePath(), "--from", c.from, "--to", c.to,
                                        "-o", dir.filePath("interval.bbx")});
        // Each run must send exactly one interval request; requests is cleared before each case.
        ASSERT_EQ(requests.size(), 1) << c.from << ": " << run.err.toStdString();
        const auto u32 = [&](int at) { return qFromLittleEndian<std::uint32_t>(requests[0].constData() + at); };
        EXPECT_EQ(u32(2), c.fromUtc) << c.from;
        EXPECT_EQ(u32(6), c.toUtc) << c.to;
    }
}

// --resume continues the part kept beside -o from its last record; the
// interval comes from beside the part, and another one given is refused.
TEST(CliEventlog, ResumeContinuesTheKeptPart)
{
    QTemporaryDir dir;
    sim::Scheduler clock;
    sim::TerminalOptions options;
    options.baud = 0;
    options.records = 12;
    // Records come two per time stamp, so a part cut between a pair ends inside a time the
    // terminal would send again. The expected results still hold each record exactly once.
    options.recordsPerTime = 2;
    options.startTime = 1796947200;
    sim::Simulator simulator(options, clock);
    const QString port = simulator.slavePath();
    const QString reference = dir.filePath("all.bbx");
    ASSERT_EQ(RunEventlog({"download", "--port", port, "-o", reference}).exitCode, 0);
    const QByteArray all = ReadAll(reference);
    ASSERT_EQ(all.size(), 12 * 512);
    // Records 2 to 9: the pairs at 23:56 to 23:59 (the last pair is at midnight).
    const char* from = "2026-12-10T23:56:00Z";
    const char* to = "2026-12-10T23:59:00Z";
    // These are the kept intervals written as JSON beside the part. Zeros stand for every record.
    // 1796946960 and 1796947140 are 23:56 and 23:59 UTC, 240 s and 60 s before startTime.
    const char* allTimes = "{\"from\": 0, \"to\": 0}";
    const char* interval = "{\"from\": 1796946960, \"to\": 1796947140}";

    struct Case {
        const char* name;
        QByteArray part;
        const char* kept; // the interval beside the part, if any
        QStringList extra;
        int exitCode;
        QByteArray result; // the saved file, or the part left as it was
        const char* message;
    };
    // The first case keeps 3 of 12 records (1536 bytes) and must end with all 6144. The second
    // keeps the 4 records from byte 1024 and must grow to the 8 records from that offset.
    const Case cases[] = {
        {"every record, cut between a pair", all.left(3 * 512), allTimes, {}, 0, all, ""},
        {"an interval, cut after a pair", all.mid(2 * 512, 4 * 512), interval, {"--from", from, "--to", to}, 0,
         all.mid(2 * 512, 8 * 512), ""},
        {"an interval given differs from the kept one", all.left(3 * 512), allTimes, {"--from", from, "--to", to}, 1,
         all.left(3 * 512), "Невозможно продолжить загрузку!"},
        {"no interval beside the part", all.left(3 * 512), nullptr, {}, 1, all.left(3 * 512),
         "нет сведений о запрошенном интервале"},
        {"no part", {}, nullptr, {}, 1, {}, "Невозможно продолжить загрузку!"},
        {"images", all.left(512), allTimes, {"--images"}, 2, all.left(512), "usage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString out = dir.filePath("cut.bbx");
        // Every case starts with nothing beside out, so a part or JSON file left by the previous
        // case cannot leak in.
        QFile::remove(out);
        QFile::remove(out + ".part");
        QFile::remove(out + ".part.json");
        if (!c.part.isEmpty()) {
            QFile part(out + ".part");
            ASSERT_TRUE(part.open(QIODevice::WriteOnly));
            part.write(c.part);
        }
        if (c.kept) {
            QFile json(out + ".part.json");
            ASSERT_TRUE(json.open(QIODevice::WriteOnly));
            json.write(c.kept);
        }
        const CliRun run = RunEventlog(QStringList{"download", "--port", port, "--resume", "-o", out} + c.extra);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
        if (c.exitCode == 0) {
            EXPECT_EQ(ReadAll(out), c.result);
            EXPECT_EQ(QString::fromUtf8(run.out).trimmed(), out);
            // A finished resume removes both the part and its JSON, and prints the output path.
            EXPECT_FALSE(QFile::exists(out + ".part") || QFile::exists(out + ".part.json"));
        } else {
            EXPECT_FALSE(QFile::exists(out));
            // A refused resume leaves the part untouched and writes no output.
            EXPECT_EQ(ReadAll(out + ".part"), c.result);
        }
    }
}

eventlog::EventRecordValues Fix(std::uint32_t number, std::int32_t latitude, std::int32_t longitude, std::uint8_t fix)
{
    eventlog::EventRecordValues v;
    // Record n is stamped 60 s after record n-1, counting from 1796947200. Odd numbers get height
    // 150 and even numbers 0. Record 2 alone gets course 400 and speed 1.
    v.fixed = {.number = number, .time = 1796947200u + (number - 1) * 60, .longitude = longitude, .latitude = latitude,
               .height = std::uint16_t(150 * (number % 2)), .course = std::uint16_t(number == 2 ? 400 : 90),
               .speed = std::uint16_t(number == 2 ? 1 : 36), .event = std::uint8_t(number + 10), .satellites = 9,
               .fixStatus = fix};
    return v;
}

// The track of a log: points with a fix on the globe, the others counted on
// stderr; a log without a single point writes nothing and exits 1.
TEST(CliEventlog, ExportsTheTrack)
{
    QTemporaryDir dir;
    const auto write = [&](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    const auto record = [](const eventlog::EventRecordValues& v) { return eventlog::EncodeEventRecord(v); };
    // Coordinates are in units of 1e-7 degree. Record 3 has fixStatus 0. Record 4 (latitude 95°)
    // and record 5 (longitude just past -180°) lie off the globe. That leaves records 1 and 2 as
    // points, in that order.
    const QString mixed = write("mixed.bbx", record(Fix(1, 557512345, -376123456, 1)) + record(Fix(3, 0, 0, 0))
                                                  + record(Fix(2, -1, 1800000000, 4)) + record(Fix(4, 950000000, 0, 1))
                                                  + record(Fix(5, 0, -1800000001, 2)));
    const QString noFix = write("nofix.bbx", record(Fix(1, 557512345, 376123456, 0)).repeated(3));
    const QString one = write("one.bbx", record(Fix(1, 557512345, 376123456, 5)));
    // Speeds are km/h in the record and m/s here, so 36 gives 10.000 and 1 gives 0.278. Course 400
    // is left out of the GPX point, while the GeoJSON below keeps it.
    const QByteArray gpx =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<gpx version=\"1.1\" creator=\"OrbelConf\" xmlns=\"http://www.topografix.com/GPX/1/1\" "
        "xmlns:gpxtpx=\"http://www.garmin.com/xmlschemas/TrackPointExtension/v2\">\n<trk><trkseg>\n"
        "<trkpt lat=\"55.7512345\" lon=\"-37.6123456\"><ele>150</ele><time>2026-12-11T00:00:00Z</time><sat>9</sat>"
        "<extensions><gpxtpx:TrackPointExtension><gpxtpx:speed>10.000</gpxtpx:speed><gpxtpx:course>90</gpxtpx:course>"
        "</gpxtpx:TrackPointExtension></extensions></trkpt>\n"
        "<trkpt lat=\"-0.0000001\" lon=\"180.0000000\"><ele>0</ele><time>2026-12-11T00:01:00Z</time><sat>9</sat>"
        "<extensions><gpxtpx:TrackPointExtension><gpxtpx:speed>0.278</gpxtpx:speed>"
        "</gpxtpx:TrackPointExtension></extensions></trkpt>\n"
        "</trkseg></trk>\n</gpx>\n";
    const QByteArray geojson =
        "{\"type\":\"FeatureCollection\",\"features\":[\n"
        "{\"type\":\"Feature\",\"geometry\":{\"type\":\"LineString\",\"coordinates\":"
        "[[-37.6123456,55.7512345,150],[180.0000000,-0.0000001,0]]},\"properties\":{\"points\":2}},\n"
        "{\"type\":\"Feature\",\"geometry\":{\"type\":\"Point\",\"coordinates\":[-37.6123456,55.7512345,150]},"
        "\"properties\":{\"record\":1,\"time\":\"2026-12-11T00:00:00Z\",\"event\":11,\"speed_kmh\":36,\"course\":90,"
        "\"height_m\":150,\"satellites\":9,\"fix\":\"3D\"}},\n"
        "{\"type\":\"Feature\",\"geometry\":{\"type\":\"Point\",\"coordinates\":[180.0000000,-0.0000001,0]},"
        "\"properties\":{\"record\":2,\"time\":\"2026-12-11T00:01:00Z\",\"event\":12,\"speed_kmh\":1,\"course\":400,"
        "\"height_m\":0,\"satellites\":9,\"fix\":\"RTK FIX\"}}\n]}\n";
    // A single point yields only the Point feature, with no LineString.
    const QByteArray single =
        "{\"type\":\"FeatureCollection\",\"features\":[\n"
        "{\"type\":\"Feature\",\"geometry\":{\"type\":\"Point\",\"coordinates\":[37.6123456,55.7512345,150]},"
        "\"properties\":{\"record\":1,\"time\":\"2026-12-11T00:00:00Z\",\"event\":11,\"speed_kmh\":36,\"course\":90,"
        "\"height_m\":150,\"satellites\":9,\"fix\":\"RTK FLOAT\"}}\n]}\n";
    // The counts match the mixed log: one record with fixStatus 0 and two outside the globe.
    const char* skipped = "пропущено записей: без решения навигации 1, с координатами вне земного шара 2";

    struct Case {
        const char* name;
        QStringList args; // the output is the last argument
        int exitCode;
        QByteArray result; // empty: the old file stays
        const char* message;
    };
    const QString out = dir.filePath("out");
    const Case cases[] = {
        {"gpx", {mixed, "--gpx", out}, 0, gpx, skipped},
        {"geojson", {mixed, "--geojson", out}, 0, geojson, skipped},
        {"one point is no route", {one, "--geojson", out}, 0, single, ""},
        {"no fix at all", {noFix, "--gpx", out}, 1, {}, "Трек пуст!"},
        {"not an event log", {write("five.bbx", "12345"), "--gpx", out}, 1, {}, "Файл не является журналом событий"},
        {"both formats", {mixed, "--gpx", out, "--geojson", out}, 2, {}, "usage"},
        {"no format", {mixed}, 2, {}, "usage"},
        {"onto the input", {mixed, "--gpx", mixed}, 2, {}, "usage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // out is rewritten with "old" before each case, so an empty expected result means the
        // failed run left the file unchanged.
        write("out", "old");
        const CliRun run = RunEventlog(QStringList{"export"} + c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
        EXPECT_EQ(ReadAll(out), c.result.isEmpty() ? QByteArray("old") : c.result);
        // Five files: the three inputs written above, five.bbx (written while the cases are
        // built), and out. Any temporary file left beside the target would raise the count.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 5); // nothing beside the target
    }
}

} // namespace
} // namespace orbel
