#include "eventlog/EventDatabase.h"

#include "eventlog/EventLogCategory.h"
#include "eventlog/ParameterCatalogue.h"
#include "eventlog/Text1251.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <array>
#include <atomic>
#include <string>
#include <sqlite3.h>
#include <unistd.h>

namespace orbel::eventlog {

namespace {

constexpr std::size_t kPieceRecords = 2048; // 1 MiB of records
const QString kDriver = QStringLiteral("QSQLITE");
// "OrbE" in the database header marks a database this program made.
constexpr int kApplicationId = 0x4F726245;
constexpr int kSchemaVersion = 1;

// Uniqueness by expression: NULL IMEIs would never collide in a plain UNIQUE.
constexpr const char* kSchema[] = {
    "CREATE TABLE IF NOT EXISTS records ("
    " id INTEGER PRIMARY KEY, imei TEXT, number INTEGER NOT NULL, time INTEGER NOT NULL, event INTEGER NOT NULL,"
    " latitude REAL NOT NULL, longitude REAL NOT NULL, height INTEGER NOT NULL, course INTEGER NOT NULL,"
    " satellites INTEGER NOT NULL, speed INTEGER NOT NULL, fix INTEGER NOT NULL, systems INTEGER NOT NULL)",
    "CREATE UNIQUE INDEX IF NOT EXISTS records_key ON records(ifnull(imei, ''), number, time, event)",
    "CREATE INDEX IF NOT EXISTS records_time ON records(time)",
    "CREATE INDEX IF NOT EXISTS records_event ON records(event)",
    "CREATE TABLE IF NOT EXISTS parameters ("
    " record INTEGER NOT NULL REFERENCES records(id), id INTEGER NOT NULL, value TEXT NOT NULL,"
    " PRIMARY KEY (record, id)) WITHOUT ROWID",
    "CREATE TABLE IF NOT EXISTS parameter_names (id INTEGER PRIMARY KEY, identifier TEXT NOT NULL, name TEXT)",
};

// Parameter rows go in this many to a statement: a step of SQLite's machine
// per row, not a statement's start and end per row.
constexpr int kParameterBatch = 64;
// Rows held back before whole batches go in: a few hundred records' worth.
constexpr std::size_t kHeldRows = 16 * kParameterBatch;

// One named connection for one import, removed with it.
class Connection {
public:
    explicit Connection(const QString& path)
        : m_name(QStringLiteral("orbelconf-eventlog-%1").arg(++s_count))
    {
        m_db = QSqlDatabase::addDatabase(kDriver, m_name);
        m_db.setDatabaseName(path);
    }
    ~Connection()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    QSqlDatabase& db() { return m_db; }

private:
    static inline std::atomic<int> s_count{0};
    QString m_name;
    QSqlDatabase m_db;
};

// What can be told before a byte is written: an existing file must be an
// SQLite database that may be written, in a folder that may be written (the
// rollback journal goes beside it). A file without write permission is
// refused even where root could write it anyway.
DatabaseResult CheckTarget(const QString& path, QString& reason)
{
    const QFileInfo info(path);
    if (info.exists()) {
        if (!info.isFile()) {
            reason = QStringLiteral("not a regular file");
            return DatabaseResult::NotADatabase;
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            reason = file.errorString();
            return DatabaseResult::NotADatabase;
        }
        const QByteArray head = file.read(16);
        if (!head.isEmpty() && head != QByteArray("SQLite format 3\0", 16)) {
            reason = QStringLiteral("not an SQLite database");
            return DatabaseResult::NotADatabase;
        }
        const auto writable = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
        if (!(info.permissions() & writable) || ::access(QFile::encodeName(path).constData(), W_OK) != 0) {
            reason = QStringLiteral("the file is read-only");
            return DatabaseResult::ReadOnly;
        }
    }
    if (::access(QFile::encodeName(info.absolutePath()).constData(), W_OK) != 0) {
        reason = QStringLiteral("the folder %1 is read-only").arg(info.absolutePath());
        return DatabaseResult::ReadOnly;
    }
    return DatabaseResult::Imported;
}

bool Exec(QSqlQuery& query, const QString& sql, QString& reason)
{
    if (query.exec(sql))
        return true;
    reason = query.lastError().text();
    return false;
}

// One statement of SQLite's C interface, finalized with it.
class Statement {
public:
    Statement() = default;
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool prepare(sqlite3* db, const char* sql) { return sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr) == SQLITE_OK; }
    sqlite3_stmt* get() const { return m_statement; }

private:
    sqlite3_stmt* m_statement = nullptr;
};

// Qt's binding of every value costs several times what SQLite itself spends
// on a row, so the rows go in through the C interface of the connection Qt
// opened (its driver is a plugin on the same libsqlite3).
class Importer {
public:
    Importer(sqlite3* db, const QString& imei)
        : m_db(db)
        , m_imei(imei.toUtf8())
    {
    }

