/*
 * Drives the event log viewer window: choosing files, loading a log, stepping through records with
 * a scroll bar, and exporting to CSV, GPX or GeoJSON, and SQLite. Loads and exports go through
 * runInBackground, which starts one worker thread, shows the task label, progress bar and cancel
 * button, and later runs a completion callback on the form's thread. The worker and the form share
 * only m_done, m_total and m_cancelRequested, plus result holders in shared_ptr captured by both
 * lambdas. While m_worker is set, busy() refuses a second job, and updateControls enables buttons
 * from whether a non-empty log is loaded and whether a job runs.
 */
#include "eventlog/ui/TEventLogReaderForm.h"

#include "core/FileChooser.h"
#include "core/Prompts.h"
#include "eventlog/EventDatabase.h"
#include "eventlog/EventLogFile.h"
#include "eventlog/ParameterCatalogue.h"
#include "eventlog/TrackExport.h"
#include "eventlog/ui/EventChartPage.h"
#include "eventlog/ui/EventRecordPanel.h"
#include "eventlog/ui/TrackPage.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace orbel::eventlog {

namespace {

const QString kOpenFailed = QStringLiteral("Не удалось открыть файл!");
const QString kSaveFailed = QStringLiteral("Не удалось сохранить файл!");

} // namespace

TEventLogReaderForm::TEventLogReaderForm(Prompts& prompts, FileChooser& files, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_prompts(prompts)
    , m_files(files)
    , m_panel(new EventRecordPanel)
    , m_chart(new EventChartPage)
    , m_trackPage(new TrackPage)
    , m_tabs(new QTabWidget)
    , m_pages(new QStackedLayout)
    , m_open(new QPushButton(QStringLiteral("Открыть файл")))
    , m_position(new QLabel)
    , m_scrollBar(new QScrollBar(Qt::Horizontal))
    , m_save(new QPushButton(QStringLiteral("Сохранить в файл")))
    , m_plot(new QPushButton(QStringLiteral("Построить график")))
    , m_track(new QPushButton(QStringLiteral("Экспорт трека")))
    , m_database(new QPushButton(QStringLiteral("Экспорт в SQLite")))
    , m_progress(new QProgressBar)
    , m_cancel(new QPushButton(QStringLiteral("Отмена")))
    , m_task(new QLabel)
    , m_progressTimer(new QTimer(this))
{
    setObjectName("TEventLogReaderForm");
    setWindowTitle(QStringLiteral("Анализ данных журнала работы телематической аппаратуры"));
    m_open->setObjectName("OpenFileButton");
    m_position->setObjectName("ShowNumbRecordsLabel");
    m_scrollBar->setObjectName("ScrollBar1");
    m_save->setObjectName("SaveButton");
    m_plot->setObjectName("GraficButton");
    m_track->setObjectName("TrackExportButton");
    m_database->setObjectName("DatabaseExportButton");
    m_tabs->setObjectName("RecordTabs");

    auto* scroll = new QScrollArea;
    scroll->setWidget(m_panel);
    scroll->setWidgetResizable(true);
    m_tabs->addTab(scroll, QStringLiteral("Запись"));
    m_tabs->addTab(m_trackPage, QStringLiteral("Трек"));
    m_pages->addWidget(m_tabs);
    m_pages->addWidget(m_chart);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_open);
    bottom->addWidget(m_position);
    bottom->addWidget(m_scrollBar, 1);
    bottom->addWidget(m_save);
    bottom->addWidget(m_plot);
    bottom->addWidget(m_track);
    bottom->addWidget(m_database);
    auto* work = new QHBoxLayout;
    work->addWidget(m_task);
    work->addWidget(m_progress, 1);
    work->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_pages, 1);
    layout->addLayout(bottom);
    layout->addLayout(work);
    m_progress->setRange(0, 100);
    for (QWidget* w : std::initializer_list<QWidget*>{m_task, m_progress, m_cancel})
        w->hide();

    // Polls the shared counters every 100 ms instead of signalling from the worker. With 37 of 200
    // done the bar shows 37 * 100 / 200 = 18; a zero total shows 0.
    m_progressTimer->setInterval(100);
    connect(m_progressTimer, &QTimer::timeout, this, [this] {
        const std::size_t total = m_total;
        m_progress->setValue(total ? int(m_done * 100 / total) : 0);
    });
    connect(m_open, &QPushButton::clicked, this, &TEventLogReaderForm::OpenLogFile);
    connect(m_save, &QPushButton::clicked, this, &TEventLogReaderForm::SaveCsv);
    connect(m_plot, &QPushButton::clicked, this, &TEventLogReaderForm::Plot);
    connect(m_track, &QPushButton::clicked, this, &TEventLogReaderForm::SaveTrack);
    connect(m_database, &QPushButton::clicked, this, &TEventLogReaderForm::SaveDatabase);
    // A clicked track point selects its record through the 1-based scroll bar, clamped to INT_MAX,
    // so ScrollBar1Change then shows that record and its position.
    connect(m_trackPage->canvas(), &TrackCanvas::recordClicked, this, [this](std::size_t record) {
        m_scrollBar->setValue(int(std::min<std::size_t>(record + 1, INT_MAX)));
    });
    connect(m_cancel, &QPushButton::clicked, this, &TEventLogReaderForm::cancelWork);
    connect(m_scrollBar, &QScrollBar::valueChanged, this, &TEventLogReaderForm::ScrollBar1Change);
    connect(m_chart, &EventChartPage::closeRequested, this, &TEventLogReaderForm::CloseChart);
    FormShow();
}

