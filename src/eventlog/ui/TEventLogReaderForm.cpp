#include "eventlog/ui/TEventLogReaderForm.h"

#include "core/FileChooser.h"
#include "core/Prompts.h"
#include "eventlog/EventLogFile.h"
#include "eventlog/ParameterCatalogue.h"
#include "eventlog/ui/EventChartPage.h"
#include "eventlog/ui/EventRecordPanel.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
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
    , prompts_(prompts)
    , files_(files)
    , panel_(new EventRecordPanel)
    , chart_(new EventChartPage)
    , pages_(new QStackedLayout)
    , open_(new QPushButton(QStringLiteral("Открыть файл")))
    , position_(new QLabel)
    , scrollBar_(new QScrollBar(Qt::Horizontal))
    , save_(new QPushButton(QStringLiteral("Сохранить в файл")))
    , plot_(new QPushButton(QStringLiteral("Построить график")))
    , progress_(new QProgressBar)
    , cancel_(new QPushButton(QStringLiteral("Отмена")))
    , task_(new QLabel)
    , progressTimer_(new QTimer(this))
{
    setObjectName("TEventLogReaderForm");
    setWindowTitle(QStringLiteral("Анализ данных журнала работы телематической аппаратуры"));
    open_->setObjectName("OpenFileButton");
    position_->setObjectName("ShowNumbRecordsLabel");
    scrollBar_->setObjectName("ScrollBar1");
    save_->setObjectName("SaveButton");
    plot_->setObjectName("GraficButton");

    auto* scroll = new QScrollArea;
    scroll->setWidget(panel_);
    scroll->setWidgetResizable(true);
    pages_->addWidget(scroll);
    pages_->addWidget(chart_);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(open_);
    bottom->addWidget(position_);
    bottom->addWidget(scrollBar_, 1);
    bottom->addWidget(save_);
    bottom->addWidget(plot_);
    auto* work = new QHBoxLayout;
    work->addWidget(task_);
    work->addWidget(progress_, 1);
    work->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pages_, 1);
    layout->addLayout(bottom);
    layout->addLayout(work);
    progress_->setRange(0, 100);
    for (QWidget* w : std::initializer_list<QWidget*>{task_, progress_, cancel_})
        w->hide();

    progressTimer_->setInterval(100);
    connect(progressTimer_, &QTimer::timeout, this, [this] {
        const std::size_t total = total_;
        progress_->setValue(total ? int(done_ * 100 / total) : 0);
    });
    connect(open_, &QPushButton::clicked, this, &TEventLogReaderForm::OpenLogFile);
    connect(save_, &QPushButton::clicked, this, &TEventLogReaderForm::SaveCsv);
    connect(plot_, &QPushButton::clicked, this, &TEventLogReaderForm::Plot);
    connect(cancel_, &QPushButton::clicked, this, &TEventLogReaderForm::cancelWork);
    connect(scrollBar_, &QScrollBar::valueChanged, this, &TEventLogReaderForm::ScrollBar1Change);
    connect(chart_, &EventChartPage::closeRequested, this, &TEventLogReaderForm::CloseChart);
    FormShow();
}

TEventLogReaderForm::~TEventLogReaderForm()
{
    cancelWork();
    if (worker_)
        worker_->wait();
}

void TEventLogReaderForm::showEvent(QShowEvent* event)
{
    if (!event->spontaneous() && !log_)
        FormShow();
    QWidget::showEvent(event);
}

void TEventLogReaderForm::closeEvent(QCloseEvent* event)
{
    cancelWork();
    if (worker_)
        worker_->wait();
    CloseChart();
    chart_->setLog(nullptr, {});
    log_.reset();
    parameterIds_.clear();
    chartList_.clear();
    QWidget::closeEvent(event);
}

void TEventLogReaderForm::FormShow()
{
    const QSignalBlocker block(scrollBar_);
    scrollBar_->setRange(0, 0);
    position_->setText(QStringLiteral("0/0"));
    panel_->clear();
    updateControls();
}

void TEventLogReaderForm::updateControls()
{
    const bool loaded = log_ && !log_->empty();
    open_->setEnabled(!busy());
    scrollBar_->setEnabled(loaded);
    save_->setEnabled(loaded && !busy());
    plot_->setEnabled(loaded && !busy());
}

void TEventLogReaderForm::OpenLogFile()
{
    const QString path = files_.openFile(QStringLiteral("Открыть файл"), QStringLiteral("*.bx,*.bbx (*.bx *.bbx)"), QString());
    if (!path.isEmpty())
        loadFile(path);
}

