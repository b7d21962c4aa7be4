/*
 * Tests the service, balance, key, textlog and "ports --probe" commands of the CLI against a
 * simulated terminal. The main test crosses every request with every terminal fault through
 * FaultMatrix, giving each cell a 60-second limit, and reads each cell's expected exit code and
 * stdout and stderr text from an outcome table that falls back to the fault-free row. Further
 * tests cover the confirmation question before a service command, a text log stopped by SIGINT, a
 * save refused by a size limit on the child process, and argument errors that exit with 2.
 */
#include "common/FaultMatrix.h"
#include "common/FileSizeLimit.h"
#include "common/ServedCli.h"
#include "common/WaitFor.h"
#include "sim/Scheduler.h"
#include "sim/Simulator.h"
#include "sim/TerminalDevice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <csignal>

namespace orbel {
namespace {

// The request both textlog tests expect to see last, once the stream has been stopped.
const QByteArray kLogStop = QByteArray::fromHex("0191000000");

struct Request {
    const char* name;
    std::function<QStringList(const QString& port, const QString& dir)> args;
};

struct Fault {
    const char* name;
    std::function<void(sim::TerminalOptions&)> set;
};

// One cell's expected outcome: the exit status, a text stdout holds and a
// text stderr holds. Cells not listed succeed as the fault-free run does.
struct Outcome {
    const char* request;
    const char* fault;
    int exitCode;
    const char* out;
    const char* err;
};

// Decodes bytes as windows-1251; the tests decode saved log files this way before comparing them
// with stdout, which is read as UTF-8.
QString Cp1251(const QByteArray& bytes)
{
    QStringDecoder decode("windows-1251");
    return decode(bytes);
}

// The service commands, the balance, the key identifier, the text log and the
// port search against every fault of the simulated terminal: each run ends
// on its own (no hang), with the exit status, the printed result and the
// message the fault calls for.
TEST(CliTerminalRequests, EveryRequestUnderEveryFault)
{
    const std::vector<Request> requests = {
        {"clear-basket",
         [](const QString& p, const QString&) {
             return QStringList{"service", "--port", p, "clear-basket", "--yes"};
         }},
        {"format-flash",
         [](const QString& p, const QString&) {
             return QStringList{"service", "--port", p, "format-flash", "--yes"};
         }},
        {"restart-gnss",
         [](const QString& p, const QString&) {
             return QStringList{"service", "--port", p, "restart-gnss", "--yes"};
         }},
        {"restart",
         [](const QString& p, const QString&) {
             return QStringList{"service", "--port", p, "restart", "--yes"};
         }},
        {"balance",
         [](const QString& p, const QString&) {
             return QStringList{"balance", "--port", p};
         }},
        {"key",
         [](const QString& p, const QString&) {
             return QStringList{"key", "--port", p};
         }},
        {"textlog",
         [](const QString& p, const QString& d) {
             return QStringList{"textlog", "--port", p, "--seconds", "6", "-o", d + "/log.txt"};
         }},
        {"probe",
         [](const QString& p, const QString&) {
             return QStringList{"ports", "--probe", "--port", p};
         }},
    };
    // The identity reply is 97 bytes: "silent" answers it and then nothing.
    const std::vector<Fault> faults = {
        {"none", [](sim::TerminalOptions&) {}},
        {"noise", [](sim::TerminalOptions& o) { o.faults.noiseBytes = 7; }},
        {"duplicated replies", [](sim::TerminalOptions& o) { o.faults.duplicateReplies = true; }},
        {"silent", [](sim::TerminalOptions& o) { o.faults.silenceAfterBytes = 97; }},
        {"no acknowledgement", [](sim::TerminalOptions& o) { o.faults.serviceUnacknowledged = true; }},
        {"flash format fails", [](sim::TerminalOptions& o) { o.faults.flashFormatFails = true; }},
        {"no balance", [](sim::TerminalOptions& o) { o.faults.unansweredQuery = 0x87; }},
        {"no key", [](sim::TerminalOptions& o) { o.faults.unansweredQuery = 0x86; }},
        {"no log text", [](sim::TerminalOptions& o) { o.faults.unansweredQuery = 0x91; }},
        {"another device after restart",
         [](sim::TerminalOptions& o) { o.faults.imeiAfterRestart = QStringLiteral("869999999999999"); }},
    };
    // Shared messages for the lost-connection and the unacknowledged-command rows.
    const char* lost = "устройство отключено";
    const char* noAck = "Устройство не подтвердило команду";
    // out and err are substring checks, so an empty field places no demand on that stream.
    const std::vector<Outcome> outcomes = {
        {"clear-basket", "none", 0, "Корзина сервера №1 очищена!", ""},
        {"format-flash", "none", 0, "Flash отформатирована!", ""},
        {"restart-gnss", "none", 0, "", ""},
        {"restart", "none", 0, "устройство подключено", ""},
        {"balance", "none", 0, "Баланс: 123,45 р.", ""},
        {"key", "none", 0, "0100001A2B3C4D01", ""},
        {"textlog", "none", 0, "GNSS: fix 3D", "Получено: "},
        {"probe", "none", 0, "861234567890123", ""},
        {"clear-basket", "silent", 1, "", lost},
        {"format-flash", "silent", 1, "", lost},
        {"restart-gnss", "silent", 1, "", lost},
        {"restart", "silent", 1, "", "устройство не ответило после перезагрузки"},
        {"balance", "silent", 1, "", lost},
        {"key", "silent", 1, "", lost},
        {"textlog", "silent", 1, "", lost},
        {"clear-basket", "no acknowledgement", 1, "", noAck},
        {"format-flash", "no acknowledgement", 1, "", noAck},
        {"restart-gnss", "no acknowledgement", 1, "", noAck},
        {"format-flash", "flash format fails", 1, "", "Ошибка форматирования"},
        {"balance", "no balance", 1, "", "Устройство не сообщило баланс счета"},
        {"key", "no key", 1, "", "Устройство не сообщило ID ключа"},
        {"textlog", "no log text", 0, "", "Получено: 0 B"},
        {"restart", "another device after restart", 1, "", "ответило другое устройство"},
    };
    // The exact request and fault pair wins; otherwise the request's "none" row applies. For
    // example, balance under "no key" expects exit 0 and the balance line. probe under "silent"
    // has no row, so it too expects exit 0 and its IMEI. A request with neither row gets exit code
    // -1, which no run can match.
    const auto expected = [&](const Request& r, const Fault& f) {
        for (const char* fault : {f.name, "none"}) {
            for (const Outcome& o : outcomes) {
                if (QLatin1String(o.request) == QLatin1String(r.name) && QLatin1String(o.fault) == QLatin1String(fault))
                    return o;
            }
        }
        return Outcome{r.name, f.name, -1, "", ""};
    };

    // One row per request and one column per fault; cell.row and cell.column index the two
    // vectors.
    test::FaultMatrix matrix(requests.size(), faults.size());
    // Each cell gets 60 s before it counts as hung.
    std::vector<test::MatrixCell>& cells = matrix.run(
        [&](test::MatrixCell& cell) {
            const Request& r = requests[cell.row];
            test::CellRun run;
            // Set before the fault's setter runs, so the setter is always applied last.
            run.options.restartSilenceMs = 1500;
            faults[cell.column].set(run.options);
            // Binds the cell's own folder, so textlog's -o file is separate for each cell.
            run.args = [&r, &cell](const QString& port) { return r.args(port, cell.dir.path()); };
            return run;
        },
        16, 60000);

    for (test::MatrixCell& cell : cells) {
        const Request& request = requests[cell.row];
        const Fault& fault = faults[cell.column];
        const Outcome outcome = expected(request, fault);
        SCOPED_TRACE(std::string(request.name) + " / " + fault.name);
        const QString out = QString::fromUtf8(cell.process.readAllStandardOutput());
        const QString err = QString::fromUtf8(cell.process.readAllStandardError());
        // A cell stopped at the time limit or by a crash ends here, before its output is checked.
        ASSERT_EQ(cell.process.exitStatus(), QProcess::NormalExit) << "hung or crashed; stderr: " << err.toStdString();
        EXPECT_EQ(cell.process.exitCode(), outcome.exitCode) << err.toStdString();
        EXPECT_TRUE(out.contains(QString::fromUtf8(outcome.out))) << out.toStdString();
        EXPECT_TRUE(err.contains(QString::fromUtf8(outcome.err))) << err.toStdString();
        // A failed request prints no result.
        if (outcome.exitCode != 0 && QLatin1String(request.name) != QLatin1String("textlog")) {
            EXPECT_TRUE(out.isEmpty()) << out.toStdString();
        }

        const QLatin1String name(request.name);
        if (name == QLatin1String("textlog")) {
            // The stream is stopped, and the file holds the lines printed.
            if (QLatin1String(fault.name) != QLatin1String("silent")) {
                // Under "silent" the run ends with the connection lost, so there is no demand that
                // the stream was stopped.
                EXPECT_TRUE(test::WaitFor([&] { return cell.requests.last() == kLogStop; }));
            }
            QFile saved(cell.dir.filePath(QStringLiteral("log.txt")));
            ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
            // The saved file must be exactly the printed text, with each line ending in CRLF.
            EXPECT_EQ(Cp1251(saved.readAll()), QString(out).replace(u'\n', QStringLiteral("\r\n")));
        } else if (name == QLatin1String("probe") && outcome.exitCode == 0) {
            // The probe prints a JSON array; with one simulated port it must hold one object
            // naming that port, the IMEI and the model.
            const QJsonArray found = QJsonDocument::fromJson(out.toUtf8()).array();
            ASSERT_EQ(found.size(), 1) << out.toStdString();
            EXPECT_EQ(found[0].toObject(),
                      (QJsonObject{{"port", cell.sim->slavePath()}, {"imei", "861234567890123"}, {"model", "2611"}}));
        }
    }
}

// The question is the menu item's: answered no, nothing goes out; answered
// yes, the item's bit.
TEST(CliTerminalRequests, ServiceCommandAsksFirst)
{
    struct Case {
        const char* command;
        const char* answer;
        const char* question;
        QByteArray sent; // empty: no service command at all
        int exitCode;
    };
    // An empty answer, with stdin simply closed, ends like the refusal: exit 1 and nothing sent.
    // "y" is accepted like the first yes answer.
    const Case cases[] = {
        {"format-sd", "нет\n", "Форматировать SD Card?", {}, 1},
        {"format-sd", "да\n", "Форматировать SD Card?", QByteArray::fromHex("040040"), 0},
        {"clear-log", "", "Очистить журнал событий?", {}, 1},
        {"clear-log", "y\n", "Очистить журнал событий?", QByteArray::fromHex("040008"), 0},
    };
    sim::Scheduler clock;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.answer);
        sim::TerminalOptions options;
        options.baud = 0;
        sim::Simulator simulator(options, clock);
        QList<QByteArray> service;
        // Only payloads whose first byte is 0x04 are collected, and both expected commands begin
        // with that byte.
        QObject::connect(&simulator.device(), &sim::TerminalDevice::requestReceived, [&](const QByteArray& payload) {
            if (payload.startsWith('\x04'))
                service << payload;
        });
        bool answered = false;
        const test::ServedCliRun run = test::RunServedCli({"service", "--port", simulator.slavePath(), c.command}, {},
                                                          [&](QProcess& process, const QByteArray&) {
                                                              // The answer is written once, on the first callback
                                                              // while the process runs; closing stdin right after
                                                              // gives end of input after the answer, or at once
                                                              // when the answer is empty.
                                                              if (!answered && process.state() == QProcess::Running) {
                                                                  answered = true;
                                                                  process.write(c.answer);
                                                                  process.closeWriteChannel();
                                                              }
                                                          });
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.question))) << run.err.toStdString();
        const QList<QByteArray> expected = c.sent.isEmpty() ? QList<QByteArray>{} : QList<QByteArray>{c.sent};
        // The command has exited: all it wrote is in the pty, and a read now
        // takes the last of it, so nothing can still be on its way.
        simulator.readPending();
        EXPECT_EQ(service, expected);
        if (c.sent.isEmpty()) {
            // A refusal must also be reported on stderr, not only through exit code 1.
            EXPECT_TRUE(run.err.contains(QStringLiteral("Команда не отправлена"))) << run.err.toStdString();
        }
    }
}