TEventLogReaderForm::~TEventLogReaderForm()
{
    // The worker reads members such as m_log, so after asking it to stop the destructor waits for
    // it before they go away.
    cancelWork();
    if (m_worker)
        m_worker->wait();
}

void TEventLogReaderForm::showEvent(QShowEvent* event)
{
    // Only a show the program requests, not one from the window system, resets a viewer that has
    // no log.
    if (!event->spontaneous() && !m_log)
        FormShow();
    QWidget::showEvent(event);
}

void TEventLogReaderForm::closeEvent(QCloseEvent* event)
{
    // The wait must come before m_log.reset(), because a running job dereferences the log. The
    // chart is also handed nullptr before the log it points at is destroyed.
    cancelWork();
    if (m_worker)
        m_worker->wait();
    CloseChart();
    m_chart->setLog(nullptr, {});
    m_trackPage->setTrack({});
    m_log.reset();
    m_parameterIds.clear();
    m_chartList.clear();
    QWidget::closeEvent(event);
}

void TEventLogReaderForm::FormShow()
{
    // Blocked so that setting the range does not call ScrollBar1Change.
    const QSignalBlocker block(m_scrollBar);
    m_scrollBar->setRange(0, 0);
    m_position->setText(QStringLiteral("0/0"));
    m_panel->clear();
    updateControls();
}

void TEventLogReaderForm::updateControls()
{
    // Every button but Open also needs a non-empty log, and every button is off while a job runs;
    // the scroll bar depends only on the log.
    const bool loaded = m_log && !m_log->empty();
    m_open->setEnabled(!busy());
    m_scrollBar->setEnabled(loaded);
    m_save->setEnabled(loaded && !busy());
    m_plot->setEnabled(loaded && !busy());
    m_track->setEnabled(loaded && !busy());
    m_database->setEnabled(loaded && !busy());
}

void TEventLogReaderForm::OpenLogFile()
{
    const QString path = m_files.openFile(QStringLiteral("Открыть файл"), QStringLiteral("*.bx,*.bbx (*.bx *.bbx)"), QString());
    if (!path.isEmpty())
        loadFile(path);
}

void TEventLogReaderForm::SaveCsv()
{
    QString path = m_files.saveFile(QStringLiteral("Сохранить в файл"), QStringLiteral("csv (*.csv)"), QStringLiteral("BlackBox.csv"));
    if (path.isEmpty())
        return;
    // A suffix is added only when the chosen name has none: "log" becomes "log.csv", "log.txt"
    // stays as it is.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".csv");
    ExportCsv(path);
}

