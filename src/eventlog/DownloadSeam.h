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

// "NAME.part.json": the interval of the download whose part is kept beside NAME.
QString KeptIntervalPath(const QString& target);
bool SaveKeptInterval(const QString& target, DownloadInterval interval, QString* error = nullptr);
// Empty when the file is missing or does not hold an interval.
std::optional<DownloadInterval> KeptInterval(const QString& target);

// Where a kept part ends: the time of its last record and its last records
// with that time, which the terminal sends again when asked from that time.
struct Seam {
    std::uint32_t time = 0;
    QByteArray records;
};
// Empty (and `error` set) when the part cannot be read or holds no whole record.
std::optional<Seam> ReadSeam(const QString& part, QString& error);

// What to ask for to continue from a seam at `time`: up to the interval's end,
// or up to the latest time a record can carry for a download of every record.
DownloadInterval ContinuedInterval(DownloadInterval original, std::uint32_t time);

} // namespace orbel::eventlog
