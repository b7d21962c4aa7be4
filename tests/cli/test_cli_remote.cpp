#include "common/FolderSnapshot.h"
#include "common/WaitFor.h"
#include "sim/ModemSimulator.h"
#include "sim/PacedWriter.h"
#include "sim/Scheduler.h"
#include "sim/TerminalDevice.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace orbel {
namespace {

using Files = test::FolderFiles;
using test::Snapshot;

sim::ModemOptions QuickModem()
{
    sim::ModemOptions options;
    options.connectDelayMs = 300;
    options.terminal.baud = 0;
    options.terminal.records = 20;
    return options;
}

// One orbelconf-cli run through a simulated modem, served by this process's
// event loop; `poke` sees the modem and the process while it runs.
struct RemoteRun {
    std::unique_ptr<sim::ModemSimulator> modem;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<QProcess> process;
    QString err;

    RemoteRun(sim::Scheduler& clock, const sim::ModemOptions& options)
        : modem(std::make_unique<sim::ModemSimulator>(options, clock))
        , dir(std::make_unique<QTemporaryDir>())
        , process(std::make_unique<QProcess>())
    {
        QFile old(dir->filePath(QStringLiteral("t.cfg")));
        EXPECT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    QStringList configRead(const QStringList& extra = {}) const
    {
        return QStringList{"config", "read",         "--modem", modem->slavePath(),
                           "--dial", "+79161234567", "-o",      dir->filePath(QStringLiteral("t.cfg"))}
               + extra;
    }
    void start(const QStringList& args) { process->start(QStringLiteral(ORBELCONF_CLI), args); }
    bool running() const { return process->state() != QProcess::NotRunning; }
    // The modem's last commands were the window's hang-up.
    bool hungUp() const
    {
        const QStringList& log = modem->commandLog();
        return log.size() >= 2 && log.at(log.size() - 2) == QLatin1String("+++") && log.last() == QLatin1String("ATH")
               && !modem->callUp();
    }
};

// Serves every run until all have ended; a run still going after 60 s is hung.
void Serve(std::vector<RemoteRun*> runs, const std::function<void(RemoteRun&)>& poke = {})
{
    const bool ended = test::ServeUntil(
        [&] {
            bool any = false;
            for (RemoteRun* run : runs) {
                if (!run->running())
                    continue;
                any = true;
                run->err += QString::fromUtf8(run->process->readAllStandardError());
                if (poke)
                    poke(*run);
            }
            return !any;
        },
        60000);
    EXPECT_TRUE(ended) << "a run hung";
    for (RemoteRun* run : runs) {
        if (run->running()) {
            run->process->kill();
            run->process->waitForFinished();
        }
        run->err += QString::fromUtf8(run->process->readAllStandardError());
    }
}

struct ModemFault {
    const char* name;
    std::function<void(sim::ModemOptions&)> set;
    QStringList extra; // options of the command line
    const char* message; // empty: the read succeeds
    int dials; // dial attempts the modem saw
    // The modem's last commands: the hang-up of a call that was made (in
    // command mode once the carrier went first), nothing for a call never made.
    const char* hangUp;
};

// A configuration read through the call against every fault of the modem:
// each run ends by itself with the window's message, the file keeps its old
// content unless the read succeeded, a call that was made is hung up with
// "+++" and "ATH" however the command ended, and a call never made leaves
// nothing to hang up but an "ATH" where the window sends one.
TEST(CliRemote, ConfigReadThroughTheCallUnderEveryModemFault)
{
    const std::vector<ModemFault> faults = {
        {"none", [](sim::ModemOptions&) {}, {}, "", 1, "+++|ATH"},
        {"no echo", [](sim::ModemOptions& m) { m.echo = false; }, {}, "", 1, "+++|ATH"},
        {"busy twice", [](sim::ModemOptions& m) { m.noCarrierAttempts = 2; }, {}, "", 3, "+++|ATH"},
        {"busy always",
         [](sim::ModemOptions& m) { m.noCarrierAlways = true; },
         {"--attempts", "2"},
         "Не удалось дозвониться",
         2,
         ""},
        {"silent modem", [](sim::ModemOptions& m) { m.silent = true; }, {}, "Модем не отвечает...", 0, ""},
        {"garbage", [](sim::ModemOptions& m) { m.garbage = true; }, {}, "На АТ не получено ОК", 0, ""},
        {"ERROR on AT", [](sim::ModemOptions& m) { m.errorCommands = {"AT"}; }, {}, "На АТ не получено ОК", 0, ""},
        {"bad CRC through the call",
         [](sim::ModemOptions& m) { m.terminal.faults.corruptCrcEvery = 3; },
         {},
         "Ошибка при получении файла конфигурации!",
         1,
         "+++|ATH"},
        // The identity reply takes 97 bytes; the carrier goes inside the first chunk.
        {"carrier lost mid-read",
         [](sim::ModemOptions& m) { m.dropCallAfterBytes = 97 + 400; },
         {},
         "Ошибка при получении файла конфигурации!",
         1,
         "+++ATH"},
    };
    sim::Scheduler clock;
    std::vector<std::unique_ptr<RemoteRun>> runs;
    std::vector<RemoteRun*> all;
    for (const ModemFault& fault : faults) {
        sim::ModemOptions options = QuickModem();
        fault.set(options);
        runs.push_back(std::make_unique<RemoteRun>(clock, options));
        runs.back()->start(runs.back()->configRead(fault.extra));
        all.push_back(runs.back().get());
    }
    Serve(all);

    for (std::size_t i = 0; i < faults.size(); ++i) {
        const ModemFault& fault = faults[i];
        RemoteRun& run = *runs[i];
        SCOPED_TRACE(fault.name);
        const QString message = QString::fromUtf8(fault.message);
        ASSERT_EQ(run.process->exitStatus(), QProcess::NormalExit) << "hung; stderr: " << run.err.toStdString();
        EXPECT_EQ(run.process->exitCode(), message.isEmpty() ? 0 : 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(message)) << run.err.toStdString();
        EXPECT_EQ(run.modem->dialAttempts(), fault.dials);
        const Files after = Snapshot(run.dir->path());
        EXPECT_EQ(after.size(), 1) << "only the target, no part or temporary file";
        if (message.isEmpty()) {
            EXPECT_EQ(after.value(QStringLiteral("t.cfg")), run.modem->terminal().configImage());
            EXPECT_TRUE(run.err.contains(QStringLiteral("Соединение установлено"))) << run.err.toStdString();
        } else {
            EXPECT_EQ(after.value(QStringLiteral("t.cfg")), QByteArray("old"));
        }
        EXPECT_FALSE(run.modem->callUp());
        const QStringList& log = run.modem->commandLog();
        const QStringList hangUp = QString::fromUtf8(fault.hangUp).split(u'|', Qt::SkipEmptyParts);
        if (hangUp.isEmpty())
            EXPECT_FALSE(log.join(u'|').contains(QStringLiteral("+++"))) << log.join(u'|').toStdString();
        else
            EXPECT_EQ(log.mid(log.size() - hangUp.size()), hangUp) << log.join(u'|').toStdString();
    }
}

// The call is one mechanism for every command reaching a terminal: each kind
// of command (its own identity query, the transfer run, the CAN session, the
// event log download, a poll) works through it and hangs up after.
TEST(CliRemote, EveryKindOfCommandRunsThroughTheCall)
{
    struct Case {
        const char* name;
        QStringList args; // before the call options
        QStringList after;
        const char* out; // in stdout
    };
    const std::vector<Case> cases = {
        {"identify", {"identify"}, {}, "\"imei\": \"861234567890123\""},
        {"telemetry", {"telemetry"}, {"--count", "1"}, "{"},
        {"can converter", {"can", "converter"}, {"--count", "1"}, "\"converter\""},
        {"error log", {"errorlog"}, {"-o", "e.txt"}, ""},
        {"event log", {"eventlog", "download"}, {"-o", "log.bbx"}, ""},
        {"balance", {"balance"}, {}, "Баланс: 123,45 р."},
        {"key", {"key"}, {}, "0100001A2B3C4D01"},
        {"service", {"service", "clear-log"}, {"--yes"}, "Журнал событий очищен!"},
        {"text log", {"textlog"}, {"--seconds", "2"}, "GNSS"},
    };
    sim::Scheduler clock;
    std::vector<std::unique_ptr<RemoteRun>> runs;
    std::vector<RemoteRun*> all;
    for (const Case& c : cases) {
        runs.push_back(std::make_unique<RemoteRun>(clock, QuickModem()));
        RemoteRun& run = *runs.back();
        QStringList after = c.after;
        if (after.size() == 2 && after.first() == QLatin1String("-o"))
            after.last() = run.dir->filePath(after.last());
        run.start(c.args + QStringList{"--modem", run.modem->slavePath(), "--dial", "+79161234567"} + after);
        all.push_back(&run);
    }
    Serve(all);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        RemoteRun& run = *runs[i];
        const QByteArray out = run.process->readAllStandardOutput();
        ASSERT_EQ(run.process->exitStatus(), QProcess::NormalExit) << run.err.toStdString();
        EXPECT_EQ(run.process->exitCode(), 0) << run.err.toStdString();
        EXPECT_TRUE(out.contains(cases[i].out)) << out.toStdString();
        EXPECT_TRUE(run.hungUp()) << run.modem->commandLog().join(u'|').toStdString();
    }
    const Files files = Snapshot(runs[3]->dir->path());
    EXPECT_FALSE(files.value(QStringLiteral("e.txt")).isEmpty());
    EXPECT_EQ(Snapshot(runs[4]->dir->path()).value(QStringLiteral("log.bbx")).size(), 20 * 512);
}

// Ctrl+C while the configuration comes through the call, and while the modem
// dials: the command stops at once with its message and status, the call is
// hung up (a dial with "ATH"), and nothing is left under the target's name.
TEST(CliRemote, InterruptedCallIsHungUpAndLeavesNoFile)
{
    sim::Scheduler clock;
    sim::ModemOptions reading = QuickModem();
    reading.terminal.baud = 9600; // the read takes seconds
    RemoteRun duringRead(clock, reading);
    // What the modem had written when the read was asked; more means the reply is on its way.
    std::optional<qint64> writtenWhenAsked;
    QObject::connect(&duringRead.modem->terminal(), &sim::TerminalDevice::requestReceived,
                     [&](const QByteArray& payload) {
                         if (!writtenWhenAsked && payload.startsWith("\x02\x01"))
                             writtenWhenAsked = duringRead.modem->writer().bytesWritten();
                     });
    sim::ModemOptions dialling = QuickModem();
    dialling.connectDelayMs = 30000;
    RemoteRun duringDial(clock, dialling);

    duringRead.start(duringRead.configRead());
    duringDial.start(duringDial.configRead());
    Serve({&duringRead, &duringDial}, [&](RemoteRun& run) {
        const bool interruptRead = &run == &duringRead && writtenWhenAsked
                                   && run.modem->writer().bytesWritten() > *writtenWhenAsked;
        const bool interruptDial = &run == &duringDial && run.modem->mode() == sim::ModemSimulator::Mode::Dialling;
        if ((interruptRead || interruptDial) && !run.process->property("signalled").toBool()) {
            run.process->setProperty("signalled", true);
            ::kill(pid_t(run.process->processId()), SIGINT);
        }
    });

    for (RemoteRun* run : {&duringRead, &duringDial}) {
        SCOPED_TRACE(run == &duringRead ? "during the read" : "while dialling");
        ASSERT_EQ(run->process->exitStatus(), QProcess::NormalExit) << run->err.toStdString();
        EXPECT_EQ(run->process->exitCode(), 130) << run->err.toStdString();
        EXPECT_TRUE(run->err.contains(QStringLiteral("config read: прервано (SIGINT)"))) << run->err.toStdString();
        EXPECT_EQ(Snapshot(run->dir->path()), (Files{{"t.cfg", "old"}}));
        EXPECT_FALSE(run->modem->callUp());
    }
    EXPECT_TRUE(duringRead.hungUp()) << duringRead.modem->commandLog().join(u'|').toStdString();
    EXPECT_EQ(duringDial.modem->commandLog().last(), QStringLiteral("ATH"));
    EXPECT_FALSE(duringDial.modem->commandLog().contains(QStringLiteral("+++")));
}

// What the call options refuse is refused before the modem hears a byte.
TEST(CliRemote, BadCallOptionsAreUsageErrorsBeforeDialling)
{
    sim::Scheduler clock;
    RemoteRun run(clock, QuickModem());
    const QString modem = run.modem->slavePath();
    const std::vector<std::pair<QStringList, const char*>> cases = {
        {{"identify", "--modem", modem, "--dial", "+7916abc4567"}, "--dial +7916abc4567"},
        {{"identify", "--modem", modem, "--dial", "+7916123456789"}, "--dial +7916123456789"},
        {{"identify", "--modem", modem, "--dial", "7+9161234567"}, "--dial 7+9161234567"},
        {{"identify", "--modem", modem}, "--modem M needs --dial NUMBER"},
        {{"identify", "--dial", "+79161234567", "--port", modem}, "--dial needs --modem M"},
        {{"config", "read", "--modem", modem, "--port", modem, "--dial", "+7", "-o", "x.cfg"},
         "takes the place of --port"},
        {{"telemetry", "--modem", modem, "--dial", "+7", "--attempts", "0"}, "--attempts 0"},
        {{"can", "scan", "--modem", modem, "--dial", "+7", "--modem-baud", "1234"}, "--modem-baud 1234"},
        {{"ports", "--modem", modem, "--dial", "+7"}, "--modem is not taken here"},
    };
    for (const auto& [args, problem] : cases) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        run.start(args);
        Serve({&run});
        EXPECT_EQ(run.process->exitCode(), 2) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(problem))) << run.err.toStdString();
        run.err.clear();
    }
    EXPECT_TRUE(run.modem->commandLog().isEmpty()) << run.modem->commandLog().join(u'|').toStdString();
}

} // namespace
} // namespace orbel
