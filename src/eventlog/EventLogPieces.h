#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <optional>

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
    // How many records from the start pass IsEventRecord; empty (with the
    // reason) when the file changed while they were checked.
    std::optional<std::size_t> leadingRecords();
    // Records [first, first + count) into `bytes`; false, with the reason,
    // when the file is no longer the one opened (cut, rewritten, replaced)
    // or a record leadingRecords() passed no longer passes.
    bool read(std::size_t first, std::size_t count, QByteArray& bytes);

private:
    bool unchanged();

    int m_fd = -1;
    std::size_t m_records = 0;
    std::size_t m_valid = 0;
    qint64 m_size = 0;
    qint64 m_modifiedNs = 0;
    QString m_error;
};

// A file that changed while it was read.
inline const QString kEventLogChanged = QStringLiteral("файл изменился во время чтения");

} // namespace orbel::eventlog