// Without --seconds the stream runs until Ctrl+C, which stops it on the
// terminal and still saves what arrived.
TEST(CliTerminalRequests, TextlogCtrlCStopsTheStreamAndSaves)
{
    sim::Scheduler clock;
    sim::TerminalOptions options;
    options.baud = 0;
    // A 100 ms interval lets three lines arrive quickly, so the signal goes out early.
    options.logIntervalMs = 100;
    sim::Simulator simulator(options, clock);
    QList<QByteArray> received;
    QObject::connect(&simulator.device(), &sim::TerminalDevice::requestReceived,
                     [&](const QByteArray& payload) { received << payload; });
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.txt"));
    bool sent = false;
    const test::ServedCliRun run = test::RunServedCli({"textlog", "--port", simulator.slavePath(), "-o", path}, {},
                                                      [&](QProcess& process, const QByteArray& out) {
                                                          // SIGINT is sent only after at least three complete
                                                          // lines, so the saved file has content to compare.
                                                          if (!sent && out.count('\n') >= 3) {
                                                              sent = true;
                                                              ::kill(pid_t(process.processId()), SIGINT);
                                                          }
                                                      });
    ASSERT_TRUE(sent);
    EXPECT_EQ(run.exitStatus, QProcess::NormalExit);
    EXPECT_EQ(run.exitCode, 130) << run.err.toStdString();
    // The request that started the stream must have been received before the stop.
    EXPECT_TRUE(received.contains(QByteArray::fromHex("0191020500")));
    // WaitFor gives the simulator time to take in any bytes still in transit before the last
    // request is compared.
    EXPECT_TRUE(test::WaitFor([&] { return received.last() == kLogStop; }));
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QString text = Cp1251(saved.readAll());
    // The save after SIGINT must hold exactly what was printed, with CRLF line ends.
    EXPECT_EQ(text, QString::fromUtf8(run.out).replace(u'\n', QStringLiteral("\r\n")));
    EXPECT_GE(text.count(QStringLiteral("\r\n")), 3);
}

