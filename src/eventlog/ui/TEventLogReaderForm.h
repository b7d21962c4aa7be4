#pragma once

#include "eventlog/EventCsvExport.h"
#include "eventlog/EventLog.h"
#include "eventlog/EventLogFile.h"
#include "eventlog/TrackGeometry.h"

#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QScrollBar;
class QStackedLayout;
class QTabWidget;
class QThread;
class QTimer;

namespace orbel {
class FileChooser;
class Prompts;
}

namespace orbel::eventlog {

class EventChartPage;
class EventRecordPanel;
class TrackPage;

// The event log viewer: one record at a time on the record panel, a chart of one
// parameter over all records, the route on the track tab, the CSV, track and database exports.
// Opening and exporting run on a worker thread with a progress bar and a cancel button; the
// records are only read there.
class TEventLogReaderForm : public QWidget {
    Q_OBJECT
public:
    TEventLogReaderForm(Prompts& prompts, FileChooser& files, QWidget* parent = nullptr);
    ~TEventLogReaderForm() override;

    void OpenLogFile();
    void SaveCsv();
    // Start loading or exporting without a dialog; the result arrives by signal.
    void loadFile(const QString& path);
    void ExportCsv(const QString& path);
    // The track as GPX (".gpx", also for a name without a suffix) or GeoJSON (".json", ".geojson").
    void SaveTrack();
    void ExportTrackFile(const QString& path);
    // The records into an SQLite database (created, or added to).
    void SaveDatabase();
    void ExportDatabase(const QString& path);
    void ShowRecord(std::size_t index);
    void Plot();
    void CloseChart();
    void cancelWork();
    bool busy() const { return m_worker != nullptr; }

    std::size_t recordCount() const { return m_log ? m_log->size() : 0; }
    const std::vector<std::uint8_t>& parameterIds() const { return m_parameterIds; }
    QStringList chartList() const { return m_chartList; }

    EventRecordPanel* recordPanel() const { return m_panel; }
    EventChartPage* chartPage() const { return m_chart; }
    QTabWidget* tabs() const { return m_tabs; }
    TrackPage* trackPage() const { return m_trackPage; }
    QScrollBar* scrollBar() const { return m_scrollBar; }
    QLabel* positionLabel() const { return m_position; }
    QPushButton* openButton() const { return m_open; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* plotButton() const { return m_plot; }
    QPushButton* trackButton() const { return m_track; }
    QPushButton* databaseButton() const { return m_database; }
    QProgressBar* progressBar() const { return m_progress; }
    QPushButton* cancelButton() const { return m_cancel; }

signals:
    void loadFinished(bool loaded);
    void exportFinished(orbel::eventlog::ExportResult result);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormShow();
    void ScrollBar1Change(int position);
    void runInBackground(const QString& what, std::function<void()> work, std::function<void()> done);
    void finishLoad(LoadResult result, TrackPoints track);
    void updateControls();

    Prompts& m_prompts;
    FileChooser& m_files;
    std::unique_ptr<EventLog> m_log;
    std::vector<std::uint8_t> m_parameterIds;
    QStringList m_chartList;

    EventRecordPanel* m_panel;
    EventChartPage* m_chart;
    TrackPage* m_trackPage;
    QTabWidget* m_tabs;
    QStackedLayout* m_pages;
    QPushButton* m_open;
    QLabel* m_position;
    QScrollBar* m_scrollBar;
    QPushButton* m_save;
    QPushButton* m_plot;
    QPushButton* m_track;
    QPushButton* m_database;
    QProgressBar* m_progress;
    QPushButton* m_cancel;
    QLabel* m_task;
    QTimer* m_progressTimer;

    QThread* m_worker = nullptr;
    std::atomic<std::size_t> m_done{0};
    std::atomic<std::size_t> m_total{0};
    std::atomic<bool> m_cancelRequested{false};
};

} // namespace orbel::eventlog
