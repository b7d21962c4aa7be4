#pragma once

#include "eventlog/EventLog.h"
#include "eventlog/EventLogPieces.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <vector>

namespace orbel::eventlog {

// Hands the decoded records of one log to `take`, a piece at a time and in
// order, until it returns false; false when the records could not be read to
// their end (the file changed).
using RecordPieces = std::function<bool(const std::function<bool(const EventLog&)>& take)>;
// The first `records` records of a file, 1 MiB of them at a time.
RecordPieces FileRecordPieces(EventLogPieces& file, std::size_t records);
// A log in memory, as one piece.
RecordPieces LogRecordPieces(const EventLog& log);

struct DatabaseCounts {
    std::size_t added = 0;
    std::size_t known = 0; // already in the database
};

enum class DatabaseResult {
    Imported,
    NoDriver,      // Qt's SQLite driver is not installed
    NotADatabase,  // the file is not SQLite, or a database of something else
    ReadOnly,      // the file or its folder may not be written
    ReadFailed,    // a log could not be read to its end
    WriteFailed,   // SQLite refused a write (full disk, ...)
    Cancelled,
};

// Reports records taken so far and the total; returns false to cancel.
using DatabaseProgress = std::function<bool(std::size_t done, std::size_t total)>;

struct DatabaseLog {
    RecordPieces pieces;
    std::size_t records = 0; // for the progress
};

// Imports the records and parameters of `logs` into the SQLite database at
// `path` (created when missing), all in one transaction: anything but Imported
// leaves the database as it was. A record already there (same terminal, number,
// time and event) is kept once. `imei` may be empty when not known. A failure's
// reason goes to `error`.
DatabaseResult ImportEventLogs(const QString& path, const QString& imei, const std::vector<DatabaseLog>& logs,
                               DatabaseCounts& counts, const DatabaseProgress& progress = {}, QString* error = nullptr);

// The program's message for a result other than Imported.
QString DatabaseResultText(DatabaseResult result);

} // namespace orbel::eventlog
