/*
 * Runs the firmware subcommand of the command-line tool against a simulated terminal served in
 * this process, and checks exit codes, stdout and the stderr messages. WriteFirmware builds an
 * image whose embedded text block the tests vary to get an accepted image or one for another
 * model. Each test builds a Scheduler and a Simulator first, passes the simulator's slave path as
 * --port, and afterwards asks the device which firmware kind it received, where 0 means none. The
 * data folder given to each run sits inside the temporary folder, so the configuration backup made
 * before an upload can be inspected.
 */
#include "common/ServedCli.h"
#include "firmware/FirmwareFile.h"
#include "sim/Scheduler.h"
#include "sim/Simulator.h"
#include "sim/TerminalDevice.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orbel {
namespace {

using CliRun = test::ServedCliRun;

CliRun RunFirmware(const QStringList& args, const QString& dataHome)
{
    // Puts "firmware" before the caller's arguments and passes dataHome along, which is where the
    // backup history checked in the first test ends up.
    return test::RunServedCli(QStringList{QStringLiteral("firmware")} + args, dataHome);
}

QString WriteFirmware(const QTemporaryDir& dir, const QString& name, const QByteArray& block)
{
    // 3000 filler bytes, then block.size()+1 bytes from offset 44 are replaced by the block and a
    // zero, so the size stays 3000; the 22-character block below covers offsets 44 to 66.
    QByteArray bytes(3000, 'z');
    bytes.replace(44, block.size() + 1, block + '\0');
    QFile file(dir.filePath(name));
    // A failed open is recorded as a test failure, but the path is still returned.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
}

TEST(CliFirmware, UploadFollowsTheRestartAndPrintsTheNewVersion)
{
    QTemporaryDir dir;
    sim::Scheduler clock;
    sim::TerminalOptions options;
    options.baud = 0;
    options.firmwareSilenceMs = 4000; // more than the three silent ticks
    sim::Simulator simulator(options, clock);
    const QString file = WriteFirmware(dir, QStringLiteral("fw.bin"), "d:2611swv:01.09hwv:2.1");

    // The confirmation question is still printed to stderr, as checked below, and --yes answers
    // it.
    const CliRun run = RunFirmware({"upload", "--port", simulator.slavePath(), "--kind", "terminal", "--yes", file},
                                   dir.filePath("data"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // On success stdout holds only the new version and a newline.
    EXPECT_EQ(run.out, QByteArray("01.09\n")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("версии 01.07 на версию 01.09?"))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("Обновление ПО терминала успешно завершено!")));
    EXPECT_EQ(simulator.device().lastFirmwareKind(), 0x0A);
    // The configuration kept before the update, in the terminal's history.
    QDirIterator backups(dir.filePath("data/orbelconf/history/861234567890123"), {QStringLiteral("*_2611.cfg")});
    ASSERT_TRUE(backups.hasNext());
    QFile kept(backups.next());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The backup must match the device's configuration byte for byte.
    EXPECT_EQ(kept.readAll(), simulator.device().configImage());
}

TEST(CliFirmware, RefusalsAndUsage)
{
    QTemporaryDir dir;
    sim::Scheduler clock;
    sim::TerminalOptions options;
    options.baud = 0;
    sim::Simulator simulator(options, clock);
    const QString port = simulator.slavePath();
    // Same layout as the accepted image, but its model text differs from the simulator's.
    const QString foreign = WriteFirmware(dir, QStringLiteral("fw.bin"), "d:2612swv:01.09hwv:2.1");
    const QString empty = dir.filePath("empty.img");
    // Opening for writing creates the file with zero bytes.
    QFile(empty).open(QIODevice::WriteOnly);
    struct Case {
        QStringList args;
        int exitCode;
        QString err;
    };
    // Exit 1 is for refusals after the arguments were accepted, exit 2 for usage errors such as an
    // unoffered kind, a missing --port or an unknown action.
    const Case cases[] = {
        {{"upload", "--port", port, "--kind", "terminal", "--yes", foreign}, 1,
         QStringLiteral("Выбранный файл обновления не подходит для вашего устройства!")},
        {{"upload", "--port", port, "--kind", "rtk", empty}, 1, QStringLiteral("Файл обновления пуст!")},
        {{"upload", "--port", port, "--kind", "modem", foreign}, 2, QStringLiteral("--kind modem")},
        {{"upload", "--kind", "gnss", foreign}, 2, QStringLiteral("--port is required")},
        {{"download", "--port", port, "--kind", "gnss", foreign}, 2, QStringLiteral("unknown firmware command download")},
    };
    for (const Case& c : cases) {
        const CliRun run = RunFirmware(c.args, dir.filePath("data"));
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(c.err)) << run.err.toStdString();
    }
    // None of the cases may reach the point where the device receives an image.
    EXPECT_EQ(simulator.device().lastFirmwareKind(), 0);
}

// Only the kinds the window's menu offers for the connected model are taken,
// and exit 0 only with the outcome the terminal reports.
TEST(CliFirmware, KindsByModel)
{
    QTemporaryDir dir;
    QFile module(dir.filePath("module.img"));
    ASSERT_TRUE(module.open(QIODevice::WriteOnly));
    // A module image has no text block, only filler.
    module.write(QByteArray(3000, 'm'));
    module.close();
    struct Case {
        const char* model;
        const char* kind;
        int exitCode;
        const char* message;
        std::uint8_t uploaded; // the kind the terminal received, 0 for none
    };
    const Case cases[] = {
        {"2611", "rtk", 1, "Обновление ПО модуля RTK не предусмотрено для терминала 2611", 0},
        {"2612", "rtk", 1, "Обновление ПО модуля RTK не предусмотрено для терминала 2612", 0},
        {"2612", "gnss", 1, "терминал 2612 не сообщает версию модуля", 0x0B},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + c.kind);
        sim::Scheduler clock;
        sim::TerminalOptions options;
        options.baud = 0;
        options.model = QString::fromLatin1(c.model);
        options.moduleVersionQueries = 1;
        sim::Simulator simulator(options, clock);
        const CliRun run =
            RunFirmware({"upload", "--port", simulator.slavePath(), "--kind", c.kind, "--yes", module.fileName()},
                        dir.filePath("data"));
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        // Failures write nothing to stdout, even after a transfer.
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
        EXPECT_EQ(simulator.device().lastFirmwareKind(), c.uploaded);
    }
}

} // namespace
} // namespace orbel