void TEventLogReaderForm::loadFile(const QString& path)
{
    // A request made while a worker runs is dropped without any signal.
    if (busy())
        return;
    // Holders shared by the worker lambda, which fills them, and the completion lambda, which
    // moves from them after the thread has finished.
    auto result = std::make_shared<LoadResult>();
    auto track = std::make_shared<TrackPoints>();
    runInBackground(
        QStringLiteral("Открытие файла"),
        [this, path, result, track] {
            *result = LoadEventLogFile(path, [this](std::size_t done, std::size_t total) {
                m_done = done;
                m_total = total;
                // Returning false tells the loader to stop once Cancel has been pressed.
                return !m_cancelRequested;
            });
            // The track points are built on the worker too, but only when a log was read.
            if (result->log)
                *track = BuildTrackPoints(*result->log);
        },
        [this, result, track] { finishLoad(std::move(*result), std::move(*track)); });
}

void TEventLogReaderForm::finishLoad(LoadResult result, TrackPoints track)
{
    // Any status other than CannotOpen and NotAnEventLog ends without a prompt, still reporting
    // false.
    if (result.status != LoadStatus::Loaded) {
        // The records of the previous file, if any, stay.
        if (result.status == LoadStatus::CannotOpen)
            m_prompts.warning(kWarningTitle, kOpenFailed);
        else if (result.status == LoadStatus::NotAnEventLog)
            m_prompts.warning(kWarningTitle, kNotAnEventLog);
        emit loadFinished(false);
        return;
    }
    // The chart drops its pointer to the old log before m_log is replaced, so it never points at a
    // destroyed log.
    CloseChart();
    m_chart->setLog(nullptr, {});
    m_log = std::make_unique<EventLog>(std::move(*result.log));
    m_parameterIds = ParameterIdList(*m_log);
    m_chartList.clear();
    for (const std::uint8_t id : m_parameterIds)
        if (const auto name = ParameterDisplayName(id))
            m_chartList.append(*name);
    // The chart list holds the display names of the ids that have one, sorted by name; ids without
    // a name are left out.
    std::sort(m_chartList.begin(), m_chartList.end());
    m_chart->setLog(m_log.get(), m_chartList);
    m_trackPage->setTrack(std::move(track));

    {
        // With signals blocked, the range change shows nothing; the first record is shown
        // explicitly below. 250 records give positions 1..250, an empty log 0..0, and sizes past
        // INT_MAX are clamped.
        const QSignalBlocker block(m_scrollBar);
        m_scrollBar->setRange(m_log->empty() ? 0 : 1, int(std::min<std::size_t>(m_log->size(), INT_MAX)));
        m_scrollBar->setValue(m_scrollBar->minimum());
    }
    if (m_log->empty()) {
        m_position->setText(QStringLiteral("0/0"));
        m_panel->clear();
    } else {
        ShowRecord(0);
    }
    updateControls();
    // The warning about unreadable records comes after the new log is already on screen.
    if (!m_log->cutRecords().empty())
        m_prompts.warning(kWarningTitle, UnreadableRecordsText(m_log->cutRecords()));
    emit loadFinished(true);
}

void TEventLogReaderForm::ExportCsv(const QString& path)
{
    if (busy() || !m_log)
        return;
    auto result = std::make_shared<ExportResult>(ExportResult::Failed);
    auto error = std::make_shared<QString>();
    runInBackground(
        QStringLiteral("Сохранение в файл"),
        [this, path, result, error] {
            *result = ExportEventCsv(
                *m_log, path,
                [this](std::size_t done, std::size_t total) {
                    m_done = done;
                    m_total = total;
                    return !m_cancelRequested;
                },
                error.get());
        },
        [this, path, result, error] {
            // Only a failure gets a prompt, naming the native path and the exporter's error text;
            // every result is still emitted.
            if (*result == ExportResult::Failed)
                m_prompts.warning(kWarningTitle,
                                  kSaveFailed + u'\r' + QDir::toNativeSeparators(path) + QStringLiteral(": ") + *error);
            emit exportFinished(*result);
        });
}

