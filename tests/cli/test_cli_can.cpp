/*
 * Runs the can command of the CLI against a simulated terminal. Each test builds a Simulator on a
 * Scheduler and passes its slave port path. RunCan gathers the exit code, stderr and each stdout
 * line parsed as a JSON object. The tests cover scan output in every mode, CSV saving, converter
 * reports of both converter types, setting the program number, usage errors with exit code 2, and
 * failures to reach or hear the terminal with exit code 1.
 */
#include "common/ServedCli.h"
#include "sim/Scheduler.h"
#include "sim/Simulator.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <QTemporaryDir>

#include <QFile>

#include <gtest/gtest.h>

namespace orbel {
namespace {

// objects holds one entry per stdout line; exitCode stays −1 until a run fills it.
struct CanRun {
    int exitCode = -1;
    QList<QJsonObject> objects;
    QString err;
};

// Runs "can ..." while this process serves the simulated terminal.
CanRun RunCan(const QStringList& args)
{
    const test::ServedCliRun cli = test::RunServedCli(QStringList{"can"} + args);
    CanRun run{cli.exitCode, {}, cli.err};
    // Every stdout line must be a JSON object. A line that is not still adds an empty object, so
    // the count checks see it too.
    for (const QByteArray& line : cli.lines()) {
        QJsonParseError error;
        run.objects << QJsonDocument::fromJson(line, &error).object();
        EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
    }
    return run;
}

class CliCan : public ::testing::Test {
protected:
    // A fixed start time gives the simulated terminal the same clock on every run.
    CliCan() { options.startTime = 1765584000; }
    sim::TerminalOptions options;
    sim::Scheduler clock;
};

TEST_F(CliCan, ScanPrintsMemoFramesAndTheModesDecoding)
{
    // One simulator serves all three modes one after another.
    sim::Simulator simulator(options, clock);
    struct Case {
        const char* mode;
        const char* decoded; // the key the mode adds, or none
    };
    // fms and nav-read each add one decoded key; user adds none.
    for (const Case c : {Case{"user", nullptr}, Case{"fms", "fms"}, Case{"nav-read", "navigation"}}) {
        SCOPED_TRACE(c.mode);
        const CanRun run = RunCan({"scan", "--port", simulator.slavePath(), "--mode", c.mode});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        ASSERT_EQ(run.objects.size(), 1);
        const QJsonObject& json = run.objects.first();
        const QJsonArray memo = json["memo"].toArray();
        const QJsonArray frames = json["frames"].toArray();
        ASSERT_GE(frames.size(), 10);
        // The memo holds the request line, one line per frame and the completion line, so it has
        // two more entries than frames.
        ASSERT_EQ(memo.size(), frames.size() + 2);
        EXPECT_EQ(memo.first().toString(), "Запрос...");
        EXPECT_EQ(memo.last().toString(), "Сканирование завершено");
        for (qsizetype i = 0; i < frames.size(); ++i) {
            const QJsonObject frame = frames[i].toObject();
            const QString id = frame["id"].toString();
            EXPECT_EQ(id.size(), 8);
            // The PGN text is characters 2–5 of the 8-digit id, the PF and PS bytes, so 18FEE600
            // gives FEE6.
            EXPECT_EQ(frame["pgn"].toString(), id.mid(2, 4));
            // 23 characters are eight bytes as two hex digits each, joined by seven single spaces.
            EXPECT_EQ(frame["data"].toString().size(), 23);
            EXPECT_TRUE(memo[i + 1].toString().startsWith(id + " - " + frame["data"].toString())) << i;
        }
        // The key of the other mode must be absent.
        for (const char* key : {"fms", "navigation"})
            EXPECT_EQ(json.contains(QLatin1String(key)), c.decoded && QLatin1String(key) == QLatin1String(c.decoded));
    }
    // --csv writes the frames the JSON lists, one line each.
    QTemporaryDir dir;
    const CanRun saved = RunCan({"scan", "--port", simulator.slavePath(), "--csv", dir.filePath("scan.csv")});
    ASSERT_EQ(saved.exitCode, 0) << saved.err.toStdString();
    QFile csv(dir.filePath("scan.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = csv.readAll().split('\n');
    const QJsonArray savedFrames = saved.objects.value(0)["frames"].toArray();
    ASSERT_EQ(lines.size(), savedFrames.size() + 2); // header, frames, the empty rest after the last line end
    // Lines end in CRLF, so splitting on LF leaves a \r at the end of each line.
    EXPECT_EQ(lines.first(), "time;id;data\r");
    for (qsizetype i = 0; i < savedFrames.size(); ++i) {
        const QJsonObject frame = savedFrames[i].toObject();
        EXPECT_TRUE(lines[i + 1].endsWith((';' + frame["id"].toString() + ';' + frame["data"].toString() + '\r').toLatin1())) << i;
    }
    // A path inside a missing directory fails with exit code 1, and no JSON is printed.
    const CanRun unwritable = RunCan({"scan", "--port", simulator.slavePath(), "--csv", dir.filePath("missing/scan.csv")});
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_TRUE(unwritable.err.contains("Не могу сохранить файл!")) << unwritable.err.toStdString();
    EXPECT_TRUE(unwritable.objects.isEmpty());

    const QJsonArray fms = RunCan({"scan", "--port", simulator.slavePath(), "--mode", "fms"}).objects.value(0)["fms"].toArray();
    // fms mode gives ten decoded values, each with a name, a unit and a value.
    ASSERT_EQ(fms.size(), 10);
    EXPECT_EQ(fms[0].toObject()["name"].toString(), "Общий расход топлива");
    EXPECT_EQ(fms[0].toObject()["unit"].toString(), "литров");
    EXPECT_NE(fms[7].toObject()["value"].toString(), "0");
    const QJsonObject nav = RunCan({"scan", "--port", simulator.slavePath(), "--mode", "nav-read"}).objects.value(0)["navigation"].toObject();
    EXPECT_TRUE(nav["DataTimeCanLabel"].toString().startsWith("Date: ")) << nav["DataTimeCanLabel"].toString().toStdString();
    EXPECT_TRUE(nav["SatelliteCanLabel"].toString().startsWith("Sat: "));
}

// Each converter type gets its own simulator. Only CAN-LOG reports the guard flag and axle 6.
TEST_F(CliCan, ConverterPrintsOneObjectPerReportOfBothTypes)
{
    for (const int type : {1, 2}) {
        SCOPED_TRACE(type);
        options.canConverterType = type;
        sim::Simulator simulator(options, clock);
        const CanRun run = RunCan({"converter", "--port", simulator.slavePath(), "--count", "2"});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        ASSERT_EQ(run.objects.size(), 2);
        for (const QJsonObject& json : run.objects) {
            EXPECT_EQ(json["converter"].toString(), type == 1 ? "CAN-LOG" : "CANTEC");
            // A fresh simulator reports program number 0.
            EXPECT_EQ(json["Номер выдаваемой программы CAN-LOG"].toString(), "0");
            const QJsonObject values = json["values"].toObject();
            EXPECT_TRUE(values["Общий пробег ТС"].toString().endsWith(" км"));
            EXPECT_EQ(values.contains("Флаг охраны"), type == 1);
            EXPECT_EQ(values.contains("Нагрузка на ось №6"), type == 1);
        }
    }
}

TEST_F(CliCan, ProgramNumberReachesTheTerminalAndBadNumbersAreRefused)
{
    sim::Simulator simulator(options, clock);
    // 65535, the largest 16-bit number, is accepted and comes back in the next converter report.
    const CanRun set = RunCan({"program", "--port", simulator.slavePath(), "65535"});
    ASSERT_EQ(set.exitCode, 0) << set.err.toStdString();
    const CanRun after = RunCan({"converter", "--port", simulator.slavePath(), "--count", "1"});
    ASSERT_EQ(after.objects.size(), 1);
    EXPECT_EQ(after.objects.first()["Номер выдаваемой программы CAN-LOG"].toString(), "65535");

    struct Case {
        QStringList args;
        int exitCode;
        const char* message;
    };
    // A bad number, option, mode, count or subcommand exits with 2; "-1" is read as an unknown
    // option. A port that does not exist exits with 1.
    const Case cases[] = {
        {{"program", "--port", "/dev/null", "65536"}, 2, "65536: a program number"},
        {{"program", "--port", "/dev/null", "-1"}, 2, "unknown option -1"},
        {{"program", "--port", "/dev/null", "x"}, 2, "usage:"},
        {{"program", "--port", "/dev/null"}, 2, "usage:"},
        {{"scan", "--port", "/dev/null", "--mode", "nav"}, 2, "--mode nav"},
        {{"converter", "--port", "/dev/null", "--count", "0"}, 2, "--count 0"},
        {{"bus"}, 2, "unknown can command bus"},
        {{"scan", "--port", "/dev/ttyNOTHERE7"}, 1, "Не удается подключиться к устройству!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CanRun run = RunCan(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
        // No failing case prints any JSON.
        EXPECT_TRUE(run.objects.isEmpty());
    }
}

TEST_F(CliCan, SilentTerminalFailsEveryCommand)
{
    // With silenceAfterBytes at 0 the simulated terminal never answers, so scan and converter both
    // fail with exit code 1.
    options.faults.silenceAfterBytes = 0;
    sim::Simulator silent(options, clock);
    for (const QStringList& args : {QStringList{"scan", "--port", silent.slavePath()},
                                    QStringList{"converter", "--port", silent.slavePath(), "--count", "1"}}) {
        const CanRun run = RunCan(args);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains("Устройство не отвечает!")) << run.err.toStdString();
    }
}

} // namespace
} // namespace orbel
