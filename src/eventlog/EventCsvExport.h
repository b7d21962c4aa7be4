#pragma once

#include "eventlog/EventLog.h"
#include "eventlog/EventLogPieces.h"

#include <QString>

#include <cstddef>
#include <functional>

class QIODevice;

namespace orbel::eventlog {

// Reports records written so far and the total; returns false to cancel.
using ExportProgress = std::function<bool(std::size_t done, std::size_t total)>;

// ReadFailed: the input file could not be read to its end (it changed).
enum class ExportResult {
    Written,
    Cancelled,
    Failed,
    ReadFailed
};

// Writes the CSV table of the whole log (Windows-1251, ";" after every cell, CR LF):
// the fixed columns, then one column per id of ParameterIdList in its order, each cell
// taken from the first group that holds the id.
ExportResult WriteEventCsv(const EventLog& log, QIODevice& out, const ExportProgress& progress = {});

// Same into `path` through the checked save, so a failed or cancelled export
// leaves whatever was at `path` untouched; a failure's reason goes to `error`.
ExportResult ExportEventCsv(const EventLog& log, const QString& path, const ExportProgress& progress = {},
                            QString* error = nullptr);

// The same table of the first `records` records of a file, read and decoded
// a piece at a time, so memory stays a small fraction of the file. Progress
// counts both passes over the records.
ExportResult WriteEventCsv(EventLogPieces& file, std::size_t records, QIODevice& out,
                           const ExportProgress& progress = {});
ExportResult ExportEventCsv(EventLogPieces& file, std::size_t records, const QString& path,
                            const ExportProgress& progress = {}, QString* error = nullptr);

} // namespace orbel::eventlog
