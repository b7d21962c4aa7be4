/*
 * Tests the `eventlog export --sqlite` command end to end by running the CLI on logs built from
 * encoded records, then reading the resulting SQLite file through Qt's SQL module. Record derives
 * every field from the record number, so each stored row can be predicted, and WriteLog puts the
 * bytes in a temporary folder. Rows flattens query results for comparison, and RunLimited starts
 * the binary under a file-size limit with an optional signal. The tests check deduplicated
 * imports, refusals that leave the folder untouched, and failed imports that leave the database as
 * it was.
 */
#include "common/FolderSnapshot.h"
#include "common/ServedCli.h"
#include "eventlog/EventRecordWriter.h"
#include "eventlog/ParameterCatalogue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace orbel {
namespace {

using CliRun = test::ServedCliRun;

// Prefixes the subcommand, so callers pass only the options and log paths.
CliRun RunExport(const QStringList& args) { return test::RunServedCli(QStringList{"eventlog", "export"} + args); }

// Fields grow with `number` so rows can be told apart; for number 3, time is 1796947200 + 3 * 60 =
// 1796947380, speed is 3 and event is 3 % 7 = 3, as the expected rows show.
QByteArray Record(std::uint32_t number, std::uint8_t mode = 3)
{
    eventlog::EventRecordValues v;
    // The expected rows show these raw coordinates stored as -37.6123456 and 55.7512345.
    v.fixed = {.number = number, .time = 1796947200u + number * 60, .longitude = -376123456, .latitude = 557512345,
               .height = 150, .course = 90, .speed = std::uint16_t(number), .event = std::uint8_t(number % 7),
               .satellites = 9, .fixStatus = 1, .navSystems = 3};
    // Id 66 in two groups: the CSV takes the first; 30 prints a text.
    v.groups[0] = {{30, mode}};
    // The first group's id 66 carries 12000 + number, so record 3 stores 12003; the later group's
    // value 1 must be dropped.
    v.groups[1] = {{66, 12000 + number}};
    v.groups[2] = {{66, 1}};
    // The expected parameter rows show this value stored as the hex digits 1122334455667788.
    v.groups[3] = {{145, 0x1122334455667788ull}};
    return eventlog::EncodeEventRecord(v);
}

// Uses EXPECT so a failed open still returns a path and lets the command report the error. The
// file is closed when `f` leaves scope, so it is complete before the CLI reads it.
QString WriteLog(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return f.fileName();
}

// Rows of a query on the database, each as its columns joined by "|".
QStringList Rows(const QString& path, const QString& sql)
{
    QStringList rows;
    {
        // A named connection keeps clear of the default one. The inner scope destroys `db` and
        // `query` before removeDatabase, which Qt requires so that the connection is not still in
        // use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(path);
        EXPECT_TRUE(db.open());
        QSqlQuery query(db);
        EXPECT_TRUE(query.exec(sql)) << query.lastError().text().toStdString();
        while (query.next()) {
            QStringList columns;
            for (int i = 0; i < query.record().count(); ++i)
                columns << query.value(i).toString();
            rows << columns.join(u'|');
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    return rows;
}

// Two logs that share records go into one database; a record is kept once,
// its parameters as the CSV prints them, however often it is imported.
TEST(CliEventlogSqlite, ImportsLogsIntoOneDatabase)
{
    QTemporaryDir dir;
    // Five records go in, but record 3 appears in both logs, hence "4 added, 1 already there" on
    // the first run.
    const QString first = WriteLog(dir, "first.bbx", Record(1) + Record(2) + Record(3, 2));
    const QString second = WriteLog(dir, "second.bbx", Record(3, 2) + Record(4));
    const QString db = dir.filePath("fleet.sqlite");

    CliRun run = RunExport({"--sqlite", db, "--imei", "861234567890123", first, second});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("добавлено записей 4, уже были в базе 1"))) << run.err.toStdString();
    // Re-importing the second log finds both of its records, 3 and 4, already stored.
    run = RunExport({"--sqlite", db, "--imei", "861234567890123", second});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("добавлено записей 0, уже были в базе 2"))) << run.err.toStdString();
    // Without the IMEI they are another terminal's, and still kept once.
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(RunExport({"--sqlite", db, second}).exitCode, 0);

    // Records with and without an IMEI are kept apart, and the two runs without an IMEI still add
    // 3 and 4 only once each, giving six rows.
    EXPECT_EQ(Rows(db, "SELECT ifnull(imei, '-'), number, time, event, latitude, longitude, height, course, satellites,"
                       " speed, fix, systems FROM records ORDER BY id"),
              (QStringList{"861234567890123|1|1796947260|1|55.7512345|-37.6123456|150|90|9|1|1|3",
                           "861234567890123|2|1796947320|2|55.7512345|-37.6123456|150|90|9|2|1|3",
                           "861234567890123|3|1796947380|3|55.7512345|-37.6123456|150|90|9|3|1|3",
                           "861234567890123|4|1796947440|4|55.7512345|-37.6123456|150|90|9|4|1|3",
                           "-|3|1796947380|3|55.7512345|-37.6123456|150|90|9|3|1|3",
                           "-|4|1796947440|4|55.7512345|-37.6123456|150|90|9|4|1|3"}));
    // Record 3 was built with mode 2, so parameter 30 holds the rendered text rather than the
    // number.
    EXPECT_EQ(Rows(db, "SELECT p.id, p.value FROM parameters p JOIN records r ON r.id = p.record"
                       " WHERE r.number = 3 AND r.imei IS NOT NULL ORDER BY p.id"),
              (QStringList{"30|" + eventlog::RenderCsv(30, 2), "66|12003", "145|1122334455667788"}));
    EXPECT_EQ(eventlog::RenderCsv(30, 2), QStringLiteral("транспортный"));
    // Six records times three distinct parameter ids, since the duplicate id 66 is kept once per
    // record.
    EXPECT_EQ(Rows(db, "SELECT count(*) FROM parameters"), QStringList{"18"});
    EXPECT_EQ(Rows(db, "SELECT identifier, name FROM parameter_names WHERE id = 66"),
              QStringList{"VoltageVcc|Напряжение питания"});
    EXPECT_EQ(Rows(db, "SELECT name FROM sqlite_master WHERE type = 'index' AND name NOT LIKE 'sqlite_%' ORDER BY name"),
              (QStringList{"records_event", "records_key", "records_time"}));
    // The two logs plus the database.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3); // no journal left beside it
}