void TEventLogReaderForm::SaveTrack()
{
    QString path = m_files.saveFile(QStringLiteral("Экспорт трека"), QStringLiteral("GPX (*.gpx);;GeoJSON (*.json *.geojson)"),
                                    QStringLiteral("BlackBox.gpx"));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".gpx");
    ExportTrackFile(path);
}

void TEventLogReaderForm::ExportTrackFile(const QString& path)
{
    if (busy() || !m_log)
        return;
    // Compared in lower case, so "track.GeoJSON" is written as GeoJSON and any other suffix as
    // GPX.
    const QString suffix = QFileInfo(path).suffix().toLower();
    const TrackFormat format = suffix == QLatin1String("json") || suffix == QLatin1String("geojson") ? TrackFormat::GeoJson
                                                                                                   : TrackFormat::Gpx;
    auto result = std::make_shared<TrackResult>(TrackResult::WriteFailed);
    auto counts = std::make_shared<TrackCounts>();
    auto error = std::make_shared<QString>();
    // LogTrackRecords polls m_cancelRequested itself and nothing updates m_done or m_total here,
    // so the bar stays at 0 during a track export.
    runInBackground(
        QStringLiteral("Экспорт трека"),
        [this, path, format, result, counts, error] {
            *result = ExportTrack(LogTrackRecords(*m_log, [this] { return bool(m_cancelRequested); }), format, path,
                                  *counts, error.get());
        },
        [this, path, result, counts, error] {
            const QString skipped = QStringLiteral("Пропущено записей: без решения навигации %1, с координатами вне земного шара %2")
                                        .arg(counts->noFix)
                                        .arg(counts->offGlobe);
            // Empty and WriteFailed leave Failed; ReadFailed is passed on as Cancelled, with no
            // prompt.
            ExportResult shown = ExportResult::Failed;
            switch (*result) {
            case TrackResult::Written:
                shown = ExportResult::Written;
                // The skipped counts are shown after a successful write only when noFix or
                // offGlobe is non-zero.
                if (counts->noFix + counts->offGlobe > 0)
                    m_prompts.information(QStringLiteral("Экспорт трека"), skipped);
                break;
            case TrackResult::Empty:
                m_prompts.warning(kWarningTitle, QStringLiteral("Трек пуст: ни одной записи с действительными координатами.\r") + skipped);
                break;
            case TrackResult::ReadFailed:
                shown = ExportResult::Cancelled;
                break;
            case TrackResult::WriteFailed:
                m_prompts.warning(kWarningTitle,
                                  kSaveFailed + u'\r' + QDir::toNativeSeparators(path) + QStringLiteral(": ") + *error);
                break;
            }
            emit exportFinished(shown);
        });
}

void TEventLogReaderForm::SaveDatabase()
{
    // fileToAddTo is used because the import adds to an existing database as well as creating a
    // new one.
    QString path = m_files.fileToAddTo(QStringLiteral("Экспорт в базу данных SQLite (записи добавляются к базе)"),
                                       QStringLiteral("SQLite (*.sqlite *.db)"), QStringLiteral("BlackBox.sqlite"));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".sqlite");
    ExportDatabase(path);
}