void TEventLogReaderForm::SaveCsv()
{
    QString path = files_.saveFile(QStringLiteral("Сохранить в файл"), QStringLiteral("csv (*.csv)"), QStringLiteral("BlackBox.csv"));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".csv");
    ExportCsv(path);
}

void TEventLogReaderForm::loadFile(const QString& path)
{
    if (busy())
        return;
    auto result = std::make_shared<LoadResult>();
    runInBackground(
        QStringLiteral("Открытие файла"),
        [this, path, result] {
            *result = LoadEventLogFile(path, [this](std::size_t done, std::size_t total) {
                done_ = done;
                total_ = total;
                return !cancel_requested_;
            });
        },
        [this, result] { finishLoad(std::move(*result)); });
}

void TEventLogReaderForm::finishLoad(LoadResult result)
{
    if (result.status != LoadStatus::Loaded) {
        // The records of the previous file, if any, stay.
        if (result.status == LoadStatus::CannotOpen)
            prompts_.warning(kWarningTitle, kOpenFailed);
        else if (result.status == LoadStatus::NotAnEventLog)
            prompts_.warning(kWarningTitle, kNotAnEventLog);
        emit loadFinished(false);
        return;
    }
    CloseChart();
    chart_->setLog(nullptr, {});
    log_ = std::make_unique<EventLog>(std::move(*result.log));
    parameterIds_ = ParameterIdList(*log_);
    chartList_.clear();
    for (const std::uint8_t id : parameterIds_)
        if (const auto name = ParameterDisplayName(id))
            chartList_.append(*name);
    std::sort(chartList_.begin(), chartList_.end());
    chart_->setLog(log_.get(), chartList_);

    {
        const QSignalBlocker block(scrollBar_);
        scrollBar_->setRange(log_->empty() ? 0 : 1, int(std::min<std::size_t>(log_->size(), INT_MAX)));
        scrollBar_->setValue(scrollBar_->minimum());
    }
    if (log_->empty()) {
        position_->setText(QStringLiteral("0/0"));
        panel_->clear();
    } else {
        ShowRecord(0);
    }
    updateControls();
    if (log_->size() < result.recordsInFile)
        prompts_.warning(kWarningTitle, BrokenRecordText(log_->size(), result.recordsInFile));
    emit loadFinished(true);
}

void TEventLogReaderForm::ExportCsv(const QString& path)
{
    if (busy() || !log_)
        return;
    auto result = std::make_shared<ExportResult>(ExportResult::Failed);
    runInBackground(
        QStringLiteral("Сохранение в файл"),
        [this, path, result] {
            *result = ExportEventCsv(*log_, path, [this](std::size_t done, std::size_t total) {
                done_ = done;
                total_ = total;
                return !cancel_requested_;
            });
        },
        [this, result] {
            if (*result == ExportResult::Failed)
                prompts_.warning(kWarningTitle, kSaveFailed);
            emit exportFinished(*result);
        });
}

void TEventLogReaderForm::runInBackground(const QString& what, std::function<void()> work, std::function<void()> done)
{
    done_ = 0;
    total_ = 0;
    cancel_requested_ = false;
    worker_ = QThread::create(std::move(work));
    connect(worker_, &QThread::finished, this, [this, done = std::move(done)] {
        worker_->deleteLater();
        worker_ = nullptr;
        progressTimer_->stop();
        for (QWidget* w : std::initializer_list<QWidget*>{task_, progress_, cancel_})
            w->hide();
        done();
        updateControls();
    });
    task_->setText(what);
    progress_->setValue(0);
    for (QWidget* w : std::initializer_list<QWidget*>{task_, progress_, cancel_})
        w->show();
    progressTimer_->start();
    updateControls();
    worker_->start();
}

void TEventLogReaderForm::cancelWork() { cancel_requested_ = true; }

void TEventLogReaderForm::ScrollBar1Change(int position)
{
    if (log_ && position >= 1)
        ShowRecord(std::size_t(position - 1));
}

void TEventLogReaderForm::ShowRecord(std::size_t index)
{
    if (!log_ || index >= log_->size())
        return;
    position_->setText(QStringLiteral("%1/%2").arg(index + 1).arg(log_->size()));
    panel_->showRecord(*log_, index);
}

void TEventLogReaderForm::Plot()
{
    if (!log_)
        return;
    panel_->setEnabled(false);
    pages_->setCurrentWidget(chart_);
    QComboBox* list = chart_->parameterList();
    const QSignalBlocker block(list);
    list->setCurrentIndex(list->count() > 0 ? chart_->firstVaryingEntry() : -1);
    chart_->plotSelected();
}

void TEventLogReaderForm::CloseChart()
{
    panel_->setEnabled(true);
    pages_->setCurrentIndex(0);
    chart_->clearSeries();
}

} // namespace orbel::eventlog
