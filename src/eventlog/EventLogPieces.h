#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

namespace orbel::eventlog {

// An event log file read a piece at a time into memory, never mapped: a file
// cut short or written to while it is read ends the reading with a reason,
// where a mapping would crash (SIGBUS) or hand out records that were never
// in it. A regular file of at most kMaxEventLogFileSize bytes.
class EventLogPieces {
public:
    explicit EventLogPieces(const QString& path);
    ~EventLogPieces();
    EventLogPieces(const EventLogPieces&) = delete;
    EventLogPieces& operator=(const EventLogPieces&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    // Why the file could not be opened or read, in the system's words.
    QString errorString() const { return m_error; }
    // Whole records in the file when it was opened.
    std::size_t recordCount() const { return m_records; }
    // The records whose groups overrun them (see IsReadableRecord), checked a
    // piece at a time; empty (with the reason) when the file changed meanwhile.
    std::optional<std::vector<std::size_t>> unreadableRecords();
    // Records [first, first + count) into `bytes`; false, with the reason,
    // when the file is no longer the one opened (cut, rewritten, replaced)
    // or its records no longer read as unreadableRecords() found them.
    bool read(std::size_t first, std::size_t count, QByteArray& bytes);

private:
    bool unchanged();

    int m_fd = -1;
    std::size_t m_records = 0;
    // What unreadableRecords() found, once it ran.
    std::optional<std::vector<std::size_t>> m_unreadable;
    qint64 m_size = 0;
    qint64 m_modifiedNs = 0;
    QString m_error;
};

// A file that changed while it was read.
inline const QString kEventLogChanged = QStringLiteral("файл изменился во время чтения");

} // namespace orbel::eventlog
