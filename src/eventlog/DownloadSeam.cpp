#include "eventlog/DownloadSeam.h"

#include "core/SaveFile.h"
#include "eventlog/EventRecord.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <limits>

namespace orbel::eventlog {

namespace {

std::uint32_t RecordTime(const QByteArray& record)
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(record.constData()) + 8;
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]);
}

std::optional<std::uint32_t> Seconds(const QJsonValue& v)
{
    const double d = v.toDouble(-1);
    if (d < 0 || d > double(std::numeric_limits<std::uint32_t>::max()) || d != double(std::uint32_t(d)))
        return std::nullopt;
    return std::uint32_t(d);
}

} // namespace

QString KeptIntervalPath(const QString& target) { return PartPath(target) + QStringLiteral(".json"); }

bool SaveKeptInterval(const QString& target, DownloadInterval interval, QString* error)
{
    const QJsonObject o{{QStringLiteral("from"), double(interval.from)}, {QStringLiteral("to"), double(interval.to)}};
    return SaveWhole(KeptIntervalPath(target), QJsonDocument(o).toJson(), error);
}

std::optional<DownloadInterval> KeptInterval(const QString& target)
{
    QFile f(KeptIntervalPath(target));
    // A few dozen bytes; anything much larger is not ours.
    if (!f.open(QIODevice::ReadOnly) || f.size() > 4096)
        return std::nullopt;
    const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
    const auto from = Seconds(o.value(QStringLiteral("from")));
    const auto to = Seconds(o.value(QStringLiteral("to")));
    if (!from || !to)
        return std::nullopt;
    return DownloadInterval{*from, *to};
}

std::optional<Seam> ReadSeam(const QString& part, QString& error)
{
    QFile f(part);
    if (!f.open(QIODevice::ReadOnly)) {
        error = f.errorString();
        return std::nullopt;
    }
    const qint64 size = f.size();
    const qint64 record = qint64(kRecordSize);
    if (size < record || size % record != 0) {
        error = QStringLiteral("не целое число записей");
        return std::nullopt;
    }
    // From the end back, record by record, while the time stays the same.
    Seam seam;
    for (qint64 at = size - record; at >= 0; at -= record) {
        QByteArray r;
        if (!f.seek(at) || (r = f.read(record)).size() != record) {
            error = f.errorString();
            return std::nullopt;
        }
        if (at == size - record)
            seam.time = RecordTime(r);
        else if (RecordTime(r) != seam.time)
            break;
        seam.records.prepend(r);
    }
    return seam;
}

DownloadInterval ContinuedInterval(DownloadInterval original, std::uint32_t time)
{
    return {time, original.all() ? std::numeric_limits<std::uint32_t>::max() : original.to};
}

} // namespace orbel::eventlog
