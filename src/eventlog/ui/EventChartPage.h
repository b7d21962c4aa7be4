#pragma once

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

    QCustomPlot* chart() const { return chart_; }
    QComboBox* parameterList() const { return list_; }
    QLabel* timeRange() const { return timeRange_; }
    QLabel* valueReadout() const { return readout_; }
    QPushButton* refreshButton() const { return refresh_; }
    QPushButton* zoomInButton() const { return zoomIn_; }
    QPushButton* zoomOutButton() const { return zoomOut_; }
    QPushButton* closeButton() const { return close_; }

signals:
    void closeRequested();

private:
    void Chart1MouseWheel(QWheelEvent* event);
    void Chart1MouseMove(QMouseEvent* event);

    const EventLog* log_ = nullptr;
    QCustomPlot* chart_;
    QComboBox* list_;
    QLabel* timeRange_;
    QLabel* readout_;
    std::uint8_t plotted_ = 0;
    QPushButton* refresh_;
    QPushButton* zoomIn_;
    QPushButton* zoomOut_;
    QPushButton* close_;
};

} // namespace orbel::eventlog
