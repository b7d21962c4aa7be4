/*
 * Runs every terminal command of the CLI against a simulated terminal and interrupts it with
 * SIGINT, SIGTERM and SIGHUP while it waits for a reply delayed by one second. A requestReceived
 * handler on the simulated device records when the command's trigger request arrives and whether
 * its stop query follows. The RunServedCli callback then sends the signal once and records the
 * port's lock files at that moment. After each run the test checks the exit code and stderr,
 * compares folder snapshots, looks for leftover errorlog- files under TMPDIR and checks the
 * recorded locks are gone; a following identify must then succeed. TMPDIR points at a private
 * temporary folder for the whole loop and is restored at the end.
 */
#include "common/FolderSnapshot.h"
#include "common/ServedCli.h"
#include "config/io/ConfigImage.h"
#include "sim/Scheduler.h"
#include "sim/Simulator.h"
#include "sim/TerminalDevice.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <vector>

namespace orbel {
namespace {

using Files = test::FolderFiles;
using test::Snapshot;

// The lock files of the port ("/dev/pts/7": "LCK..pts_7") wherever Qt may keep them.
QSet<QString> LockFiles(const QString& port)
{
    // Strips "/dev/" and turns the remaining slashes into underscores, so "/dev/pts/7" gives
    // "LCK..pts_7"; the copy QString(port) is needed because remove and replace change the string
    // in place.
    const QString name = QStringLiteral("LCK..") + QString(port).remove(QStringLiteral("/dev/")).replace(u'/', u'_');
    QSet<QString> found;
    // QDir::tempPath() follows TMPDIR, which the test redirects, so the fourth place searched is
    // the test's own folder; a path found twice collapses in the set.
    for (const QString& dir :
         {QStringLiteral("/var/lock"), QStringLiteral("/run/lock"), QStringLiteral("/tmp"), QDir::tempPath()}) {
        // Only locks that exist at this moment are returned, so a command holding no lock yields
        // an empty set and the later check loops over nothing.
        if (QFileInfo::exists(QDir(dir).filePath(name)))
            found.insert(QDir(dir).filePath(name));
    }
    return found;
}

// Anything left under the folder whose name starts with prefix.
QStringList Left(const QString& dir, const QString& prefix)
{
    QStringList left;
    // Hidden and Subdirectories make the walk find dot-named and nested leftovers too; only the
    // file name is matched against the prefix, never the full path.
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (QFileInfo(path).fileName().startsWith(prefix))
            left << path;
    }
    return left;
}

// Writes the header into a zero-initialised image, seals it, and copies the image bytes into a
// QByteArray used as the "config write" input file.
QByteArray ValidImage()
{
    config::ConfigImage image{};
    config::WriteConfigHeader(image);
    config::SealConfigImage(image);
    return QByteArray(reinterpret_cast<const char*>(image.data()), qsizetype(image.size()));
}

// One row of the signal matrix; args builds the command line from the simulated port path and the
// per-run folder.
struct Command {
    const char* name;
    QStringList (*args)(const QString& port, const QString& dir);
    // The request after which the signal comes: the command waits for its answer.
    const char* trigger;
    // The terminal's stop query, where the protocol has one for what it sends.
    const char* stopQuery;
    // What stderr says beyond the interruption itself.
    const char* says;
};

// Every command that talks to a terminal, stopped by each signal while it
// waits for the terminal's answer: exit 130 with the interruption named, the
// stop query sent where there is one, no output or temporary file left, the
// port lock gone, and the terminal answers the next identify at once.
TEST(CliSignals, EveryTerminalCommandStopsCleanlyOnEverySignal)
{
    QTemporaryDir temp;
    const QByteArray oldTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.path().toUtf8());
    // Captureless lambdas convert to the plain function pointer args expects. Triggers are matched
    // as prefixes of the hex text of each payload, so a short one such as "03" matches the first
    // request whose payload starts with that byte.
    const std::vector<Command> commands = {
        {"identify",
         [](const QString& p, const QString&) {
             return QStringList{"identify", "--port", p};
         },
         "0181", nullptr, ""},
        {"config read",
         [](const QString& p, const QString& d) {
             return QStringList{"config", "read", "--port", p, "-o", d + "/t.cfg"};
         },
         "0201", nullptr, ""},
        {"config write",
         [](const QString& p, const QString& d) {
             return QStringList{"config", "write", "--port", p, d + "/in/w.cfg"};
         },
         "03", nullptr, ""},
        {"event log",
         [](const QString& p, const QString& d) {
             return QStringList{"eventlog", "download", "--port", p, "-o", d + "/log.bbx"};
         },
         "07", "0189000000", ""},
        {"error log",
         [](const QString& p, const QString& d) {
             return QStringList{"errorlog", "--port", p, "-o", d + "/e.txt"};
         },
         "0205", nullptr, ""},
        {"profiles",
         [](const QString& p, const QString& d) {
             return QStringList{"files", "download", "--port", p, "--kind", "profiles", "-o", d + "/files"};
         },
         "0203", "0190000000", ""},
        {"raw",
         [](const QString& p, const QString& d) {
             return QStringList{"files", "download", "--port", p, "--kind", "raw", "-o", d + "/files"};
         },
         "0202", "0190000000", ""},
        {"ephemerides",
         [](const QString& p, const QString& d) {
             return QStringList{"files", "download", "--port", p, "--kind", "ephemeris", "-o", d + "/files"};
         },
         "0206", nullptr, ""},
        {"fuel download",
         [](const QString& p, const QString& d) {
             return QStringList{"fuel", "download", "--port", p, "-o", d + "/f.db"};
         },
         "0207", nullptr, ""},
        {"fuel upload",
         [](const QString& p, const QString& d) {
             return QStringList{"fuel", "upload", "--port", p, d + "/in/up.db"};
         },
         "03", nullptr, ""},
        {"firmware",
         [](const QString& p, const QString& d) {
             return QStringList{"firmware", "upload", "--port", p, "--kind", "gnss", "--yes", d + "/in/gnss.nvp"};
         },
         "03", nullptr, "Передача файла обновления ПО модуля GNSS прервана: передано частей 1 из 3"},
        {"telemetry",
         [](const QString& p, const QString&) {
             return QStringList{"telemetry", "--port", p};
         },
         "0184", nullptr, ""},
        {"can converter",
         [](const QString& p, const QString&) {
             return QStringList{"can", "converter", "--port", p};
         },
         "0192", nullptr, ""},
        {"can scan",
         [](const QString& p, const QString&) {
             return QStringList{"can", "scan", "--port", p};
         },
         "09", nullptr, ""},
        {"service",
         [](const QString& p, const QString&) {
             return QStringList{"service", "--port", p, "clear-basket", "--yes"};
         },
         "040010", nullptr, ""},
        {"balance",
         [](const QString& p, const QString&) {
             return QStringList{"balance", "--port", p};
         },
         "0187", nullptr, ""},
        {"key",
         [](const QString& p, const QString&) {
             return QStringList{"key", "--port", p};
         },
         "0186", nullptr, ""},
        {"textlog",
         [](const QString& p, const QString&) {
             return QStringList{"textlog", "--port", p};
         },
         "0191", "0191000000", "Получено: "},
    };
    struct Signal {
        int number;
        const char* name;
    };
    const Signal kSignals[] = {{SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}};

