#pragma once

#include "eventlog/RequestFile.h"

#include <QWidget>

class QDateEdit;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimeEdit;

namespace orbel::eventlog {

// The main window's download panel for the event log or the stored images.
// The main window disables its menus while the panel is open and re-enables
// them on closed().
class EventLogDownloadPanel : public QWidget {
    Q_OBJECT
public:
    explicit EventLogDownloadPanel(RequestFile& download, QWidget* parent = nullptr);

    // A menu entry: captions for the kind, pickers at the current time, panel shown.
    void openFor(DownloadKind kind);

    QDateEdit* date1Picker() const { return date1_; }
    QDateEdit* date2Picker() const { return date2_; }
    QTimeEdit* time1Picker() const { return time1_; }
    QTimeEdit* time2Picker() const { return time2_; }
    QPushButton* intervalButton() const { return interval_; }
    QPushButton* allButton() const { return all_; }
    QPushButton* closeButton() const { return close_; }
    QLabel* receivedLabel() const { return received_; }
    QProgressBar* progressBar1() const { return bar1_; }
    QProgressBar* progressBar2() const { return bar2_; }
    QGroupBox* requestGroup() const { return requestGroup_; }
    QGroupBox* receiveGroup() const { return receiveGroup_; }

signals:
    void closed();

private:
    void ZaprosButtonClick();
    void ZaprosAllButtonClick();
    void CloseRequestGroupBoxButtonClick();
    void showProgress();

    RequestFile& download_;
    QGroupBox* requestGroup_;
    QGroupBox* receiveGroup_;
    QDateEdit* date1_;
    QDateEdit* date2_;
    QTimeEdit* time1_;
    QTimeEdit* time2_;
    QPushButton* interval_;
    QPushButton* all_;
    QPushButton* close_;
    QLabel* received_;
    QProgressBar* bar1_;
    QProgressBar* bar2_;
};

} // namespace orbel::eventlog