// A disk with room for 200 bytes (the port's lock file fits, two seconds of
// log do not): the save fails with the file and the reason, and the old file
// stays as it was.
TEST(CliTerminalRequests, TextlogOnAFullDiskKeepsTheOldFile)
{
    sim::Scheduler clock;
    sim::TerminalOptions options;
    options.baud = 0;
    options.logIntervalMs = 100;
    sim::Simulator simulator(options, clock);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.txt"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();

    QProcess process;
    // Caps the size of files the child may write at 200 bytes, as the comment above describes.
    test::LimitChildFileSize(process, 200);
    process.start(QStringLiteral(ORBELCONF_CLI),
                  {"textlog", "--port", simulator.slavePath(), "--seconds", "2", "-o", path});
    ASSERT_TRUE(process.waitForStarted());
    // Allows up to 30 s for the two-second stream and the failing save to finish.
    ASSERT_TRUE(test::WaitFor([&] { return process.state() == QProcess::NotRunning; }, 30000));
    const QString err = QString::fromUtf8(process.readAllStandardError());
    EXPECT_EQ(process.exitCode(), 1) << err.toStdString();
    EXPECT_TRUE(
        err.contains(QStringLiteral("Не удалось сохранить лог в файл ") + path + QStringLiteral(": File too large")))
        << err.toStdString();
    // What was printed was printed whole; the file was not touched.
    EXPECT_GE(process.readAllStandardOutput().count('\n'), 3);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old"));
    // Only log.txt remains, so no temporary file from the failed save was left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("log.txt")});
}

TEST(CliTerminalRequests, UsageErrors)
{
    struct Case {
        QStringList args;
        const char* message;
    };
    const Case cases[] = {
        {{"service", "--port", "/dev/null"}, "1 input file(s) expected"},
        {{"service", "--port", "/dev/null", "reboot"}, "unknown service command reboot"},
        {{"service", "restart"}, "--port is required"},
        {{"balance"}, "--port is required"},
        {{"key", "--port", "/dev/null", "extra"}, "unexpected argument extra"},
        {{"textlog", "--port", "/dev/null", "--seconds", "0"}, "--seconds 0: a positive number expected"},
        {{"textlog", "--port", "/dev/null", "-o"}, "-o needs a value"},
        {{"ports", "--probe", "extra"}, "unexpected argument extra"},
    };
    // Each case must exit with 2, say why on stderr, and print nothing on stdout.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const test::ServedCliRun run = test::RunServedCli(c.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
}

} // namespace
} // namespace orbel