    bool prepare(QString& reason)
    {
        std::string batch = "INSERT INTO parameters(record, id, value) VALUES (?, ?, ?)";
        for (int k = 1; k < kParameterBatch; ++k)
            batch += ", (?, ?, ?)";
        if (m_record.prepare(m_db, "INSERT OR IGNORE INTO records(imei, number, time, event, latitude, longitude, height,"
                                   " course, satellites, speed, fix, systems) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            && m_parameter.prepare(m_db, "INSERT INTO parameters(record, id, value) VALUES (?, ?, ?)")
            && m_parameters.prepare(m_db, batch.c_str()))
            return true;
        reason = QString::fromUtf8(sqlite3_errmsg(m_db));
        return false;
    }

    enum class Added { All, Refused, Stopped };

    // The records of one piece; Refused (with the reason) when SQLite refused
    // one, Stopped when `going`, asked now and then with the records added so
    // far, said to stop.
    Added add(const EventLog& piece, DatabaseCounts& counts, QString& reason,
              const std::function<bool(std::size_t)>& going)
    {
        sqlite3_stmt* const record = m_record.get();
        for (std::size_t r = 0; r < piece.size(); ++r) {
            if (r % kPieceRecords == 0 && !going(r))
                return Added::Stopped;
            const EventFixedFields& f = piece.fixed(r);
            sqlite3_reset(record);
            if (m_imei.isEmpty())
                sqlite3_bind_null(record, 1);
            else
                sqlite3_bind_text(record, 1, m_imei.constData(), int(m_imei.size()), SQLITE_STATIC);
            sqlite3_bind_int64(record, 2, f.number);
            sqlite3_bind_int64(record, 3, f.time);
            sqlite3_bind_int(record, 4, f.event);
            sqlite3_bind_double(record, 5, f.latitude / 1e7);
            sqlite3_bind_double(record, 6, f.longitude / 1e7);
            sqlite3_bind_int(record, 7, f.height);
            sqlite3_bind_int(record, 8, f.course);
            sqlite3_bind_int(record, 9, f.satellites);
            sqlite3_bind_int(record, 10, f.speed);
            sqlite3_bind_int(record, 11, f.fixStatus);
            sqlite3_bind_int(record, 12, f.navSystems);
            if (sqlite3_step(record) != SQLITE_DONE) {
                reason = QString::fromUtf8(sqlite3_errmsg(m_db));
                return Added::Refused;
            }
            if (sqlite3_changes(m_db) == 0) {
                ++counts.known;
                continue;
            }
            ++counts.added;
            if (!addParameters(piece, r, sqlite3_last_insert_rowid(m_db), reason))
                return Added::Refused;
        }
        return Added::All;
    }

    // Puts in the held parameter rows, whole batches only unless `all`; false
    // (with the reason) when SQLite refused one.
    bool flush(bool all, QString& reason)
    {
        std::size_t at = 0;
        for (; m_rows.size() - at >= std::size_t(kParameterBatch); at += kParameterBatch)
            if (!insert(m_parameters.get(), at, kParameterBatch, reason))
                return false;
        for (; all && at < m_rows.size(); ++at)
            if (!insert(m_parameter.get(), at, 1, reason))
                return false;
        const std::size_t text = at < m_rows.size() ? m_rows[at].text : m_texts.size();
        m_rows.erase(m_rows.begin(), m_rows.begin() + std::ptrdiff_t(at));
        m_texts.erase(0, text);
        for (Row& row : m_rows)
            row.text -= text;
        return true;
    }

private:
    struct Row {
        sqlite3_int64 record;
        int id;
        std::size_t text; // offset into m_texts
        int length;
    };

    // As the CSV: each id once, from the first group that holds it, the cell
    // as it prints it (its Windows-1251 bytes read back into UTF-8). The rows
    // are held back and go in a batch at a time.
    bool addParameters(const EventLog& piece, std::size_t r, sqlite3_int64 row, QString& reason)
    {
        ++m_row;
        const std::size_t first = m_rows.size();
        for (std::size_t g = 0; g < kGroupCount; ++g) {
            const ParameterGroupView group = piece.group(r, g);
            for (std::size_t k = 0; k < group.size(); ++k) {
                const std::uint8_t id = group.ids[k];
                if (m_stamp[id] == m_row)
                    continue;
                m_stamp[id] = m_row;
                m_cell.clear();
                AppendCsv(m_cell, id, group.values[k]);
                const std::size_t text = m_texts.size();
                if (std::all_of(m_cell.begin(), m_cell.end(), [](char c) { return (unsigned char)c < 0x80; }))
                    m_texts += m_cell;
                else
                    m_texts += From1251(m_cell).toStdString();
                m_rows.push_back({row, id, text, int(m_texts.size() - text)});
            }
        }
        // In key order each row goes after the one before, where the cursor stands.
        std::sort(m_rows.begin() + std::ptrdiff_t(first), m_rows.end(),
                  [](const Row& a, const Row& b) { return a.id < b.id; });
        return m_rows.size() < kHeldRows || flush(false, reason);
    }

    // `count` held rows from `first`, through `statement` of that many rows.
    bool insert(sqlite3_stmt* statement, std::size_t first, int count, QString& reason)
    {
        sqlite3_reset(statement);
        for (int k = 0; k < count; ++k) {
            const Row& row = m_rows[first + std::size_t(k)];
            sqlite3_bind_int64(statement, 3 * k + 1, row.record);
            sqlite3_bind_int(statement, 3 * k + 2, row.id);
            sqlite3_bind_text(statement, 3 * k + 3, m_texts.data() + row.text, row.length, SQLITE_STATIC);
        }
        if (sqlite3_step(statement) == SQLITE_DONE)
            return true;
        reason = QString::fromUtf8(sqlite3_errmsg(m_db));
        return false;
    }

    sqlite3* m_db;
    QByteArray m_imei;
    Statement m_record;
    Statement m_parameter;
    Statement m_parameters; // kParameterBatch rows
    std::string m_cell;
    std::string m_texts; // the held rows' values, one after the other
    std::vector<Row> m_rows;
    std::array<std::size_t, 256> m_stamp{};
    std::size_t m_row = 0;
};

sqlite3* Handle(const QSqlDatabase& db)
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

bool WriteNames(QSqlDatabase& db, QString& reason)
{
    QSqlQuery names(db);
    if (!names.prepare(QStringLiteral("INSERT OR REPLACE INTO parameter_names(id, identifier, name) VALUES (?, ?, ?)"))) {
        reason = names.lastError().text();
        return false;
    }
    for (int id = 1; id < 256; ++id) {
        const ParameterInfo& info = Parameter(std::uint8_t(id));
        if (!info.known)
            continue;
        names.bindValue(0, id);
        names.bindValue(1, ParameterIdentifier(std::uint8_t(id)));
        const auto name = ParameterDisplayName(std::uint8_t(id));
        names.bindValue(2, name ? QVariant(*name) : QVariant());
        if (!names.exec()) {
            reason = names.lastError().text();
            return false;
        }
    }
    return true;
}

// Opens the database and refuses one made by another program (tables, and not our mark).
DatabaseResult Open(QSqlDatabase& db, QString& reason)
{
    if (!db.open()) {
        reason = db.lastError().text();
        return DatabaseResult::NotADatabase;
    }
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT (SELECT count(*) FROM sqlite_master), application_id FROM pragma_application_id"))
        || !query.next()) {
        reason = query.lastError().text();
        return DatabaseResult::NotADatabase;
    }
    if (query.value(0).toLongLong() > 0 && query.value(1).toInt() != kApplicationId) {
        reason = QStringLiteral("a database of another program");
        return DatabaseResult::NotADatabase;
    }
    return DatabaseResult::Imported;
}

DatabaseResult Import(QSqlDatabase& db, const QString& imei, const std::vector<DatabaseLog>& logs, DatabaseCounts& counts,
                      const DatabaseProgress& progress, QString& reason)
{
    QSqlQuery query(db);
    // A bulk import: the rollback journal (deleted at the end) keeps an
    // interrupted import out of the database, one transaction pays for the
    // syncs once, and a larger page cache spills to the file less often.
    for (const char* pragma : {"PRAGMA journal_mode=DELETE", "PRAGMA synchronous=NORMAL", "PRAGMA cache_size=-32768",
                               "PRAGMA temp_store=MEMORY"})
        if (!Exec(query, QLatin1String(pragma), reason))
            return DatabaseResult::WriteFailed;
    if (!Exec(query, QStringLiteral("BEGIN IMMEDIATE"), reason))
        return DatabaseResult::WriteFailed;

    const auto write = [&]() -> DatabaseResult {
        for (const char* statement : kSchema)
            if (!Exec(query, QLatin1String(statement), reason))
                return DatabaseResult::WriteFailed;
        if (!Exec(query, QStringLiteral("PRAGMA application_id=%1").arg(kApplicationId), reason)
            || !Exec(query, QStringLiteral("PRAGMA user_version=%1").arg(kSchemaVersion), reason) || !WriteNames(db, reason))
            return DatabaseResult::WriteFailed;
        sqlite3* handle = Handle(db);
        if (!handle) {
            reason = QStringLiteral("the SQLite driver gives no connection handle");
            return DatabaseResult::WriteFailed;
        }
        Importer importer(handle, imei);
        if (!importer.prepare(reason))
            return DatabaseResult::WriteFailed;
        std::size_t total = 0;
        for (const DatabaseLog& log : logs)
            total += log.records;
        std::size_t done = 0;
        for (const DatabaseLog& log : logs) {
            auto added = Importer::Added::All;
            const bool read = log.pieces([&](const EventLog& piece) {
                added = importer.add(piece, counts, reason,
                                     [&](std::size_t r) { return !progress || progress(done + r, total); });
                done += piece.size();
                return added == Importer::Added::All;
            });
            if (added == Importer::Added::Stopped)
                return DatabaseResult::Cancelled;
            if (added == Importer::Added::Refused)
                return DatabaseResult::WriteFailed;
            if (!read)
                return DatabaseResult::ReadFailed;
        }
        if (!importer.flush(true, reason))
            return DatabaseResult::WriteFailed;
        if (progress && !progress(total, total))
            return DatabaseResult::Cancelled;
        return DatabaseResult::Imported;
    };
    DatabaseResult result = write();
    if (result == DatabaseResult::Imported && !Exec(query, QStringLiteral("COMMIT"), reason))
        result = DatabaseResult::WriteFailed;
    if (result != DatabaseResult::Imported) {
        QString ignored;
        Exec(query, QStringLiteral("ROLLBACK"), ignored);
        counts = {};
    }
    return result;
}

} // namespace

