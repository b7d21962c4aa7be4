#pragma once

#include "chart/ColumnSampler.h"
#include "telemetry/TelemetryHistory.h"

#include <QWidget>

#include <cstdint>

class QCustomPlot;
class QListWidget;
class QSpinBox;

namespace orbel::telemetry {

// The chart of the telemetry window: the numeric lines the user ticks, over
// the last minutes of the session on a time axis.
class TelemetryChart : public QWidget {
    Q_OBJECT
public:
    explicit TelemetryChart(const TelemetryHistory& history, QWidget* parent = nullptr);

    // Redraws from the history (after each sample, and when shown).
    void refresh();
    // Ticks or unticks a line by its place in TelemetryHistory::numericItems().
    void setTicked(std::size_t column, bool ticked);
    void setMinutes(int minutes);

    QListWidget* list() const { return m_list; }
    QCustomPlot* plot() const { return m_plot; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuildGraphs();
    // Brings the graphs' samplers up to the history (see the .cpp).
    void followHistory();
    void placeLegend(bool shown);

    const TelemetryHistory& m_history;
    QListWidget* m_list;
    QSpinBox* m_minutes;
    QCustomPlot* m_plot;
    std::vector<std::size_t> m_columns; // column of each graph
    // Per graph: the history's samples since the samplers last started over,
    // some of them maybe dropped from the history since.
    std::vector<chart::ColumnSampler> m_samples;
    std::uint64_t m_next = 0; // the history's serial number of the next sample to take
};

} // namespace orbel::telemetry