void TEventLogReaderForm::ExportDatabase(const QString& path)
{
    if (busy() || !m_log)
        return;
    auto result = std::make_shared<DatabaseResult>(DatabaseResult::WriteFailed);
    auto counts = std::make_shared<DatabaseCounts>();
    auto error = std::make_shared<QString>();
    // The import gets a single source: the log's record pieces, with its record count as that
    // source's size.
    runInBackground(
        QStringLiteral("Экспорт в SQLite"),
        [this, path, result, counts, error] {
            *result = ImportEventLogs(
                path, {}, {{LogRecordPieces(*m_log), m_log->size()}}, *counts,
                [this](std::size_t done, std::size_t total) {
                    m_done = done;
                    m_total = total;
                    return !m_cancelRequested;
                },
                error.get());
        },
        [this, path, result, counts, error] {
            ExportResult shown = ExportResult::Failed;
            switch (*result) {
            case DatabaseResult::Imported:
                shown = ExportResult::Written;
                m_prompts.information(QStringLiteral("Экспорт в SQLite"),
                                      QStringLiteral("%1: добавлено записей %2, уже были в базе %3")
                                          .arg(QDir::toNativeSeparators(path))
                                          .arg(counts->added)
                                          .arg(counts->known));
                break;
            case DatabaseResult::Cancelled:
                shown = ExportResult::Cancelled;
                break;
            // Every other result shows DatabaseResultText with the path and the error text, and is
            // reported as Failed.
            default:
                m_prompts.warning(kWarningTitle, DatabaseResultText(*result) + u'\r' + QDir::toNativeSeparators(path)
                                                     + QStringLiteral(": ") + *error);
                break;
            }
            emit exportFinished(shown);
        });
}

void TEventLogReaderForm::runInBackground(const QString& what, std::function<void()> work, std::function<void()> done)
{
    // Counters and the cancel flag are reset before the thread exists, so a Cancel from the
    // previous job cannot stop this one.
    m_done = 0;
    m_total = 0;
    m_cancelRequested = false;
    m_worker = QThread::create(std::move(work));
    // Connected before start, so finished cannot be missed. The handler runs on the form's thread
    // and clears m_worker before done() and updateControls, so busy() is already false by then.
    connect(m_worker, &QThread::finished, this, [this, done = std::move(done)] {
        m_worker->deleteLater();
        m_worker = nullptr;
        m_progressTimer->stop();
        for (QWidget* w : std::initializer_list<QWidget*>{m_task, m_progress, m_cancel})
            w->hide();
        done();
        updateControls();
    });
    m_task->setText(what);
    m_progress->setValue(0);
    for (QWidget* w : std::initializer_list<QWidget*>{m_task, m_progress, m_cancel})
        w->show();
    m_progressTimer->start();
    // Called after m_worker is set, so busy() disables the buttons for the whole job.
    updateControls();
    m_worker->start();
}

// Only raises the flag; the job's callbacks read it, the worker ends on its own, and its
// completion callback still runs.
void TEventLogReaderForm::cancelWork() { m_cancelRequested = true; }

void TEventLogReaderForm::ScrollBar1Change(int position)
{
    // Position 0 exists only for an empty range and shows nothing; position p shows index p - 1.
    if (m_log && position >= 1)
        ShowRecord(std::size_t(position - 1));
}

void TEventLogReaderForm::ShowRecord(std::size_t index)
{
    // Indexes past the last record, or any index with no log, are ignored.
    if (!m_log || index >= m_log->size())
        return;
    m_position->setText(QStringLiteral("%1/%2").arg(index + 1).arg(m_log->size()));
    m_panel->showRecord(*m_log, index);
    m_trackPage->setSelectedRecord(index);
}

void TEventLogReaderForm::Plot()
{
    if (!m_log)
        return;
    // The record panel stays disabled while the chart page covers it; CloseChart enables it again.
    m_panel->setEnabled(false);
    m_pages->setCurrentWidget(m_chart);
    QComboBox* list = m_chart->parameterList();
    // The blocker keeps the index change silent, then plotSelected draws the chosen entry once; an
    // empty list gets index -1.
    const QSignalBlocker block(list);
    list->setCurrentIndex(list->count() > 0 ? m_chart->firstVaryingEntry() : -1);
    m_chart->plotSelected();
}

void TEventLogReaderForm::CloseChart()
{
    m_panel->setEnabled(true);
    // Page 0 is the tab widget, the first page the constructor added.
    m_pages->setCurrentIndex(0);
    m_chart->clearSeries();
}

} // namespace orbel::eventlog
