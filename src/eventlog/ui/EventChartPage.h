#pragma once

#include "chart/ColumnSampler.h"
#include "eventlog/EventLog.h"

#include <QWidget>

class QComboBox;
class QMouseEvent;
class QCustomPlot;
class QLabel;
class QPushButton;
class QWheelEvent;

namespace orbel::eventlog {

// The chart page: one parameter over all records, x = record index labelled with the
// record's date and time.
class EventChartPage : public QWidget {
    Q_OBJECT
public:
    explicit EventChartPage(QWidget* parent = nullptr);

    // The log stays owned by the caller; it labels the time axis until the next setLog.
    void setLog(const EventLog* log, const QStringList& chartList);
    void plot(std::uint8_t id);
    void plotSelected();
    void clearSeries();
    void zoom(double percent);
    // Zooms the time axis alone around a record position (Ctrl + wheel).
    void zoomTime(double percent, double around);
    // The first entry of the parameter list whose value changes over the
    // records (0 when none does): a flat line says nothing.
    int firstVaryingEntry() const;
    // Shows the time and value of the record nearest to x (a record index).
    void showValueAt(double x);

    QCustomPlot* chart() const { return m_chart; }
    QComboBox* parameterList() const { return m_list; }
    QLabel* timeRange() const { return m_timeRange; }
    QLabel* valueReadout() const { return m_readout; }
    QPushButton* zoomInButton() const { return m_zoomIn; }
    QPushButton* zoomOutButton() const { return m_zoomOut; }
    QPushButton* closeButton() const { return m_close; }

signals:
    void closeRequested();

private:
    void Chart1MouseWheel(QWheelEvent* event);
    void Chart1MouseMove(QMouseEvent* event);
    // Hands the chart the points its columns can show over the range in view.
    void sampleRangeInView();

    const EventLog* m_log = nullptr;
    QCustomPlot* m_chart;
    QComboBox* m_list;
    QLabel* m_timeRange;
    QLabel* m_readout;
    std::uint8_t m_plotted = 0;
    chart::ColumnSampler m_samples;
    QPushButton* m_refresh;
    QPushButton* m_zoomIn;
    QPushButton* m_zoomOut;
    QPushButton* m_close;
};

} // namespace orbel::eventlog
