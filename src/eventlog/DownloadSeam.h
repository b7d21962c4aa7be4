#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace orbel::eventlog {

// The interval an event log download asked for, in the terminal's seconds;
// 0 and 0 together mean every record.
struct DownloadInterval {
    std::uint32_t from = 0;
    std::uint32_t to = 0;

    bool all() const { return from == 0 && to == 0; }
    friend bool operator==(const DownloadInterval&, const DownloadInterval&) = default;
};

// "NAME.part.json": the interval of the download whose part is kept beside
// NAME, and the bytes that arrived after the part's last whole record (its tail).
QString KeptIntervalPath(const QString& target);
bool SaveKeptInterval(const QString& target, DownloadInterval interval, const QByteArray& tail,
                      QString* error = nullptr);
struct KeptPart {
    DownloadInterval interval;
    QByteArray tail; // empty when the file holds none, or not a record's beginning
};
// Read once for both; empty when the file is missing or does not hold an interval.
std::optional<KeptPart> ReadKept(const QString& target);
// The bytes of `part` after its last whole record.
QByteArray PartTail(const QString& part);

// Where a kept part ends: the time of its last record and its last records
// with that time, which the terminal sends again when asked from that time.
struct Seam {
    std::uint32_t time = 0;
    QByteArray records;
};
// Empty (and `error` set) when the part cannot be read or holds no whole record.
std::optional<Seam> ReadSeam(const QString& part, QString& error);

// How a download continues from its kept part: what to ask for, and the bytes
// that must come first, `dropped` (the part holds them) then `appended` (the
// tail, new to the part once it matches).
struct Continuation {
    DownloadInterval request;
    QByteArray dropped;
    QByteArray appended;
};
// Asked up to the interval's end, or up to the latest time a record can carry
// for a download of every record. From the seam's time, unless the tail shows
// the next record carries a later one: then the part holds every record of
// the seam's time and none of them is sent again.
Continuation ContinueFrom(DownloadInterval original, const Seam& seam, const QByteArray& tail);

} // namespace orbel::eventlog
