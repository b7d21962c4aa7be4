#include "eventlog/ui/EventLogDownloadPanel.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <climits>

namespace orbel::eventlog {

namespace {

// A progress bar counts in int; sizes up to 4 GB are scaled to fit.
void ShowBar(QProgressBar* bar, const RequestFile::Bar& b)
{
    if (b.marquee) {
        bar->setRange(0, 0);
        return;
    }
    int shift = 0;
    while ((b.maximum >> shift) > std::uint32_t(INT_MAX))
        ++shift;
    bar->setRange(0, int(b.maximum >> shift));
    bar->setValue(int(std::min(b.value, b.maximum) >> shift));
}

} // namespace

EventLogDownloadPanel::EventLogDownloadPanel(RequestFile& download, QWidget* parent)
    : QWidget(parent)
    , download_(download)
    , requestGroup_(new QGroupBox(QStringLiteral("Запрос")))
    , receiveGroup_(new QGroupBox(QStringLiteral("Прием")))
    , date1_(new QDateEdit)
    , date2_(new QDateEdit)
    , time1_(new QTimeEdit)
    , time2_(new QTimeEdit)
    , interval_(new QPushButton(QStringLiteral("За интервал")))
    , all_(new QPushButton(QStringLiteral("Всех файлов")))
    , close_(new QPushButton(QStringLiteral("Закрыть")))
    , received_(new QLabel(QStringLiteral("0/0")))
    , bar1_(new QProgressBar)
    , bar2_(new QProgressBar)
{
    setObjectName("RequestGroupBox");
    date1_->setObjectName("Date1Picker");
    date2_->setObjectName("Date2Picker");
    time1_->setObjectName("Time1Picker");
    time2_->setObjectName("Time2Picker");
    interval_->setObjectName("ZaprosButton");
    all_->setObjectName("ZaprosAllButton");
    close_->setObjectName("CloseRequestGroupBoxButton");
    received_->setObjectName("ReciveBytesLabel");
    bar1_->setObjectName("ProgressBar1");
    bar2_->setObjectName("ProgressBar2");
    for (QDateEdit* d : {date1_, date2_})
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    for (QTimeEdit* t : {time1_, time2_})
        t->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    received_->setAlignment(Qt::AlignHCenter);

    auto* pickers = new QGridLayout(requestGroup_);
    pickers->addWidget(new QLabel(QStringLiteral("От:")), 0, 0);
    pickers->addWidget(date1_, 0, 1);
    pickers->addWidget(time1_, 0, 2);
    pickers->addWidget(new QLabel(QStringLiteral("До:")), 1, 0);
    pickers->addWidget(date2_, 1, 1);
    pickers->addWidget(time2_, 1, 2);
    pickers->addWidget(new QLabel(QStringLiteral("(время вводится в UTC стандарте)")), 2, 0, 1, 3);
    pickers->addWidget(new QLabel(QStringLiteral("Запрос файлов")), 3, 0);
    pickers->addWidget(interval_, 3, 1);
    pickers->addWidget(all_, 3, 2);

    auto* receive = new QVBoxLayout(receiveGroup_);
    receive->addWidget(received_);
    receive->addWidget(bar1_);
    receive->addWidget(bar2_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(requestGroup_);
    layout->addWidget(receiveGroup_);
    layout->addWidget(close_, 0, Qt::AlignRight);

    connect(interval_, &QPushButton::clicked, this, &EventLogDownloadPanel::ZaprosButtonClick);
    connect(all_, &QPushButton::clicked, this, &EventLogDownloadPanel::ZaprosAllButtonClick);
    connect(close_, &QPushButton::clicked, this, &EventLogDownloadPanel::CloseRequestGroupBoxButtonClick);
    connect(&download_, &RequestFile::progressChanged, this, &EventLogDownloadPanel::showProgress);
    hide();
}

void EventLogDownloadPanel::openFor(DownloadKind kind)
{
    download_.openPanel(kind);
    const bool log = kind == DownloadKind::EventLog;
    requestGroup_->setTitle(log ? QStringLiteral(" Запрос файла \"журнала событий\" ") : QStringLiteral(" Запрос изображений "));
    receiveGroup_->setTitle(log ? QStringLiteral(" Прием файлов \"журнала событий\" ") : QStringLiteral(" Прием изображений "));
    bar2_->setVisible(!log);
    const QDateTime now = QDateTime::currentDateTime();
    for (QDateEdit* d : {date1_, date2_})
        d->setDate(now.date());
    for (QTimeEdit* t : {time1_, time2_})
        t->setTime(now.time());
    show();
}

void EventLogDownloadPanel::ZaprosButtonClick()
{
    download_.request(true, QDateTime(date1_->date(), time1_->time(), Qt::UTC), QDateTime(date2_->date(), time2_->time(), Qt::UTC));
}

void EventLogDownloadPanel::ZaprosAllButtonClick() { download_.request(false); }

void EventLogDownloadPanel::CloseRequestGroupBoxButtonClick()
{
    hide();
    download_.closePanel();
    bar1_->setRange(0, 100);
    bar1_->setValue(0);
    bar2_->setRange(0, 100);
    bar2_->setValue(0);
    bar2_->show();
    emit closed();
}

void EventLogDownloadPanel::showProgress()
{
    received_->setText(download_.receivedText());
    ShowBar(bar1_, download_.bar1());
    ShowBar(bar2_, download_.bar2());
}

} // namespace orbel::eventlog
