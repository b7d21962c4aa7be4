/*
 * Runs the command-line tool against a simulated terminal to check two things: each configuration
 * read is also stored under the data home passed to the run, and the history command lists those
 * stored reads. The first test reads twice with different course bytes. It then queries one
 * terminal and the list of all terminals. The second test puts a plain file where the data home
 * should be, so storing the read fails.
 */
#include "common/ServedCli.h"
#include "config/io/ConfigImage.h"
#include "sim/Scheduler.h"
#include "sim/Simulator.h"
#include "sim/TerminalDevice.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orbel {
namespace {

using CliRun = test::ServedCliRun;

// Every call in a test passes the same data home, so reads and later history queries share one
// store.
CliRun RunCli(const QStringList& args, const QString& dataHome) { return test::RunServedCli(args, dataHome); }

// Builds an otherwise zeroed image with the header written first, the course at byte 50, and the
// seal applied last so it covers that byte. The values 45 and 90 give the two images that the
// history diff compares.
QByteArray ImageWithCourse(int course)
{
    config::ConfigImage image{};
    config::WriteConfigHeader(image);
    image[50] = std::uint8_t(course);
    config::SealConfigImage(image);
    return QByteArray(reinterpret_cast<const char*>(image.data()), qsizetype(image.size()));
}

TEST(CliConfigHistory, EveryReadIsKeptAndListedWithItsChanges)
{
    QTemporaryDir dir;
    const QString data = dir.filePath("data");
    sim::Scheduler clock;
    sim::TerminalOptions options;
    options.baud = 0;
    sim::Simulator simulator(options, clock);
    const QStringList read{"config", "read", "--port", simulator.slavePath(), "-o", dir.filePath("c.cfg")};

    simulator.device().setConfigImage(ImageWithCourse(45));
    ASSERT_EQ(RunCli(read, data).exitCode, 0);
    simulator.device().setConfigImage(ImageWithCourse(90));
    const CliRun second = RunCli(read, data);
    ASSERT_EQ(second.exitCode, 0) << second.err.toStdString();

    // History is asked for by terminal number. Rows come oldest first, so the first row has null
    // changes and the second lists the course edit.
    const CliRun history = RunCli({"config", "history", "861234567890123"}, data);
    ASSERT_EQ(history.exitCode, 0) << history.err.toStdString();
    const QJsonArray rows = QJsonDocument::fromJson(history.out).array();
    ASSERT_EQ(rows.size(), 2) << history.out.toStdString();
    EXPECT_TRUE(rows[0].toObject().value("changes").isNull());
    EXPECT_EQ(rows[1].toObject().value("changes").toArray(), QJsonArray{"CourseEdit: \"45\" -> \"90\""});
    EXPECT_EQ(rows[1].toObject().value("model").toString(), "2611");
    const QString path = rows[1].toObject().value("path").toString();
    EXPECT_TRUE(path.startsWith(data + "/orbelconf/history/861234567890123/")) << path.toStdString();
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), ImageWithCourse(90));
    EXPECT_LE(QDateTime::fromString(rows[0].toObject().value("time").toString(), Qt::ISODateWithMs),
              QDateTime::fromString(rows[1].toObject().value("time").toString(), Qt::ISODateWithMs));

    const QJsonArray terminals = QJsonDocument::fromJson(RunCli({"config", "history"}, data).out).array();
    ASSERT_EQ(terminals.size(), 1);
    EXPECT_EQ(terminals[0].toObject().value("terminal").toString(), "861234567890123");
    EXPECT_EQ(terminals[0].toObject().value("count").toInt(), 2);

    // A name with a path step, or a second argument, is a usage error (exit 2). A well-formed
    // number with nothing stored gives exit 1.
    EXPECT_EQ(RunCli({"config", "history", "../861234567890123"}, data).exitCode, 2);
    EXPECT_EQ(RunCli({"config", "history", "a", "b"}, data).exitCode, 2);
    const CliRun none = RunCli({"config", "history", "123"}, data);
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(none.err.contains(QStringLiteral("Нет сохранённых конфигураций терминала 123")));
}

TEST(CliConfigHistory, AHistoryThatCannotBeKeptIsANoticeNotAFailedRead)
{
    QTemporaryDir dir;
    // A plain file takes the data home's path, so no history folder can be made under it, while
    // the -o file can still be written.
    QFile blocker(dir.filePath("data"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    sim::Scheduler clock;
    sim::TerminalOptions options;
    options.baud = 0;
    sim::Simulator simulator(options, clock);

    const CliRun run = RunCli({"config", "read", "--port", simulator.slavePath(), "-o", dir.filePath("c.cfg")},
                              blocker.fileName());
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("Конфигурация не сохранена в историю"))) << run.err.toStdString();
    QFile saved(dir.filePath("c.cfg"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), simulator.device().configImage());
}

} // namespace
} // namespace orbel
