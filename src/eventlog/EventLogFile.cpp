#include "eventlog/EventLogFile.h"

#include "eventlog/EventLogCategory.h"

#include <QFileInfo>

#include <sys/mman.h>
#include <unistd.h>

namespace orbel::eventlog {

QString BrokenRecordText(std::size_t read, std::size_t inFile)
{
    return QStringLiteral("Запись %1 повреждена: прочитано записей %2 из %3").arg(read + 1).arg(read).arg(inFile);
}

MappedEventLog::MappedEventLog(const QString& path)
    : m_file(path)
{
    // Devices, pipes and folders have no size to trust: /dev/zero never ends.
    const QFileInfo info(path);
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
    const qint64 whole = size - size % qint64(kRecordSize);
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

void MappedEventLog::release(std::size_t offset) const
{
    static const std::size_t page = std::size_t(::sysconf(_SC_PAGESIZE));
    const std::size_t length = std::min(offset, m_records.size()) / page * page;
    if (length > 0)
        ::madvise(m_mapped, length, MADV_DONTNEED);
}

std::size_t MappedEventLog::leadingRecords() const
{
    constexpr std::size_t kPieceBytes = std::size_t(1) << 20;
    for (std::size_t at = 0; at < m_records.size(); at += kPieceBytes) {
        const auto piece = m_records.subspan(at, std::min(kPieceBytes, m_records.size() - at));
        const std::size_t valid = LeadingEventRecords(piece);
        release(at + piece.size());
        if (valid * kRecordSize < piece.size())
            return at / kRecordSize + valid;
    }
    return recordCount();
}

LoadResult LoadEventLogFile(const QString& path, const DecodeProgress& progress)
{
    const MappedEventLog file(path);
    if (!file.isOpen()) {
        qCDebug(lcEventlog) << "cannot open" << path << file.errorString();
        LoadResult failed;
        failed.reason = file.errorString();
        return failed;
    }
    const std::size_t valid = file.leadingRecords();
    if (valid == 0) {
        qCDebug(lcEventlog) << path << "has no valid first record";
        return {LoadStatus::NotAnEventLog, std::nullopt, file.recordCount(), {}};
    }
    if (valid < file.recordCount())
        qCDebug(lcEventlog) << path << "record" << valid << "is broken; reading stops there";
    std::optional<EventLog> log = DecodeEventLog(file.records().first(valid * kRecordSize), progress);
    if (!log)
        return {LoadStatus::Cancelled, std::nullopt, file.recordCount(), {}};
    return {LoadStatus::Loaded, std::move(log), file.recordCount(), {}};
}

} // namespace orbel::eventlog
