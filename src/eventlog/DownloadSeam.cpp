/*
 * Supports resuming an interrupted event log download from the part kept on disk. A small JSON
 * file beside the part records the requested interval and any partial record bytes, and ReadKept
 * and PartTail recover them. ReadSeam finds the run of last records that share one time.
 * ContinueFrom turns the seam and the tail into the interval to request again, plus the bytes to
 * drop from the new stream and to append to the part.
 */
#include "eventlog/DownloadSeam.h"

#include "core/SaveFile.h"
#include "eventlog/EventRecord.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <limits>

namespace orbel::eventlog {

namespace {

// A record's time: big-endian, after its number.
constexpr qsizetype kTimeEnd = 12;

// Reads bytes 8..11 of a record as a big-endian time, so the caller must supply at least kTimeEnd
// bytes. Example: 00 00 01 00 gives 256.
std::uint32_t RecordTime(const QByteArray& record)
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(record.constData()) + 8;
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]);
}

std::optional<std::uint32_t> Seconds(const QJsonValue& v)
{
    // A missing or non-numeric value becomes -1 and is refused. Values above the 32-bit range and
    // fractions such as 1.5 are refused too.
    const double d = v.toDouble(-1);
    if (d < 0 || d > double(std::numeric_limits<std::uint32_t>::max()) || d != double(std::uint32_t(d)))
        return std::nullopt;
    return std::uint32_t(d);
}

} // namespace

QString KeptIntervalPath(const QString& target) { return PartPath(target) + QStringLiteral(".json"); }

bool SaveKeptInterval(const QString& target, DownloadInterval interval, const QByteArray& tail, QString* error)
{
    QJsonObject o{{QStringLiteral("from"), double(interval.from)}, {QStringLiteral("to"), double(interval.to)}};
    // The tail key is written only when there are bytes to keep.
    if (!tail.isEmpty())
        o.insert(QStringLiteral("tail"), QString::fromLatin1(tail.toBase64()));
    return SaveWhole(KeptIntervalPath(target), QJsonDocument(o).toJson(), error);
}

std::optional<KeptPart> ReadKept(const QString& target)
{
    QFile f(KeptIntervalPath(target));
    // Under a kilobyte; anything much larger is not ours.
    if (!f.open(QIODevice::ReadOnly) || f.size() > 4096)
        return std::nullopt;
    const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
    const auto from = Seconds(o.value(QStringLiteral("from")));
    const auto to = Seconds(o.value(QStringLiteral("to")));
    if (!from || !to)
        return std::nullopt;
    KeptPart kept{{*from, *to}, {}};
    // A tail that fails to decode, or is a whole record or longer, is dropped; the interval stays
    // usable with an empty tail.
    const auto tail = QByteArray::fromBase64Encoding(o.value(QStringLiteral("tail")).toString().toLatin1(),
                                                     QByteArray::AbortOnBase64DecodingErrors);
    if (tail && tail.decoded.size() < qsizetype(kRecordSize))
        kept.tail = tail.decoded;
    return kept;
}

QByteArray PartTail(const QString& part)
{
    QFile f(part);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Example: with records of R bytes, a part of 3R+5 bytes yields its last 5 bytes. A size that
    // is an exact multiple of R yields none.
    const qint64 tail = f.size() % qint64(kRecordSize);
    if (tail == 0 || !f.seek(f.size() - tail))
        return {};
    return f.read(tail);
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
    // Stops at the first earlier record with a different time, or at the file's start. Each record
    // is prepended, so the records stay in file order.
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

Continuation ContinueFrom(DownloadInterval original, const Seam& seam, const QByteArray& tail)
{
    // A download of every record continues up to the largest 32-bit time.
    const std::uint32_t end = original.all() ? std::numeric_limits<std::uint32_t>::max() : original.to;
    // The tail's time is readable only once 12 bytes have arrived. Example: seam time 100 and tail
    // time 105 request from 105 and drop nothing. Otherwise the request starts at 100, and the
    // seam's records, which arrive again, are dropped.
    if (tail.size() >= kTimeEnd && RecordTime(tail) > seam.time)
        return {{RecordTime(tail), end}, {}, tail};
    return {{seam.time, end}, seam.records, tail};
}

} // namespace orbel::eventlog
