#include "sim/Scheduler.h"
#include "sim/Simulator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

namespace orbel {
namespace {

struct TelemetryRun {
    int exitCode = -1;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    QList<QByteArray> lines;
    QString err;
};

// Runs "telemetry" while this process serves the simulated terminal; `poke`
// sees each run of output and may signal the process.
TelemetryRun RunTelemetry(const QStringList& args, const std::function<void(QProcess&, int lines)>& poke = {})
{
    QProcess process;
    process.start(QStringLiteral(ORBELCONF_CLI), QStringList{"telemetry"} + args);
    EXPECT_TRUE(process.waitForStarted());
    QByteArray out;
    QElapsedTimer timer;
    timer.start();
    while (process.state() != QProcess::NotRunning && timer.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        process.waitForFinished(5);
        out += process.readAllStandardOutput();
        if (poke)
            poke(process, int(out.count('\n')));
    }
    out += process.readAllStandardOutput();
    TelemetryRun run{process.exitCode(), process.exitStatus(), {}, QString::fromUtf8(process.readAllStandardError())};
    for (const QByteArray& line : out.split('\n')) {
        if (!line.isEmpty())
            run.lines << line;
    }
    return run;
}

class CliTelemetry : public ::testing::Test {
protected:
    CliTelemetry() { options.startTime = 1765584000; }
    sim::TerminalOptions options;
    sim::Scheduler clock;
};

TEST_F(CliTelemetry, PrintsOneObjectPerLiveStateReply)
{
    sim::Simulator simulator(options, clock);
    const TelemetryRun run = RunTelemetry({"--port", simulator.slavePath(), "--count", "2"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_EQ(run.lines.size(), 2);
    for (const QByteArray& line : run.lines) {
        QJsonParseError error;
        const QJsonObject json = QJsonDocument::fromJson(line, &error).object();
        ASSERT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
        EXPECT_TRUE(json[QStringLiteral("Телеметрия")].toString().startsWith(QStringLiteral("13.12.2025 00:00:")));
        EXPECT_TRUE(json[QStringLiteral("Бортовое напряжение")].toString().endsWith(QStringLiteral(" В")));
        EXPECT_EQ(json[QStringLiteral("IMEI модема")].toString(), options.imei);
        EXPECT_EQ(json[QStringLiteral("Версия ПО модуля GNSS")].toString(), QStringLiteral("01.23.45 от 12.11.2026"));
        EXPECT_EQ(json[QStringLiteral("Подкл. АКБ")], QJsonValue(true));
        EXPECT_TRUE(json.contains(QStringLiteral("Аналоговые входы / Вход 1")));
    }
}

TEST_F(CliTelemetry, CtrlCEndsARunWithoutCountCleanly)
{
    sim::Simulator simulator(options, clock);
    bool sent = false;
    const TelemetryRun run = RunTelemetry({"--port", simulator.slavePath()}, [&](QProcess& process, int lines) {
        if (lines >= 1 && !sent) {
            sent = true;
            ::kill(pid_t(process.processId()), SIGINT);
        }
    });
    EXPECT_TRUE(sent);
    EXPECT_EQ(run.exitStatus, QProcess::NormalExit);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_GE(run.lines.size(), 1);
    for (const QByteArray& line : run.lines)
        EXPECT_FALSE(QJsonDocument::fromJson(line).isNull()) << line.toStdString();
}

TEST_F(CliTelemetry, FailuresAndUsage)
{
    options.faults.silenceAfterBytes = 0;
    sim::Simulator silent(options, clock);
    struct Case {
        QStringList args;
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        {{"--port", silent.slavePath(), "--count", "1"}, 1, "устройство отключено"},
        {{"--port", "/dev/ttyNOTHERE7"}, 1, "Не удается подключиться к устройству!"},
        {{}, 2, "--port is required"},
        {{"--port", "/dev/null", "--count", "0"}, 2, "--count 0"},
        {{"--port", "/dev/null", "--count", "many"}, 2, "--count many"},
        {{"--port", "/dev/null", "extra"}, 2, "unexpected argument extra"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const TelemetryRun run = RunTelemetry(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
        EXPECT_TRUE(run.lines.isEmpty());
    }
}

} // namespace
} // namespace orbel
