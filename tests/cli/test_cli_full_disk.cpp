/*
 * Runs each file-writing command of the tool in a child process whose file-size limit is below the
 * size of its output, so a write past the limit fails with EFBIG, and expects exit 1 with the file
 * name and the reason. Each Writer gives one command line, the files the folder holds beforehand
 * and the size allowed. After the run the folder is snapshotted, any kept download part is taken
 * out, and the rest must equal the files written beforehand. A fresh Simulator serves each writer
 * that needs a port, and RunWithRoom pumps this process's event loop until the child ends.
 */
#include "common/FolderSnapshot.h"
#include "common/ProfileBytes.h"
#include "common/WaitFor.h"
#include "sim/BlackBox.h"
#include "sim/Scheduler.h"
#include "sim/Simulator.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>

namespace orbel {
namespace {

using Files = test::FolderFiles;
using test::Snapshot;

struct Writer {
    const char* name;
    // Builds the command line from the simulator's port path and the temporary folder; writers
    // that need no port ignore it.
    std::function<QStringList(const QString& port, const QString& dir)> args;
    Files before; // the inputs and the old output; the old output stays as it was
    qint64 room; // the file size the disk has room for: less than the output
    const char* says; // the output's name and the reason
    const char* part = nullptr; // a download's kept part (a wildcard)
};

struct Ran {
    // These values stand until a run fills them in.
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QString err;
};

// The command with writes past `room` bytes failing (EFBIG, SIGXFSZ
// ignored), while this process serves the simulated terminal.
Ran RunWithRoom(const QStringList& args, qint64 room)
{
    QProcess process;
    // The modifier runs in the child before the tool starts, so the limit and the ignored signal
    // apply only to the tool, not to this test process.
    process.setChildProcessModifier([room] {
        // Soft and hard limits are both set to room, so the tool cannot raise its own limit.
        const rlimit limit{rlim_t(room), rlim_t(room)};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, SIG_IGN);
    });
    process.start(QStringLiteral(ORBELCONF_CLI), args);
    EXPECT_TRUE(process.waitForStarted());
    // The simulated terminal lives in this process, so it answers only while ServeUntil runs the
    // event loop; after 40 s the command counts as hung.
    EXPECT_TRUE(test::ServeUntil([&] { return process.state() == QProcess::NotRunning; }, 40000)) << "the command hung";
    return {process.exitCode(), process.exitStatus(), QString::fromUtf8(process.readAllStandardError())};
}

// Every writer of the command line that the transfer matrix does not run, on
// a full disk: exit 1 with the file and the reason, the old output as it was,
// no empty file, and a download's received data only as its part.
TEST(CliFullDisk, EveryWriterFailsAndKeepsTheOldFile)
{
    // Six 512-byte records, 3072 bytes, well past the 200 bytes the event-log writers are given.
    const QByteArray log = sim::BlackBox(6, 1796950000, 1796947200).select(0, 0);
    ASSERT_EQ(log.size(), 6 * 512);
    const QByteArray json = R"({"settings": {"CourseEdit": "45"}})";
    // The rooms are 1000 bytes for configurations, profiles and downloads, 200 for event-log
    // exports and 100 for the CAN scan, each below the size of that output.
    const std::vector<Writer> writers = {
        {"config defaults",
         [](const QString&, const QString& d) {
             return QStringList{"config", "defaults", "-o", d + "/d.cfg"};
         },
         {{"d.cfg", "old"}},
         1000,
         "d.cfg: File too large"},
        {"config build",
         [](const QString&, const QString& d) {
             return QStringList{"config", "build", d + "/s.json", "-o", d + "/b.cfg"};
         },
         {{"s.json", json}, {"b.cfg", "old"}},
         1000,
         "b.cfg: File too large"},
        {"eventlog csv",
         [](const QString&, const QString& d) {
             return QStringList{"eventlog", "csv", d + "/l.bbx", "-o", d + "/l.csv"};
         },
         {{"l.bbx", log}, {"l.csv", "old"}},
         200,
         "l.csv: File too large"},
        {"eventlog export --gpx",
         [](const QString&, const QString& d) {
             return QStringList{"eventlog", "export", d + "/l.bbx", "--gpx", d + "/l.gpx"};
         },
         {{"l.bbx", log}, {"l.gpx", "old"}},
         200,
         "l.gpx: File too large"},
        {"eventlog export --geojson",
         [](const QString&, const QString& d) {
             return QStringList{"eventlog", "export", d + "/l.bbx", "--geojson", d + "/l.json"};
         },
         {{"l.bbx", log}, {"l.json", "old"}},
         200,
         "l.json: File too large"},
        {"profile show --csv",
         [](const QString&, const QString& d) {
             return QStringList{"profile", "show", d + "/p.apr", "--csv", d + "/p.csv"};
         },
         {{"p.apr", test::ProfileBytes({})}, {"p.csv", "old"}},
         1000,
         "p.csv: File too large"},
        {"can scan --csv",
         [](const QString& p, const QString& d) {
             return QStringList{"can", "scan", "--port", p, "--csv", d + "/scan.csv"};
         },
         {{"scan.csv", "old"}},
         100,
         "scan.csv: File too large"},
        {"files download profiles",
         [](const QString& p, const QString& d) {
             return QStringList{"files", "download", "--port", p, "--kind", "profiles", "-o", d + "/files"};
         },
         {},
         1000,
         "1.apr: File too large",
         "files/* prof_acceler/1.apr.part"},
        {"files download raw",
         [](const QString& p, const QString& d) {
             return QStringList{"files", "download", "--port", p, "--kind", "raw", "-o", d + "/files"};
         },
         {},
         1000,
         "1.rpr: File too large",
         "files/* raw_meas/1.rpr.part"},
    };

    sim::Scheduler clock;
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.name);
        sim::TerminalOptions options;
        options.baud = 0;
        sim::Simulator simulator(options, clock);
        QTemporaryDir dir;
        // These files are written before the run, with no size limit, because the limit applies
        // only to the child.
        for (auto it = w.before.begin(); it != w.before.end(); ++it) {
            QFile file(dir.filePath(it.key()));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(it.value());
        }
        const Ran ran = RunWithRoom(w.args(simulator.slavePath(), dir.path()), w.room);
        // A crash here would mean the size signal killed the tool instead of the write failing.
        ASSERT_EQ(ran.status, QProcess::NormalExit) << ran.err.toStdString();
        EXPECT_EQ(ran.exitCode, 1) << ran.err.toStdString();
        EXPECT_TRUE(ran.err.contains(QString::fromUtf8(w.says))) << ran.err.toStdString();

        Files after = Snapshot(dir.path());
        // A file created but never written, such as a truncated old output, would show up here as
        // empty.
        for (auto it = after.begin(); it != after.end(); ++it)
            EXPECT_FALSE(it.value().isEmpty()) << it.key().toStdString();
        if (w.part) {
            const QRegularExpression pattern(
                QRegularExpression::wildcardToRegularExpression(QString::fromUtf8(w.part)));
            QStringList kept;
            for (auto it = after.begin(); it != after.end(); ++it) {
                if (pattern.match(it.key()).hasMatch())
                    kept << it.key();
            }
            // Exactly one part may be kept, and it must hold exactly room bytes, all the limit
            // allowed.
            ASSERT_EQ(kept.size(), 1) << after.keys().join(' ').toStdString();
            // take removes the part, so the final comparison sees only the files that were there
            // beforehand.
            EXPECT_EQ(after.take(kept[0]).size(), w.room);
        }
        // Old outputs must be byte-equal to what they were, and no other file may have appeared;
        // for downloads nothing but the part.
        EXPECT_EQ(after, w.before);
    }
}

} // namespace
} // namespace orbel
