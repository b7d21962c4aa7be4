#pragma once

#include "eventlog/EventLog.h"

#include <QWidget>

class QComboBox;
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

    QCustomPlot* chart() const { return chart_; }
    QComboBox* parameterList() const { return list_; }
    QLabel* timeRange() const { return timeRange_; }
    QPushButton* refreshButton() const { return refresh_; }
    QPushButton* zoomInButton() const { return zoomIn_; }
    QPushButton* zoomOutButton() const { return zoomOut_; }
    QPushButton* closeButton() const { return close_; }

signals:
    void closeRequested();

private:
    void Chart1MouseWheel(QWheelEvent* event);

    const EventLog* log_ = nullptr;
    QCustomPlot* chart_;
    QComboBox* list_;
    QLabel* timeRange_;
    QPushButton* refresh_;
    QPushButton* zoomIn_;
    QPushButton* zoomOut_;
    QPushButton* close_;
};

} // namespace orbel::eventlog
