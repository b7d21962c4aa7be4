#include "eventlog/EventCsvExport.h"
#include "eventlog/EventRecordWriter.h"
#include "sim/Scheduler.h"
#include "sim/Simulator.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orbel {
namespace {

struct CliRun {
    int exitCode = -1;
    QString err;
};

// Runs the CLI while this process keeps serving events (a simulated terminal may live here).
CliRun RunEventlog(const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral(ORBELCONF_CLI), QStringList{"eventlog"} + args);
    EXPECT_TRUE(process.waitForStarted());
    QElapsedTimer timer;
    timer.start();
    while (process.state() != QProcess::NotRunning && timer.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        process.waitForFinished(5);
    }
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(CliEventlog, CsvIsTheViewersExport)
{
    QTemporaryDir dir;
    eventlog::EventRecordValues v;
    v.fixed.number = 4000000000u;
    v.groups[1] = {{66, 12500}};
    v.groups[3] = {{145, 0x1122334455667788ull}};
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
    struct Case { QStringList args; int exitCode; const char* message; };
    const Case cases[] = {
        {{"csv", dir.filePath("absent.bbx"), "-o", dir.filePath("x.csv")}, 1, "Не удалось открыть файл!"},
        {{"csv", dir.path(), "-o", dir.filePath("x.csv")}, 1, "Не удалось открыть файл!"},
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
    EXPECT_FALSE(QFile::exists(dir.filePath("x.csv")));
}

TEST(CliEventlog, DownloadsFromASimulatedTerminal)
{
    QTemporaryDir dir;
    sim::Scheduler clock;
    sim::TerminalOptions options;
    options.baud = 0;
    options.records = 50;
    sim::Simulator simulator(options, clock);

    const CliRun all = RunEventlog({"download", "--port", simulator.slavePath(), "-o", dir.filePath("all.bbx")});
    ASSERT_EQ(all.exitCode, 0) << all.err.toStdString();
    EXPECT_EQ(ReadAll(dir.filePath("all.bbx")).size(), 50 * 512);

    const CliRun images = RunEventlog({"download", "--port", simulator.slavePath(), "--images", "-o", dir.filePath("Image")});
    ASSERT_EQ(images.exitCode, 0) << images.err.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath("Image_00001.jpg")));
}

} // namespace
} // namespace orbel
