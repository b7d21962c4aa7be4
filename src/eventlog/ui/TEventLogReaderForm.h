#pragma once

#include "eventlog/EventCsvExport.h"
#include "eventlog/EventLog.h"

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
class QThread;
class QTimer;

namespace orbel {
class FileChooser;
class Prompts;
}

namespace orbel::eventlog {

class EventChartPage;
class EventRecordPanel;

// The event log viewer: one record at a time on the record panel, a chart of one
// parameter over all records, and the CSV export. Opening and exporting run on a worker
// thread with a progress bar and a cancel button; the records are only read there.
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
    void ShowRecord(std::size_t index);
    void Plot();
    void CloseChart();
    void cancelWork();
    bool busy() const { return worker_ != nullptr; }

    std::size_t recordCount() const { return log_ ? log_->size() : 0; }
    const std::vector<std::uint8_t>& parameterIds() const { return parameterIds_; }
    QStringList chartList() const { return chartList_; }

    EventRecordPanel* recordPanel() const { return panel_; }
    EventChartPage* chartPage() const { return chart_; }
    QScrollBar* scrollBar() const { return scrollBar_; }
    QLabel* positionLabel() const { return position_; }
    QPushButton* openButton() const { return open_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* plotButton() const { return plot_; }
    QProgressBar* progressBar() const { return progress_; }
    QPushButton* cancelButton() const { return cancel_; }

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
    void finishLoad(LoadResult result);
    void updateControls();

    Prompts& prompts_;
    FileChooser& files_;
    std::unique_ptr<EventLog> log_;
    std::vector<std::uint8_t> parameterIds_;
    QStringList chartList_;

    EventRecordPanel* panel_;
    EventChartPage* chart_;
    QStackedLayout* pages_;
    QPushButton* open_;
    QLabel* position_;
    QScrollBar* scrollBar_;
    QPushButton* save_;
    QPushButton* plot_;
    QProgressBar* progress_;
    QPushButton* cancel_;
    QLabel* task_;
    QTimer* progressTimer_;

    QThread* worker_ = nullptr;
    std::atomic<std::size_t> done_{0};
    std::atomic<std::size_t> total_{0};
    std::atomic<bool> cancel_requested_{false};
};

} // namespace orbel::eventlog
