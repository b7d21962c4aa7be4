/*
 * Opens an event log file by mapping its whole records read-only, checks that it starts like an
 * event log, and decodes it into a LoadResult. LoadEventLogFile builds a MappedEventLog, tests its
 * first record with StartsAsEventLog, then passes the mapped records to DecodeEventLog. The
 * mapping is released when LoadEventLogFile returns. The file also builds the warning text for
 * records whose groups overrun them.
 */
#include "eventlog/EventLogFile.h"

#include "eventlog/EventLogCategory.h"

#include <QFileInfo>
#include <QStringList>


namespace orbel::eventlog {

// Numbers are shown from 1, so indices 0 and 4 read "1, 5". Past ten records, only the first ten
// are named and then the total is given: 12 records give ten numbers followed by "… (всего 12)".
QString UnreadableRecordsText(const std::vector<std::size_t>& records)
{
    constexpr std::size_t kNamed = 10;
    QStringList numbers;
    for (std::size_t i = 0; i < std::min(records.size(), kNamed); ++i)
        numbers << QString::number(records[i] + 1);
    if (records.size() > kNamed)
        numbers << QStringLiteral("… (всего %1)").arg(records.size());
    return QStringLiteral("Параметры записей %1 выходят за пределы записи и прочитаны не полностью; остальные записи "
                          "файла прочитаны")
        .arg(numbers.join(QStringLiteral(", ")));
}

bool StartsAsEventLog(std::span<const std::uint8_t> records)
{
    // A file holding less than one whole record is refused before IsReadableRecord reads 512 bytes
    // from it.
    return records.size() >= kRecordSize && IsReadableRecord(records.data());
}

// On each failure, m_error is set and m_open stays false, so isOpen() is the success test.
MappedEventLog::MappedEventLog(const QString& path)
    : m_file(path)
{
    // Devices, pipes and folders have no size to trust: /dev/zero never ends.
    const QFileInfo info(path);
    // A path that does not exist passes this check and then fails at open with the system's error.
    if (info.exists() && !info.isFile()) {
        m_error = QStringLiteral("not a regular file");
        return;
    }
    if (!m_file.open(QIODevice::ReadOnly)) {
        m_error = m_file.errorString();
        return;
    }
    const qint64 size = m_file.size();
    if (size > kMaxEventLogFileSize) {
        m_error = QStringLiteral("larger than %1 MiB").arg(kMaxEventLogFileSize >> 20);
        return;
    }
    // A trailing partial record is left unmapped: a file of 1030 bytes maps 1024 bytes, which is
    // two records.
    const qint64 whole = size - size % qint64(kRecordSize);
    // A file of under 512 bytes maps nothing but still counts as open, with empty records.
    if (whole > 0) {
        m_mapped = m_file.map(0, whole);
        if (!m_mapped) {
            m_error = m_file.errorString();
            return;
        }
        m_records = {m_mapped, std::size_t(whole)};
    }
    m_open = true;
}

MappedEventLog::~MappedEventLog()
{
    if (m_mapped)
        m_file.unmap(m_mapped);
}

// CannotOpen is LoadResult's default status, so the failed result only needs its reason.
LoadResult LoadEventLogFile(const QString& path, const DecodeProgress& progress)
{
    const MappedEventLog file(path);
    if (!file.isOpen()) {
        qCDebug(lcEventlog) << "cannot open" << path << file.errorString();
        LoadResult failed;
        failed.reason = file.errorString();
        return failed;
    }
    if (!StartsAsEventLog(file.records())) {
        qCDebug(lcEventlog) << path << "has no readable first record";
        // recordsInFile is filled in even when the file is refused or decoding is cancelled.
        return {LoadStatus::NotAnEventLog, std::nullopt, file.recordCount(), {}};
    }
    std::optional<EventLog> log = DecodeEventLog(file.records(), progress);
    if (!log)
        return {LoadStatus::Cancelled, std::nullopt, file.recordCount(), {}};
    return {LoadStatus::Loaded, std::move(log), file.recordCount(), {}};
}

} // namespace orbel::eventlog