// A database that cannot be written, or is not one of ours, is refused before
// a byte changes; so is anything wrong with a log. Usage errors exit 2.
TEST(CliEventlogSqlite, RefusesWhatItCannotWrite)
{
    QTemporaryDir dir;
    const QString log = WriteLog(dir, "log.bbx", Record(1) + Record(2));
    const QString readOnly = dir.filePath("readonly.sqlite");
    // The database is created valid first, then made read-only, so only writability can be the
    // reason for refusal.
    ASSERT_EQ(RunExport({"--sqlite", readOnly, log}).exitCode, 0);
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    // A fixed 8192-byte pattern gives a file that exists and is not empty but is not a database of
    // this program.
    QByteArray noise(8192, '\0');
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919 + 13) % 251);
    const QString random = WriteLog(dir, "random.sqlite", noise);
    const QString other = dir.filePath("other.sqlite");
    {
        // A real SQLite file with a `records` table of different columns, so only the schema check
        // can reject it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        db.setDatabaseName(other);
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("CREATE TABLE records (a TEXT)")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));

    struct Case {
        const char* name;
        QStringList args;
        int exitCode;
        const char* message;
    };
    // Never created; the snapshot comparison proves that no refused case leaves it behind.
    const QString fresh = dir.filePath("fresh.sqlite");
    const Case cases[] = {
        {"random bytes", {"--sqlite", random, log}, 1, "Файл не является базой данных журналов событий! "},
        {"read-only", {"--sqlite", readOnly, log}, 1, "Файл базы данных недоступен для записи!"},
        {"another program's", {"--sqlite", other, log}, 1, "a database of another program"},
        {"a folder", {"--sqlite", dir.path(), log}, 1, "not a regular file"},
        {"a log that is not one", {"--sqlite", fresh, WriteLog(dir, "five.bbx", "12345")}, 1,
         "Файл не является журналом событий"},
        {"a missing log", {"--sqlite", fresh, log, dir.filePath("absent.bbx")}, 1, "Не удалось открыть файл!"},
        {"no log", {"--sqlite", fresh}, 2, "usage"},
        {"a short IMEI", {"--sqlite", fresh, "--imei", "12345", log}, 2, "15 digits"},
        {"onto a log", {"--sqlite", log, log}, 2, "usage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken per case so each case is checked only against its own changes.
        const test::FolderFiles before = test::Snapshot(dir.path());
        const CliRun run = RunExport(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
        EXPECT_EQ(test::Snapshot(dir.path()), before);
    }
}

struct Ran {
    int exitCode = -1;
    QString err;
};

// The command with writes past `room` bytes failing (EFBIG, SIGXFSZ ignored);
// `interruptAt` sends `signal` once stderr holds that text; killed, the exit
// code is -1.
Ran RunLimited(const QStringList& args, qint64 room, const QString& interruptAt = {}, int signal = SIGINT)
{
    QProcess process;
    // Runs in the child before exec. Writes past `room` bytes then fail with EFBIG, and ignoring
    // SIGXFSZ stops that signal from killing the process.
    process.setChildProcessModifier([room] {
        const rlimit limit{rlim_t(room), rlim_t(room)};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, SIG_IGN);
    });
    process.start(QStringLiteral(ORBELCONF_CLI), QStringList{"eventlog", "export"} + args);
    EXPECT_TRUE(process.waitForStarted());
    QString err;
    bool sent = false;
    // ServeUntil polls this predicate, which drains stderr as it goes. `sent` ensures the signal
    // goes out only once, even though the text stays in `err`.
    EXPECT_TRUE(test::ServeUntil(
        [&] {
            err += QString::fromUtf8(process.readAllStandardError());
            if (!interruptAt.isEmpty() && !sent && err.contains(interruptAt)) {
                ::kill(pid_t(process.processId()), signal);
                sent = true;
            }
            return process.state() == QProcess::NotRunning;
        },
        60000))
        << "the command hung";
    // Collects output written between the last poll and the exit.
    err += QString::fromUtf8(process.readAllStandardError());
    // A death by signal is reported as -1 rather than Qt's unreliable exit code.
    return {process.exitStatus() == QProcess::CrashExit ? -1 : process.exitCode(), err};
}

