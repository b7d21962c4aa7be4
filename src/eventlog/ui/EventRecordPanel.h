#pragma once

#include "eventlog/EventLog.h"

#include <QColor>
#include <QWidget>

#include <array>

class QLabel;
class QProgressBar;

namespace orbel::eventlog {

// The record panel: the fixed GNSS lines and one line per catalogued parameter,
// grouped as the catalogue places them.
class EventRecordPanel : public QWidget {
    Q_OBJECT
public:
    enum class FixedLine { Time, Event, Latitude, Longitude, Height, Course, Satellites, Speed, FixStatus, NavSystems, Count };

    static const QColor kNormalColour;
    static const QColor kGreyColour;
    static const QColor kPaleColour;

    explicit EventRecordPanel(QWidget* parent = nullptr);

    // Every line "0" (analog lines "№ мВ") in the normal colour, the signal bar at 0 %.
    void clear();
    void showRecord(const EventLog& log, std::size_t index);

    QLabel* fixedLine(FixedLine line) const { return m_fixed[std::size_t(line)]; }
    // The value label of a parameter line; nullptr for ids without a panel rule.
    QLabel* parameterLine(std::uint8_t id) const { return m_params[id]; }
    QProgressBar* signalBar() const { return m_signalBar; }

private:
    void resetLines(const QColor& colour);
    void applySignalBar(std::uint64_t value);

    std::array<QLabel*, std::size_t(FixedLine::Count)> m_fixed{};
    std::array<QLabel*, 256> m_params{};
    QProgressBar* m_signalBar = nullptr;
};

void SetTextColour(QLabel* label, const QColor& colour);
QColor TextColour(const QLabel* label);

} // namespace orbel::eventlog