    // One scheduler serves every simulator built in the loop.
    sim::Scheduler clock;
    for (const Command& c : commands) {
        for (const Signal& sig : kSignals) {
            SCOPED_TRACE(std::string(c.name) + " / " + sig.name);
            sim::TerminalOptions options;
            options.records = 2000;
            // Every answer comes a second late: the signal finds the command waiting.
            options.faults.answerDelayMs = 1000;
            // A fresh simulator for each command and signal pair, so no state from an interrupted
            // run carries over into the next one.
            sim::Simulator simulator(options, clock);
            QTemporaryDir dir;
            QDir(dir.path()).mkpath("in");
            // Every row writes the same three inputs, even rows that read none, so the before
            // snapshot has the same shape for every command.
            const QList<std::pair<const char*, QByteArray>> inputs = {{"in/w.cfg", ValidImage()},
                                                                      {"in/up.db", QByteArray(3000, 'u')},
                                                                      {"in/gnss.nvp", QByteArray(3000, 'g')}};
            for (const auto& [name, bytes] : inputs) {
                QFile f(dir.filePath(name));
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(bytes);
            }
            // Only data/ entries are dropped from the after snapshot, so any output or temporary
            // file the interrupted command leaves in the folder changes the key list and fails.
            const Files before = Snapshot(dir.path());

            bool triggered = false;
            bool stopped = false;
            QObject::connect(&simulator.device(), &sim::TerminalDevice::requestReceived,
                             [&](const QByteArray& payload) {
                                 // The stop check reads triggered before this payload can set it:
                                 // textlog's trigger "0191" is a prefix of its stop query
                                 // "0191000000", so the first such request only sets triggered and
                                 // never counts as the stop query.
                                 const QByteArray hex = payload.toHex();
                                 if (triggered && c.stopQuery && hex == c.stopQuery)
                                     stopped = true;
                                 triggered = triggered || hex.startsWith(c.trigger);
                             });
            bool sent = false;
            QSet<QString> locksDuring;
            // The data/ path handed over here is the one excluded from the snapshot comparison
            // below.
            const test::ServedCliRun run =
                test::RunServedCli(c.args(simulator.slavePath(), dir.path()), dir.filePath("data"),
                                   [&](QProcess& process, const QByteArray&) {
                                       // The callback can run several times; nothing is sent
                                       // before the trigger arrives, and sent keeps the signal to
                                       // a single delivery.
                                       if (!triggered || sent)
                                           return;
                                       sent = true;
                                       // Locks are taken just before the signal, while the command
                                       // still holds the port, so the checks below know which
                                       // files must vanish.
                                       locksDuring = LockFiles(simulator.slavePath());
                                       ::kill(pid_t(process.processId()), sig.number);
                                   });
            // Without the trigger the command finished without being interrupted, and every later
            // expectation would be meaningless.
            ASSERT_TRUE(sent) << run.err.toStdString();
            EXPECT_EQ(run.exitStatus, QProcess::NormalExit);
            // 130 is the exit code expected for each of the three signals, not only for SIGINT.
            EXPECT_EQ(run.exitCode, 130) << run.err.toStdString();
            EXPECT_TRUE(run.err.contains(QStringLiteral(": прервано (%1)").arg(QLatin1String(sig.name))))
                << run.err.toStdString();
            EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.says))) << run.err.toStdString();
            Files after = Snapshot(dir.path());
            after.removeIf([](const auto& file) { return file.key().startsWith(u"data/"); });
            EXPECT_EQ(after.keys(), before.keys());
            // Temporary errorlog- files would be created under the redirected TMPDIR, not under
            // the run folder, so they are searched for separately.
            EXPECT_EQ(Left(temp.path(), QStringLiteral("errorlog-")), QStringList{});
            for (const QString& lock : locksDuring)
                EXPECT_FALSE(QFileInfo::exists(lock)) << lock.toStdString();

            // A plain identify with no callback; it must succeed and print the simulator's IMEI,
            // showing that the interrupted command left the terminal able to answer.
            const test::ServedCliRun next = test::RunServedCli({"identify", "--port", simulator.slavePath()});
            EXPECT_EQ(next.exitCode, 0) << next.err.toStdString();
            EXPECT_TRUE(next.out.contains(options.imei.toUtf8()));
            // Served meanwhile: the stop query the command sent before closing its port.
            if (c.stopQuery) {
                EXPECT_TRUE(stopped);
            }
        }
    }
    // TMPDIR is restored only here, so a failed ASSERT inside the loop returns early and leaves it
    // redirected.
    if (oldTemp.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", oldTemp);
}

} // namespace
} // namespace orbel
