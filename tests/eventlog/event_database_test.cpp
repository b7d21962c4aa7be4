#include "common/FileSizeLimit.h"
#include "eventlog/EventDatabase.h"
#include "eventlog/EventRecordWriter.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orbel::eventlog {
namespace {

EventLog Records(std::uint32_t first, std::uint32_t count)
{
    QByteArray bytes;
    for (std::uint32_t n = first; n < first + count; ++n) {
        EventRecordValues v;
        v.fixed.number = n;
        v.fixed.time = 1796947200u + n;
        v.groups[1] = {{66, 12000 + n}, {67, 4000}};
        bytes += EncodeEventRecord(v);
    }
    return DecodeEventLog(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The viewer's road: a log in memory. Whatever stops an import (a full disk,
// the user's cancel) leaves the database byte for byte as it was, and nothing
// beside it.
TEST(EventDatabase, AStoppedImportLeavesTheDatabaseAsItWas)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("log.sqlite");
    const EventLog first = Records(1, 3);
    DatabaseCounts counts;
    ASSERT_EQ(ImportEventLogs(path, {}, {{LogRecordPieces(first), first.size()}}, counts), DatabaseResult::Imported);
    EXPECT_EQ(counts.added, 3u);
    ASSERT_EQ(ImportEventLogs(path, {}, {{LogRecordPieces(first), first.size()}}, counts), DatabaseResult::Imported);
    EXPECT_EQ(counts.added, 0u);
    EXPECT_EQ(counts.known, 3u);
    const QByteArray before = ReadAll(path);

    const EventLog many = Records(100, 20000);
    {
        const test::FileSizeLimit full(before.size() + 8192);
        QString error;
        EXPECT_EQ(ImportEventLogs(path, {}, {{LogRecordPieces(many), many.size()}}, counts, {}, &error),
                  DatabaseResult::WriteFailed);
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_EQ(ReadAll(path), before);
    const auto cancelAfterSome = [](std::size_t done, std::size_t) { return done < 5000; };
    EXPECT_EQ(ImportEventLogs(path, {}, {{LogRecordPieces(many), many.size()}}, counts, cancelAfterSome),
              DatabaseResult::Cancelled);
    EXPECT_EQ(counts.added, 0u);
    EXPECT_EQ(ReadAll(path), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"log.sqlite"});
}

// Parameter rows go in batches: a new database and one that has rows, whole
// batches, rows left over, and a record's rows split between two batches
// all end with every row kept with its own record.
TEST(EventDatabase, EveryParameterRowGoesInWithItsRecord)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("log.sqlite");
    DatabaseCounts counts;
    for (const auto& [first, count] : {std::pair{0u, 1001u}, std::pair{1001u, 36u}, std::pair{990u, 60u}}) {
        const EventLog log = Records(first, count);
        ASSERT_EQ(ImportEventLogs(path, {}, {{LogRecordPieces(log), log.size()}}, counts), DatabaseResult::Imported);
    }
    EXPECT_EQ(counts.added, 13u);
    EXPECT_EQ(counts.known, 47u);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(QStringLiteral(
            "SELECT count(*), sum(p.id = 66 AND p.value = CAST(12000 + r.number AS TEXT)), sum(p.id = 67),"
            " (SELECT count(*) FROM records) FROM parameters p JOIN records r ON r.id = p.record")));
        ASSERT_TRUE(query.next());
        EXPECT_EQ(query.value(0).toInt(), 2 * 1050);
        EXPECT_EQ(query.value(1).toInt(), 1050);
        EXPECT_EQ(query.value(2).toInt(), 1050);
        EXPECT_EQ(query.value(3).toInt(), 1050);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
}

} // namespace
} // namespace orbel::eventlog
