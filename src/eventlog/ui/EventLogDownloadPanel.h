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
    // False (the session says why) while another transfer holds the link.
    bool openFor(DownloadKind kind);

    QDateEdit* date1Picker() const { return m_date1; }
    QDateEdit* date2Picker() const { return m_date2; }
    QTimeEdit* time1Picker() const { return m_time1; }
    QTimeEdit* time2Picker() const { return m_time2; }
    QPushButton* intervalButton() const { return m_interval; }
    QPushButton* allButton() const { return m_all; }
    QPushButton* resumeButton() const { return m_resume; }
    QPushButton* closeButton() const { return m_close; }
    QLabel* receivedLabel() const { return m_received; }
    QProgressBar* progressBar1() const { return m_bar1; }
    QProgressBar* progressBar2() const { return m_bar2; }
    QGroupBox* requestGroup() const { return m_requestGroup; }
    QGroupBox* receiveGroup() const { return m_receiveGroup; }

signals:
    void closed();

private:
    void ZaprosButtonClick();
    void ZaprosAllButtonClick();
    void CloseRequestGroupBoxButtonClick();
    void showProgress();

    RequestFile& m_download;
    QGroupBox* m_requestGroup;
    QGroupBox* m_receiveGroup;
    QDateEdit* m_date1;
    QDateEdit* m_date2;
    QTimeEdit* m_time1;
    QTimeEdit* m_time2;
    QPushButton* m_interval;
    QPushButton* m_all;
    QPushButton* m_resume;
    QPushButton* m_close;
    QLabel* m_received;
    QProgressBar* m_bar1;
    QProgressBar* m_bar2;
};

} // namespace orbel::eventlog
