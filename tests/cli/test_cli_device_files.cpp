/*
 * Drives the errorlog and files download commands of the command-line tool against a simulated
 * terminal whose clock starts at kStart. Each test checks the exit code, a phrase on stderr and
 * which files exist afterwards. The error log must match the bytes the library builds for its
 * window. Downloads must print each saved path on stdout, under the -o folder. Failures must leave
 * no output behind.
 */
#include "common/ServedCli.h"
#include "device_files/ErrorLog.h"
#include "link/Packet.h"
#include "sim/DeviceFiles.h"
#include "sim/Scheduler.h"
#include "sim/Simulator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orbel {
namespace {

constexpr std::int64_t kStart = 1797084333; // 2026-12-11 14:05:33

using CliRun = test::ServedCliRun;
using test::RunServedCli;

// Returns an empty array when the file cannot be opened, so a missing file compares unequal to any
// real content.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A fixed start time lets the test rebuild the expected error log from the same kStart the
// terminal uses.
sim::TerminalOptions Options()
{
    sim::TerminalOptions options;
    options.baud = 0;
    options.startTime = kStart;
    return options;
}

TEST(CliErrorlog, SavesTheAnnotatedLinesAsTheWindowDoes)
{
    QTemporaryDir dir;
    sim::Scheduler clock;
    sim::Simulator simulator(Options(), clock);
    const QString out = dir.filePath(QStringLiteral("log.txt"));
    const CliRun run = RunServedCli({"errorlog", "--port", simulator.slavePath(), "-o", out});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QByteArray saved = ReadAll(out);
    using namespace devicefiles;
    // The expected file is built through the same decode, window and text steps the library
    // offers, so the command must write exactly what the window would save.
    EXPECT_EQ(saved, ErrorLogFileText(ErrorLogWindowLines(DecodeErrorLog(sim::ErrorLogText(std::uint32_t(kStart))))));
    EXPECT_EQ(saved.count("\r\n \r\n"), 8);
    EXPECT_TRUE(saved.contains("121 \x96 \xee\xf8\xe8\xe1\xea\xe0")); // "121 – ошибка" in the code page
}

TEST(CliErrorlog, SilentTerminalLeavesNoFile)
{
    QTemporaryDir dir;
    sim::Scheduler clock;
    sim::TerminalOptions options = Options();
    // The identity reply goes out, then the line is dead.
    options.faults.silenceAfterBytes = FramePacket(QByteArray(89, '\0')).size();
    sim::Simulator simulator(options, clock);
    const QString out = dir.filePath(QStringLiteral("log.txt"));
    const CliRun run = RunServedCli({"errorlog", "--port", simulator.slavePath(), "-o", out});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("Ошибка при получении файла \"журнал ошибок\"!"))) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(out));
    // Without -o the command is a usage error, exit 2.
    EXPECT_EQ(RunServedCli({"errorlog", "--port", simulator.slavePath()}).exitCode, 2);
}

TEST(CliFiles, DownloadsIntoTheGivenFolder)
{
    struct Case {
        const char* kind;
        int files;
        const char* suffix;     // of the folder the files land in
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        {"profiles", 3, " prof_acceler", 0, ""},
        {"ephemeris", 1, "861234567890123__ephemeris", 0, ""},
        {"raw", 0, "", 1, "Ошибка при получении файла сырых измерений!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        QTemporaryDir dir;
        sim::Scheduler clock;
        sim::TerminalOptions options = Options();
        // With no raw files on the terminal, the raw kind fails with exit 1 and prints no paths.
        options.rawFiles = 0;
        sim::Simulator simulator(options, clock);
        const QString folder = dir.filePath(QStringLiteral("reads"));
        const CliRun run = RunServedCli({"files", "download", "--port", simulator.slavePath(), "--kind", c.kind, "-o", folder});
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
        // stdout holds one saved path per line. Blank lines are dropped before counting.
        const QStringList paths = QString::fromUtf8(run.out).split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(paths.size(), c.files) << run.out.toStdString();
        for (const QString& path : paths) {
            EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
            EXPECT_TRUE(path.startsWith(folder + u'/'));
            EXPECT_TRUE(QFileInfo(path).dir().dirName().endsWith(QString::fromUtf8(c.suffix)));
        }
    }
    // The kind images is rejected with the usage code 2, here with /dev/null as the port.
    EXPECT_EQ(RunServedCli({"files", "download", "--port", "/dev/null", "--kind", "images", "-o", "x"}).exitCode, 2);
}

// A second download of the same ephemerides replaces the first file; a folder
// that takes no file fails the download and lists nothing.
TEST(CliFiles, EphemeridesReplaceTheirFileAndAnUnwritableFolderFails)
{
    QTemporaryDir dir;
    sim::Scheduler clock;
    sim::Simulator simulator(Options(), clock);
    const QString folder = dir.filePath(QStringLiteral("reads"));
    const QStringList args{"files", "download", "--port", simulator.slavePath(), "--kind", "ephemeris", "-o", folder};
    const CliRun first = RunServedCli(args);
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    const QString path = QString::fromUtf8(first.lines().value(0));
    // The ephemeris file from the simulator is 2048 bytes. The loop below overwrites it with
    // "old", so finding 2048 bytes again proves the second run replaced it.
    ASSERT_EQ(ReadAll(path).size(), 2048);
    // The name holds the terminal's time to ten seconds: a later run may
    // pick the next name, so it is tried again until it meets the first.
    QString again;
    // Each try first shrinks the file to three bytes. A matching name that holds 2048 bytes
    // afterwards can only come from a replacement.
    for (int attempt = 0; attempt < 3 && again != path; ++attempt) {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        const CliRun second = RunServedCli(args);
        ASSERT_EQ(second.exitCode, 0) << second.err.toStdString();
        again = QString::fromUtf8(second.lines().value(0));
    }
    ASSERT_EQ(again, path);
    EXPECT_EQ(ReadAll(path).size(), 2048);
    // No .part file may remain beside the result once the download has finished.
    EXPECT_TRUE(QDir(QFileInfo(path).path()).entryList({QStringLiteral("*.part")}, QDir::Files).isEmpty());

    // A file stands where the ephemerides' folder goes: as in a read-only
    // folder (which does not stop root), nothing can be written there.
    const QString blocked = dir.filePath(QStringLiteral("blocked"));
    ASSERT_TRUE(QDir().mkpath(blocked));
    QFile stand(QDir(blocked).filePath(QStringLiteral("861234567890123__ephemeris")));
    ASSERT_TRUE(stand.open(QIODevice::WriteOnly));
    stand.close();
    const CliRun run =
        RunServedCli({"files", "download", "--port", simulator.slavePath(), "--kind", "ephemeris", "-o", blocked});
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("Не могу сохранить файл"))) << run.err.toStdString();
    // The folder still holds only the blocking file, so no partial download was left there.
    EXPECT_EQ(QDir(blocked).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QFileInfo(stand).fileName()});
}

} // namespace
} // namespace orbel
