/*
 * Keeps the chart's record of live states. add appends the PC time and, for each line in
 * numericItems() order, that line's number. Once kKeptSamples are held, each add first drops the
 * oldest time and the oldest value of every column, so index i names the same sample in every
 * column. Followers compare serial numbers to find samples they have not read yet. firstAtOrAfter
 * expects the times to have been added in non-decreasing order.
 */
#include "telemetry/TelemetryHistory.h"

#include <algorithm>

namespace orbel::telemetry {

const QList<TelemetryItem>& TelemetryHistory::numericItems()
{
    using I = TelemetryItem;
    // Built once on first use. The vector of columns is sized from this list, so position i here
    // is column i in values().
    static const QList<TelemetryItem> items{
        I::Supply,        I::Battery,       I::BatteryCurrent, I::BatteryTemperature, I::Latitude,
        I::Longitude,     I::Height,        I::Speed,          I::Course,             I::GpsSatellites,
        I::GlonassSatellites, I::SbasSatellites, I::AccelX,    I::AccelY,             I::AccelZ,
        I::Counter1,      I::Counter2,      I::Analog1,        I::Analog2,            I::Analog3,
        I::Analog4,       I::Analog5,       I::OneWire1Value,  I::OneWire2Value,      I::OneWire3Value,
        I::Rs232Sensor,   I::Rs485Value1,   I::Rs485Value2,    I::Rs485Value3,        I::Rs485Value4,
        I::Rs485Value5,
    };
    return items;
}

void TelemetryHistory::add(double seconds, const TelemetryView& view)
{
    // Trimming before the push keeps size() at or below kKeptSamples and the columns the same
    // length as the time column.
    if (m_times.size() == kKeptSamples) {
        m_times.pop_front();
        for (auto& column : m_values)
            column.pop_front();
    }
    m_times.push_back(seconds);
    ++m_nextSerial;
    const QList<TelemetryItem>& items = numericItems();
    for (std::size_t i = 0; i < m_values.size(); ++i)
        m_values[i].push_back(view[items[qsizetype(i)]].number);
}

void TelemetryHistory::clear()
{
    // The extra step lets a follower spot a clear. If it saw 10 samples, nextSerial goes from 10
    // to 11 and firstSerial becomes 11 - 0 = 11, so neither matches what it last saw.
    m_nextSerial += 1;
    m_times.clear();
    for (auto& column : m_values)
        column.clear();
}

std::size_t TelemetryHistory::firstAtOrAfter(double seconds) const
{
    // A binary search that needs sorted times. It returns size() when every kept sample is older
    // than the given time, and 0 for an empty history.
    return std::size_t(std::lower_bound(m_times.begin(), m_times.end(), seconds) - m_times.begin());
}

} // namespace orbel::telemetry
