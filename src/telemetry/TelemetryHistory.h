#pragma once

#include "telemetry/TelemetryView.h"

#include <QList>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace orbel::telemetry {

// The numbers of every live state of the session, for the chart: one time
// column (PC time, seconds since 1970) and one column per numeric line, NaN
// where a line had no value. Holds at most the last kKeptSamples states.
class TelemetryHistory {
public:
    static constexpr std::size_t kKeptSamples = 6 * 3600;

    // The lines that carry numbers, in the window's order.
    static const QList<TelemetryItem>& numericItems();

    void add(double seconds, const TelemetryView& view);
    void clear();

    std::size_t size() const { return m_times.size(); }
    const std::deque<double>& times() const { return m_times; }
    // Index in numericItems() order.
    const std::deque<double>& values(std::size_t column) const { return m_values[column]; }
    // First sample at or after the given time.
    std::size_t firstAtOrAfter(double seconds) const;
    // Every sample gets the next serial number; the first kept one's tells a
    // follower how many it has not seen, even when two share a time. A clear
    // skips a number, so a follower that had seen everything notices it.
    std::uint64_t firstSerial() const { return m_nextSerial - m_times.size(); }
    std::uint64_t nextSerial() const { return m_nextSerial; }

private:
    std::deque<double> m_times;
    std::uint64_t m_nextSerial = 0;
    std::vector<std::deque<double>> m_values = std::vector<std::deque<double>>(numericItems().size());
};

} // namespace orbel::telemetry
