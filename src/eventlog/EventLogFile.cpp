#include "eventlog/EventLogFile.h"

#include "eventlog/EventLogCategory.h"

#include <QFile>

namespace orbel::eventlog {

LoadResult LoadEventLogFile(const QString& path, const DecodeProgress& progress)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCDebug(lcEventlog) << "cannot open" << path << file.errorString();
        return {LoadStatus::CannotOpen, std::nullopt};
    }
    // A mapping keeps the raw bytes out of the heap; pipes and the like are read instead.
    const qint64 size = file.size();
    QByteArray contents;
    std::span<const std::uint8_t> bytes;
    uchar* mapped = size > 0 ? file.map(0, size) : nullptr;
    if (mapped) {
        bytes = {mapped, std::size_t(size)};
    } else {
        contents = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            qCDebug(lcEventlog) << "cannot read" << path << file.errorString();
            return {LoadStatus::CannotOpen, std::nullopt};
        }
        bytes = {reinterpret_cast<const std::uint8_t*>(contents.constData()), std::size_t(contents.size())};
    }
    std::optional<EventLog> log = DecodeEventLog(bytes, progress);
    if (mapped)
        file.unmap(mapped);
    if (!log)
        return {LoadStatus::Cancelled, std::nullopt};
    return {LoadStatus::Loaded, std::move(log)};
}

} // namespace orbel::eventlog
