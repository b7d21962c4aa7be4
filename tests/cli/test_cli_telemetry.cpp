/*
 * Runs the telemetry command against a simulated terminal served in this process and checks its
 * output of one JSON object per line, its exit on SIGINT, and its connection and usage errors. The
 * fixture pins the simulator's start time, so the timestamp prefix of each object is fixed.
 */
#include "common/ServedCli.h"
#include "sim/Scheduler.h"
#include "sim/Simulator.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>

namespace orbel {
namespace {

// Runs "telemetry" while this process serves the simulated terminal.
test::ServedCliRun RunTelemetry(const QStringList& args, const test::CliPoke& poke = {})
{
    // Prepends "telemetry" to the arguments and passes an empty second argument to RunServedCli.
    return test::RunServedCli(QStringList{"telemetry"} + args, {}, poke);
}

class CliTelemetry : public ::testing::Test {
protected:
    // A fixed start time makes the timestamp field checked in PrintsOneObjectPerLiveStateReply
    // predictable.
    CliTelemetry() { options.startTime = 1765584000; }
    sim::TerminalOptions options;
    sim::Scheduler clock;
};

TEST_F(CliTelemetry, PrintsOneObjectPerLiveStateReply)
{
    sim::Simulator simulator(options, clock);
    const test::ServedCliRun run = RunTelemetry({"--port", simulator.slavePath(), "--count", "2"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // With --count 2 there must be exactly two lines, each of them a complete JSON object.
    ASSERT_EQ(run.lines().size(), 2);
    for (const QByteArray& line : run.lines()) {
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
    // The signal goes out once, after the first complete line; each line printed before the
    // interruption must still parse as JSON.
    const test::ServedCliRun run = RunTelemetry({"--port", simulator.slavePath()}, [&](QProcess& process, const QByteArray& out) {
        if (out.contains('\n') && !sent) {
            sent = true;
            ::kill(pid_t(process.processId()), SIGINT);
        }
    });
    EXPECT_TRUE(sent);
    EXPECT_EQ(run.exitStatus, QProcess::NormalExit);
    // As every command stopped by a signal; what was printed stays whole.
    EXPECT_EQ(run.exitCode, 130) << run.err.toStdString();
    ASSERT_GE(run.lines().size(), 1);
    for (const QByteArray& line : run.lines())
        EXPECT_FALSE(QJsonDocument::fromJson(line).isNull()) << line.toStdString();
}

TEST_F(CliTelemetry, FailuresAndUsage)
{
    // silenceAfterBytes 0 leaves this terminal mute from the start. Only the first case uses it;
    // the others name /dev/null or a missing device.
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
        const test::ServedCliRun run = RunTelemetry(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
        // Neither a failure (exit 1) nor a usage error (exit 2) may print any line.
        EXPECT_TRUE(run.lines().isEmpty());
    }
}

} // namespace
} // namespace orbel
