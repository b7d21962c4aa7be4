#pragma once

#include "eventlog/EventLog.h"

#include <QFile>
#include <QString>

#include <optional>
#include <span>

namespace orbel::eventlog {

// The largest event log file taken: 1 GiB (two million records), far more
// than a terminal stores; anything bigger is not one of its logs.
inline constexpr qint64 kMaxEventLogFileSize = qint64(1) << 30;

inline const QString kNotAnEventLog = QStringLiteral("Файл не является журналом событий");
// The warning for records whose groups overrun them (indices from 0): named,
// the first few of them, and that the rest of the file was read.
QString UnreadableRecordsText(const std::vector<std::size_t>& records);
// Whether a file of these whole records can be an event log: its first record
// must be readable by its structure.
bool StartsAsEventLog(std::span<const std::uint8_t> records);

// An event log file mapped read-only: a regular file of at most
// kMaxEventLogFileSize bytes; its whole records, nothing copied to the heap.
class MappedEventLog {
public:
    explicit MappedEventLog(const QString& path);
    ~MappedEventLog();
    MappedEventLog(const MappedEventLog&) = delete;
    MappedEventLog& operator=(const MappedEventLog&) = delete;

    bool isOpen() const { return m_open; }
    // Why the file could not be opened, in the system's words.
    QString errorString() const { return m_error; }
    std::span<const std::uint8_t> records() const { return m_records; }
    std::size_t recordCount() const { return m_records.size() / kRecordSize; }

private:
    QFile m_file;
    uchar* m_mapped = nullptr;
    std::span<const std::uint8_t> m_records;
    bool m_open = false;
    QString m_error;
};

enum class LoadStatus { Loaded, CannotOpen, NotAnEventLog, Cancelled };

struct LoadResult {
    LoadStatus status = LoadStatus::CannotOpen;
    std::optional<EventLog> log;
    // Whole records in the file.
    std::size_t recordsInFile = 0;
    // Why the file could not be opened (CannotOpen).
    QString reason;
};

// Reads and decodes every whole record of an event log file; a file whose first
// record cannot be read by its structure (or that holds none) is not an event log.
LoadResult LoadEventLogFile(const QString& path, const DecodeProgress& progress = {});

} // namespace orbel::eventlog
