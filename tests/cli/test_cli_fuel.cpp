/*
 * Runs the fuel subcommand, which reads and writes the terminal's fuel-limit table, against a
 * simulated terminal. It checks that a download and an upload copy the table byte for byte, and
 * checks the exit code and stderr text of each failure. The CliFuel fixture keeps the simulator in
 * an optional, so start() can rebuild it with new fault options for each case; port() and the
 * device are only valid after start(). Exit 1 marks failures of the device or a file, exit 2 usage
 * errors.
 */
#include "common/ServedCli.h"
#include "sim/Scheduler.h"
#include "sim/Simulator.h"
#include "sim/TerminalDevice.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace orbel {
namespace {

using CliRun = test::ServedCliRun;

// Unlike the firmware runs, no data folder is passed.
CliRun RunFuel(const QStringList& args) { return test::RunServedCli(QStringList{QStringLiteral("fuel")} + args); }

QByteArray Read(const QString& path)
{
    QFile f(path);
    // A missing file gives an empty array, so a comparison fails instead of the test stopping.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class CliFuel : public ::testing::Test {
protected:
    void start(const sim::FaultOptions& faults = {})
    {
        sim::TerminalOptions options;
        options.baud = 0;
        options.faults = faults;
        // emplace destroys any earlier simulator first, so each call starts a terminal with only
        // the given faults.
        simulator.emplace(options, clock);
    }
    QString port() const { return simulator->slavePath(); }
    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }

    QTemporaryDir dir;
    // Declared before simulator, so the simulator is destroyed before the clock it was built with.
    sim::Scheduler clock{sim::Scheduler::Clock::Real};
    std::optional<sim::Simulator> simulator;
};

TEST_F(CliFuel, DownloadAndUploadTheTableByteForByte)
{
    start();
    const CliRun down = RunFuel({"download", "--port", port(), "-o", path("a.db")});
    ASSERT_EQ(down.exitCode, 0) << down.err.toStdString();
    const QByteArray table = Read(path("a.db"));
    EXPECT_EQ(table, simulator->device().fuelLimits());
    ASSERT_EQ(table.size(), 2500);

    QByteArray changed = table;
    // 777 extra bytes give a 3277-byte file, so the upload must take the file's own length rather
    // than the downloaded table's 2500.
    changed.append(QByteArray(777, 'x'));
    QFile file(path("b.db"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(changed);
    file.close();
    const CliRun up = RunFuel({"upload", "--port", port(), path("b.db")});
    ASSERT_EQ(up.exitCode, 0) << up.err.toStdString();
    EXPECT_EQ(simulator->device().fuelLimits(), changed);
}

TEST_F(CliFuel, FailuresExitOneAndLeaveNoFile)
{
    // Refusal code 2 is the one the first case expects to read as a lack of space.
    start({.refuseWriteChunk = 2, .refuseResult = 2});
    QFile file(path("big.db"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(3000, 'z'));
    file.close();
    struct Case {
        const char* name;
        QStringList args;
        int exitCode;
        const char* message;
    };
    // Only the first case reaches the device; the rest fail on the file, the port or the
    // arguments.
    const Case cases[] = {
        {"refused chunk", {"upload", "--port", port(), path("big.db")}, 1, "недостаточно места для записи файла"},
        {"missing file", {"upload", "--port", port(), path("none.db")}, 1, "Не удается открыть файл"},
        {"port that does not open", {"download", "--port", "/dev/ttyNOTHERE7", "-o", path("out.db")}, 1,
         "Не удается подключиться к устройству!"},
        {"no output", {"download", "--port", port()}, 2, "-o PATH is required"},
        {"no file", {"upload", "--port", port()}, 2, "1 input file(s) expected"},
        {"unknown action", {"erase", "--port", port()}, 2, "unknown fuel command erase"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = RunFuel(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
    }
    // The refused upload must not have left the 3000-byte file in the device.
    EXPECT_NE(simulator->device().fuelLimits(), QByteArray(3000, 'z'));
    // A download that never connected creates no output file.
    EXPECT_FALSE(QFile::exists(path("out.db")));
}

// An upload the terminal refuses or never acknowledges says so in the words
// of sending, the refusal by its code.
TEST_F(CliFuel, UploadFailuresSayWhatTheTerminalAnswered)
{
    QFile file(path("t.db"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(3000, 't'));
    file.close();
    struct Case {
        const char* name;
        sim::FaultOptions faults;
        const char* message;
    };
    const Case cases[] = {
        {"refused 1", {.refuseWriteChunk = 2, .refuseResult = 1}, "некорректные входящие данные"},
        {"refused 4", {.refuseWriteChunk = 2, .refuseResult = 4}, "устройство отклонило запрос (код 4)"},
        {"refused 7", {.refuseWriteChunk = 2, .refuseResult = 7}, "устройство отклонило запрос (код 7)"},
        {"never acknowledged", {.ackDelayMs = 1000000}, "Ошибка при передаче файла лимитов топлива!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh simulator for each case, so one case's faults never carry into the next.
        start(c.faults);
        const CliRun run = RunFuel({"upload", "--port", port(), path("t.db")});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
        // The error must speak of sending only, never of receiving.
        EXPECT_FALSE(run.err.contains(QStringLiteral("при получении"))) << run.err.toStdString();
    }
}

} // namespace
} // namespace orbel
