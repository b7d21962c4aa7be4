#pragma once

#include <QByteArray>
#include <QList>

#include <cstdint>

namespace orbel::sim {

// The terminal's event log: 512-byte records, one a minute up to `endTime`
// (or `perTime` records sharing each minute, as events of one second do),
// carrying parameters of the catalogue in all four groups.
class BlackBox {
public:
    // startTime: the moment the simulated clock started (the vehicle's time zero).
    BlackBox(int count, std::uint32_t endTime, std::uint32_t startTime, int perTime = 1);

    // The records whose time lies in [from, to]; all of them when both are 0.
    QByteArray select(std::uint32_t from, std::uint32_t to) const;
    int count() const { return static_cast<int>(m_times.size()); }
    void clear();

private:
    QList<std::uint32_t> m_times;
    QList<QByteArray> m_records;
};

} // namespace orbel::sim