// A full disk or a signal part way through leaves the database exactly as it
// was (one transaction), and a database the import created is not left at all;
// killed outright, a new database's name is still free, its part beside it.
TEST(CliEventlogSqlite, AFailedImportLeavesTheDatabaseAsItWas)
{
    QTemporaryDir dir;
    const QString small = WriteLog(dir, "small.bbx", Record(1) + Record(2));
    QByteArray many;
    // 40000 records make the import large and long, so it is still under way when it hits the 256
    // KiB limit or is signalled.
    for (std::uint32_t n = 10; n < 40010; ++n)
        many += Record(n);
    const QString big = WriteLog(dir, "big.bbx", many);
    const QString db = dir.filePath("fleet.sqlite");
    // Before the cases, the database holds only records 1 and 2.
    ASSERT_EQ(RunExport({"--sqlite", db, small}).exitCode, 0);
    // RLIM_INFINITY lifts the file-size limit, so only the signal can stop these runs.
    const qint64 unlimited = qint64(RLIM_INFINITY);

    struct Case {
        const char* name;
        QString target;
        qint64 room;
        QString interruptAt;
        int signal;
        int exitCode;
        const char* message;
    };
    const QString fresh = dir.filePath("new.sqlite");
    const Case cases[] = {
        {"full disk", db, 256 * 1024, {}, SIGINT, 1, "Не удалось записать в базу данных!"},
        {"full disk, new database", fresh, 256 * 1024, {}, SIGINT, 1, "Не удалось записать в базу данных!"},
        {"interrupted", db, unlimited, QStringLiteral("записей"), SIGINT, 130, "прервано (SIGINT)"},
        {"interrupted, new database", fresh, unlimited, QStringLiteral("записей"), SIGINT, 130, "прервано (SIGINT)"},
        {"killed, new database", fresh, unlimited, QStringLiteral("записей"), SIGKILL, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::FolderFiles before = test::Snapshot(dir.path());
        const Ran run = RunLimited({"--sqlite", c.target, small, big}, c.room, c.interruptAt, c.signal);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
        test::FolderFiles after = test::Snapshot(dir.path());
        // SIGKILL allows no cleanup, so the temporary part remains. Deleting it here restores the
        // folder for the comparison and for the later cases.
        if (c.signal == SIGKILL) {
            EXPECT_FALSE(QFileInfo::exists(c.target));
            const QStringList parts = QDir(dir.path()).entryList({"new.sqlite.*.part*"}, QDir::Files);
            EXPECT_FALSE(parts.isEmpty());
            for (const QString& part : parts) {
                after.remove(part);
                QFile::remove(dir.filePath(part));
            }
        }
        EXPECT_EQ(after, before);
    }
    // None of the big log's records survived any of the failed runs.
    EXPECT_EQ(Rows(db, "SELECT number FROM records ORDER BY number"), (QStringList{"1", "2"}));
}

} // namespace
} // namespace orbel
