#include "common/FaultMatrix.h"
#include "common/FolderSnapshot.h"
#include "common/ServedCli.h"
#include "config/io/ConfigImage.h"
#include "sim/Scheduler.h"
#include "sim/Simulator.h"
#include "sim/TerminalDevice.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace orbel {
namespace {

using Files = test::FolderFiles;
using test::Snapshot;

QByteArray ValidImage()
{
    config::ConfigImage image{};
    for (std::size_t i = 40; i < 4094; i += 5)
        image[i] = std::uint8_t(i * 3);
    config::WriteConfigHeader(image);
    config::SealConfigImage(image);
    return QByteArray(reinterpret_cast<const char*>(image.data()), qsizetype(image.size()));
}

struct Transfer {
    const char* name;
    std::function<QStringList(const QString& port, const QString& dir)> args;
    Files before; // what the folder holds before the run; a failed run leaves it so
    // The file size the disk has room for in the "full disk" column: less
    // than the transfer's file (an image: its second).
    qint64 room = 1000;
    // A kept part holds whole units: the event log's 512-byte records.
    qsizetype unit = 1;
    // Leading bytes that carry the terminal's clock, so differ from run to run.
    qsizetype stamp = 0;
};

struct Fault {
    const char* name;
    std::function<void(sim::FaultOptions&)> set;
    bool fullDisk = false; // the command runs with a file size limit of its transfer's room
};

// Expected outcome of one cell; an empty message means success (exit 0).
// `part`: the file kept beside the target (a wildcard under the folder), a
// prefix of what the run without a fault saved, in whole units.
struct Outcome {
    const char* transfer;
    const char* fault;
    const char* message;
    const char* part = nullptr;
};

// The file of `after` that matches the wildcard, or an empty name.
QString Matching(const Files& after, const char* wildcard)
{
    const QRegularExpression pattern(QRegularExpression::wildcardToRegularExpression(
        QString::fromUtf8(wildcard), QRegularExpression::UnanchoredWildcardConversion));
    for (auto it = after.begin(); it != after.end(); ++it) {
        if (pattern.match(it.key()).hasMatch())
            return it.key();
    }
    return {};
}

// Every transfer of the command line against every fault of the simulated
// terminal and a full disk: each run ends on its own (no hang), with the exit
// status and the message the fault calls for; a failed run leaves every file
// as it was and no empty one, keeps what an interrupted download received
// beside its target only (whole records), and, for a write, leaves the
// terminal's stored image as it was.
TEST(CliFaultMatrix, EveryTransferUnderEveryFault)
{
    const QByteArray image = ValidImage();
    const Files oldCfg{{"t.cfg", "old"}};
    const std::vector<Transfer> transfers = {
        {"config read",
         [](const QString& p, const QString& d) {
             return QStringList{"config", "read", "--port", p, "-o", d + "/t.cfg"};
         },
         oldCfg},
        {"config write",
         [](const QString& p, const QString& d) {
             return QStringList{"config", "write", "--port", p, d + "/w.cfg"};
         },
         {{"w.cfg", image}}},
        {"event log",
         [](const QString& p, const QString& d) {
             return QStringList{"eventlog", "download", "--port", p, "-o", d + "/log.bbx"};
         },
         {{"log.bbx", "old"}},
         2000,
         512},
        {"images",
         [](const QString& p, const QString& d) {
             return QStringList{"eventlog", "download", "--port", p, "--images", "-o", d + "/img"};
         },
         {{"img/Image_00002.jpg", "old"}},
         2000},
        {"error log",
         [](const QString& p, const QString& d) {
             return QStringList{"errorlog", "--port", p, "-o", d + "/e.txt"};
         },
         {{"e.txt", "old"}},
         100},
        {"ephemerides",
         [](const QString& p, const QString& d) {
             return QStringList{"files", "download", "--port", p, "--kind", "ephemeris", "-o", d + "/files"};
         },
         {}, 1000, 1, 4},
        {"fuel limits",
         [](const QString& p, const QString& d) {
             return QStringList{"fuel", "download", "--port", p, "-o", d + "/f.db"};
         },
         {{"f.db", "old"}}},
    };
    // The identity reply takes 97 bytes; the faults that cut the line do it
    // 30 bytes into the transfer's first reply, or after about two chunks.
    const std::vector<Fault> faults = {
        {"none", [](sim::FaultOptions&) {}},
        {"noise", [](sim::FaultOptions& f) { f.noiseBytes = 7; }},
        {"bad CRC every 3", [](sim::FaultOptions& f) { f.corruptCrcEvery = 3; }},
        {"duplicated chunk", [](sim::FaultOptions& f) { f.duplicateChunk = 2; }},
        {"silence mid-transfer", [](sim::FaultOptions& f) { f.silenceAfterBytes = 97 + 30; }},
        {"refusal",
         [](sim::FaultOptions& f) {
             f.refuseWriteChunk = 2;
             f.refuseResult = 7;
         }},
        {"unplug mid-transfer", [](sim::FaultOptions& f) { f.unplugAfterBytes = 97 + 30; }},
        // An interrupted download: about two 1000-byte chunks get through.
        {"silence after two chunks", [](sim::FaultOptions& f) { f.silenceAfterBytes = 97 + 2030; }},
        {"full disk", [](sim::FaultOptions&) {}, true},
    };
    const char* readLost = "Ошибка при получении файла конфигурации!";
    const char* writeLost = "Ошибка при записи файла конфигурации!";
    const char* chunkLost = "Потерян или повторён блок данных!";
    const char* timeOut = "Превышено время ожидания входящего пакета!";
    const char* packetLost = "Потерян блок данных (пакет с ошибкой на линии связи)";
    const std::vector<Outcome> failures = {
        {"config read", "bad CRC every 3", readLost},
        {"config read", "duplicated chunk", "ошибка размера файла"},
        {"config read", "silence mid-transfer", readLost},
        {"config read", "unplug mid-transfer", readLost},
        {"config read", "silence after two chunks", readLost},
        {"config read", "full disk", "t.cfg: File too large"},
        {"config write", "bad CRC every 3", writeLost},
        {"config write", "silence mid-transfer", writeLost},
        {"config write", "refusal", "устройство отклонило запрос (код 7)"},
        {"config write", "unplug mid-transfer", writeLost},
        {"event log", "bad CRC every 3", chunkLost, "log.bbx.part"},
        {"event log", "duplicated chunk", chunkLost, "log.bbx.part"},
        {"event log", "silence mid-transfer", timeOut},
        {"event log", "unplug mid-transfer", timeOut},
        {"event log", "silence after two chunks", timeOut, "log.bbx.part"},
        {"event log", "full disk", "log.bbx: File too large", "log.bbx.part"},
        {"images", "bad CRC every 3", chunkLost, "img/Image_00001.jpg.part"},
        {"images", "duplicated chunk", chunkLost},
        {"images", "silence mid-transfer", timeOut},
        {"images", "unplug mid-transfer", timeOut},
        {"images", "silence after two chunks", timeOut},
        {"images", "full disk", "Image_00002.jpg: File too large", "img/Image_00002.jpg.part"},
        {"error log", "silence mid-transfer", "Ошибка при получении файла \"журнал ошибок\"!"},
        {"error log", "unplug mid-transfer", "Ошибка при получении файла \"журнал ошибок\"!"},
        {"error log", "full disk", "LogError.txt: File too large"},
        {"ephemerides", "bad CRC every 3", packetLost, "files/*/*.ef.part"},
        {"ephemerides", "silence mid-transfer", "Ошибка при получении файла эфемерид!"},
        {"ephemerides", "unplug mid-transfer", "Ошибка при получении файла эфемерид!"},
        {"ephemerides", "silence after two chunks", "Ошибка при получении файла эфемерид!", "files/*/*.ef.part"},
        {"ephemerides", "full disk", ".ef: File too large", "files/*/*.ef.part"},
        {"fuel limits", "bad CRC every 3", packetLost, "f.db.part"},
        {"fuel limits", "silence mid-transfer", "Ошибка при получении файла лимитов топлива!"},
        {"fuel limits", "unplug mid-transfer", "Ошибка при получении файла лимитов топлива!"},
        {"fuel limits", "silence after two chunks", "Ошибка при получении файла лимитов топлива!", "f.db.part"},
        {"fuel limits", "full disk", "f.db: File too large", "f.db.part"},
    };
    const auto expected = [&](const Transfer& t, const Fault& f) -> Outcome {
        for (const Outcome& o : failures) {
            if (QLatin1String(o.transfer) == QLatin1String(t.name) && QLatin1String(o.fault) == QLatin1String(f.name))
                return o;
        }
        return {t.name, f.name, ""};
    };

    test::FaultMatrix matrix(transfers.size(), faults.size());
    // Each cell gets 40 s before it counts as hung.
    std::vector<test::MatrixCell>& cells = matrix.run(
        [&](test::MatrixCell& cell) {
            const Transfer& t = transfers[cell.row];
            const Fault& f = faults[cell.column];
            test::CellRun run;
            run.options.records = 20;
            run.options.startTime = 1796947200;
            run.options.restartSilenceMs = 1500;
            f.set(run.options.faults);
            for (auto it = t.before.begin(); it != t.before.end(); ++it) {
                QDir(cell.dir.path()).mkpath(QFileInfo(it.key()).path());
                QFile file(cell.dir.filePath(it.key()));
                EXPECT_TRUE(file.open(QIODevice::WriteOnly));
                file.write(it.value());
            }
            run.args = [&t, &cell](const QString& port) { return t.args(port, cell.dir.path()); };
            if (f.fullDisk)
                run.fileSizeLimit = t.room;
            return run;
        },
        14, 40000);

    Files baseline[16];
    for (test::MatrixCell& cell : cells) {
        const Transfer& transfer = transfers[cell.row];
        const Fault& fault = faults[cell.column];
        const Outcome outcome = expected(transfer, fault);
        const QString expectedMessage = QString::fromUtf8(outcome.message);
        SCOPED_TRACE(std::string(transfer.name) + " / " + fault.name);
        const QString err = QString::fromUtf8(cell.process.readAllStandardError());
        ASSERT_EQ(cell.process.exitStatus(), QProcess::NormalExit) << "hung or crashed; stderr: " << err.toStdString();
        EXPECT_EQ(cell.process.exitCode(), expectedMessage.isEmpty() ? 0 : 1) << err.toStdString();
        if (!expectedMessage.isEmpty()) {
            EXPECT_TRUE(err.contains(expectedMessage)) << err.toStdString();
        }

        Files after = Snapshot(cell.dir.path());
        const std::size_t row = cell.row;
        for (auto it = after.begin(); it != after.end(); ++it)
            EXPECT_FALSE(it.value().isEmpty()) << "empty file " << it.key().toStdString();
        // The kept part: only where the table says, a prefix of the file the
        // fault-free run saved, in whole units, and the only trace it leaves.
        const QString part = outcome.part ? Matching(after, outcome.part) : QString();
        EXPECT_EQ(part.isEmpty(), outcome.part == nullptr) << "kept part " << part.toStdString();
        EXPECT_TRUE(Matching(after, "*.part") == part) << Matching(after, "*.part").toStdString();
        if (!part.isEmpty()) {
            const QByteArray kept = after.take(part);
            const QByteArray whole = baseline[row].value(Matching(baseline[row], QByteArray(outcome.part).chopped(5)));
            const qsizetype stamp = transfer.stamp;
            EXPECT_TRUE(whole.mid(stamp).startsWith(kept.mid(stamp)) && kept.size() < whole.size())
                << kept.size() << " of " << whole.size();
            EXPECT_EQ(kept.size() % transfer.unit, 0) << kept.size();
            // An event log's part keeps the interval it was asked for beside it, to continue from,
            // and the bytes of the next record that had arrived (a prefix of the rest of the file).
            if (part.endsWith(QLatin1String(".bbx.part"))) {
                const QJsonObject beside = QJsonDocument::fromJson(after.take(part + ".json")).object();
                EXPECT_EQ(beside.value("from"), QJsonValue(0));
                EXPECT_EQ(beside.value("to"), QJsonValue(0));
                const QByteArray tail = QByteArray::fromBase64(beside.value("tail").toString().toLatin1());
                EXPECT_TRUE(whole.mid(kept.size()).startsWith(tail) && tail.size() < transfer.unit) << tail.size();
            }
        }

        const bool write = QLatin1String(transfer.name) == QLatin1String("config write");
        if (!expectedMessage.isEmpty() && QLatin1String(transfer.name) == QLatin1String("images")) {
            // Images that arrived whole before the fault stay saved, each
            // as the fault-free run saved it; nothing else changes.
            for (auto it = after.begin(); it != after.end(); ++it) {
                const bool kept = transfer.before.contains(it.key()) && it.value() == transfer.before.value(it.key());
                EXPECT_TRUE(kept || it.value() == baseline[row].value(it.key())) << it.key().toStdString();
            }
            for (auto it = transfer.before.begin(); it != transfer.before.end(); ++it)
                EXPECT_TRUE(after.contains(it.key())) << it.key().toStdString();
            continue;
        }
        if (!expectedMessage.isEmpty()) {
            EXPECT_EQ(after, transfer.before);
            EXPECT_EQ(cell.sim->device().configImage(), cell.storedBefore);
            continue;
        }
        if (write) {
            EXPECT_EQ(cell.sim->device().configImage(), image);
            continue;
        }
        // A run that succeeds replaces the old file with the same files as the
        // run without a fault.
        if (QLatin1String(fault.name) == QLatin1String("none")) {
            baseline[row] = after;
            EXPECT_NE(after, transfer.before);
            EXPECT_FALSE(after.isEmpty());
            if (QLatin1String(transfer.name) == QLatin1String("config read")) {
                EXPECT_EQ(after.value("t.cfg"), cell.sim->device().configImage());
            }
        } else if (QLatin1String(transfer.name) == QLatin1String("event log")
                   || QLatin1String(transfer.name) == QLatin1String("images")
                   || QLatin1String(transfer.name) == QLatin1String("config read")) {
            EXPECT_EQ(after, baseline[row]);
        } else {
            EXPECT_EQ(after.keys().size(), baseline[row].keys().size());
        }
    }
}

// The polling commands against terminals that repeat, garble or withhold
// their replies: --count N prints exactly N objects, or the command fails
// after the silence limit with its message.
TEST(CliFaultMatrix, PollingCommandsPrintExactlyTheirCount)
{
    struct Case {
        const char* name;
        QStringList args;
        std::function<void(sim::FaultOptions&)> fault;
        int exitCode;
        int lines;
        const char* message;
    };
    const Case cases[] = {
        {"telemetry, noise", {"telemetry", "--count", "3"}, [](sim::FaultOptions& f) { f.noiseBytes = 7; }, 0, 3, ""},
        {"telemetry, duplicated replies",
         {"telemetry", "--count", "3"},
         [](sim::FaultOptions& f) { f.duplicateReplies = true; },
         0,
         3,
         ""},
        {"telemetry, live state never answered",
         {"telemetry", "--count", "1"},
         [](sim::FaultOptions& f) { f.unansweredQuery = 0x84; },
         1,
         0,
         "устройство отключено"},
        {"converter, noise",
         {"can", "converter", "--count", "2"},
         [](sim::FaultOptions& f) { f.noiseBytes = 7; },
         0,
         2,
         ""},
        {"converter, duplicated replies",
         {"can", "converter", "--count", "1"},
         [](sim::FaultOptions& f) { f.duplicateReplies = true; },
         0,
         1,
         ""},
        {"converter never answered",
         {"can", "converter", "--count", "1"},
         [](sim::FaultOptions& f) { f.unansweredQuery = 0x92; },
         1,
         0,
         "Нет ответа на запрос конвертера CAN"},
    };
    sim::Scheduler clock;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::TerminalOptions options;
        c.fault(options.faults);
        sim::Simulator simulator(options, clock);
        const test::ServedCliRun run = test::RunServedCli(c.args + QStringList{"--port", simulator.slavePath()});
        ASSERT_EQ(run.exitStatus, QProcess::NormalExit);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        EXPECT_EQ(run.lines().size(), c.lines) << run.out.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
    }
}

} // namespace
} // namespace orbel
