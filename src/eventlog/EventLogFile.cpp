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
    : file_(path)
{
    // Devices, pipes and folders have no size to trust: /dev/zero never ends.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        error_ = QStringLiteral("not a regular file");
        return;
    }
    if (!file_.open(QIODevice::ReadOnly)) {
        error_ = file_.errorString();
        return;
    }
    const qint64 size = file_.size();
    if (size > kMaxEventLogFileSize) {
        error_ = QStringLiteral("larger than %1 MiB").arg(kMaxEventLogFileSize >> 20);
        return;
    }
    const qint64 whole = size - size % qint64(kRecordSize);
    if (whole > 0) {
        mapped_ = file_.map(0, whole);
        if (!mapped_) {
            error_ = file_.errorString();
            return;
        }
        records_ = {mapped_, std::size_t(whole)};
    }
    open_ = true;
}

MappedEventLog::~MappedEventLog()
{
    if (mapped_)
        file_.unmap(mapped_);
}

void MappedEventLog::release(std::size_t offset) const
{
    static const std::size_t page = std::size_t(::sysconf(_SC_PAGESIZE));
    const std::size_t length = std::min(offset, records_.size()) / page * page;
    if (length > 0)
        ::madvise(mapped_, length, MADV_DONTNEED);
}

std::size_t MappedEventLog::leadingRecords() const
{
    constexpr std::size_t kPieceBytes = std::size_t(1) << 20;
    for (std::size_t at = 0; at < records_.size(); at += kPieceBytes) {
        const auto piece = records_.subspan(at, std::min(kPieceBytes, records_.size() - at));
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