RecordPieces FileRecordPieces(EventLogPieces& file, std::size_t records)
{
    return [&file, records](const std::function<bool(const EventLog&)>& take) {
        QByteArray bytes;
        for (std::size_t first = 0; first < records; first += kPieceRecords) {
            if (!file.read(first, std::min(kPieceRecords, records - first), bytes))
                return false;
            if (!take(DecodeEventLog(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()))))
                return true;
        }
        return true;
    };
}

RecordPieces LogRecordPieces(const EventLog& log)
{
    return [&log](const std::function<bool(const EventLog&)>& take) {
        take(log);
        return true;
    };
}

DatabaseResult ImportEventLogs(const QString& path, const QString& imei, const std::vector<DatabaseLog>& logs,
                               DatabaseCounts& counts, const DatabaseProgress& progress, QString* error)
{
    counts = {};
    QString reason;
    DatabaseResult result = DatabaseResult::Imported;
    if (!QSqlDatabase::isDriverAvailable(kDriver)) {
        reason = QStringLiteral("Qt's SQLite driver (package libqt6sql6-sqlite) is not installed");
        result = DatabaseResult::NoDriver;
    } else {
        result = CheckTarget(path, reason);
    }
    // A new database is made beside the target and takes its name only when
    // whole, so an import killed outright leaves a part, not a half-made
    // database under the name; SQLite makes the file on opening.
    const bool existed = QFileInfo::exists(path);
    const QString work =
        existed ? path : QStringLiteral("%1.%2.part").arg(path).arg(QCoreApplication::applicationPid());
    if (result == DatabaseResult::Imported) {
        {
            Connection connection(work);
            result = Open(connection.db(), reason);
            if (result == DatabaseResult::Imported)
                result = Import(connection.db(), imei, logs, counts, progress, reason);
        }
        if (result == DatabaseResult::Imported && work != path && !QFile::rename(work, path)) {
            reason = QStringLiteral("cannot rename %1 to %2").arg(work, path);
            result = DatabaseResult::WriteFailed;
            counts = {};
        }
    }
    if (result != DatabaseResult::Imported) {
        if (!existed)
            QFile::remove(work);
        qCDebug(lcEventlog) << "database" << path << reason;
        if (error)
            *error = reason;
    }
    return result;
}

QString DatabaseResultText(DatabaseResult result)
{
    switch (result) {
    case DatabaseResult::Imported:
        return {};
    case DatabaseResult::NoDriver:
        return QStringLiteral("Нет драйвера SQLite!");
    case DatabaseResult::NotADatabase:
        return QStringLiteral("Файл не является базой данных журналов событий!");
    case DatabaseResult::ReadOnly:
        return QStringLiteral("Файл базы данных недоступен для записи!");
    case DatabaseResult::ReadFailed:
        return QStringLiteral("Ошибка чтения файла!");
    case DatabaseResult::WriteFailed:
        return QStringLiteral("Не удалось записать в базу данных!");
    case DatabaseResult::Cancelled:
        return QStringLiteral("Экспорт в базу данных отменён");
    }
    return {};
}

} // namespace orbel::eventlog
