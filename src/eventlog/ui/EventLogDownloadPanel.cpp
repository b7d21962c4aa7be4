/*
 * Shows request pickers, buttons and two progress bars for a RequestFile download held by
 * reference. openFor asks the download to open for a kind, then sets the titles and which controls
 * show. The request buttons call RequestFile::request with the pickers or without them, and each
 * progressChanged copies the download's received text and bars into the widgets. Closing hides the
 * panel, tells the download, and resets the bars.
 */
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

#include <algorithm>
#include <climits>

namespace orbel::eventlog {

namespace {

// A progress bar counts in int; sizes up to 4 GB are scaled to fit. Only the
// wait for the terminal's first answer runs the busy animation: a range of
// 0..0 would run it on after the download ended.
void ShowBar(QProgressBar* bar, const RequestFile::Bar& b)
{
    if (b.busy) {
        bar->setRange(0, 0);
        return;
    }
    int shift = 0;
    // Example: a maximum of 3,000,000,000 exceeds INT_MAX, so one shift gives 1,500,000,000. The
    // value is capped at the maximum and shifted alike, so the filled share is kept.
    while ((b.maximum >> shift) > std::uint32_t(INT_MAX))
        ++shift;
    bar->setRange(0, std::max(1, int(b.maximum >> shift)));
    bar->setValue(int(std::min(b.value, b.maximum) >> shift));
}

} // namespace

EventLogDownloadPanel::EventLogDownloadPanel(RequestFile& download, QWidget* parent)
    : QWidget(parent)
    , m_download(download)
    , m_requestGroup(new QGroupBox(QStringLiteral("Запрос")))
    , m_receiveGroup(new QGroupBox(QStringLiteral("Прием")))
    , m_date1(new QDateEdit)
    , m_date2(new QDateEdit)
    , m_time1(new QTimeEdit)
    , m_time2(new QTimeEdit)
    , m_interval(new QPushButton(QStringLiteral("За интервал")))
    , m_all(new QPushButton(QStringLiteral("Всех файлов")))
    , m_resume(new QPushButton(QStringLiteral("Продолжить загрузку")))
    , m_close(new QPushButton(QStringLiteral("Закрыть")))
    , m_received(new QLabel(QStringLiteral("0/0")))
    , m_bar1(new QProgressBar)
    , m_bar2(new QProgressBar)
{
    setObjectName("RequestGroupBox");
    m_date1->setObjectName("Date1Picker");
    m_date2->setObjectName("Date2Picker");
    m_time1->setObjectName("Time1Picker");
    m_time2->setObjectName("Time2Picker");
    m_interval->setObjectName("ZaprosButton");
    m_all->setObjectName("ZaprosAllButton");
    m_resume->setObjectName("ResumeButton");
    m_resume->setToolTip(QStringLiteral("Продолжить прерванную загрузку с принятых записей (файл NAME.part)"));
    m_close->setObjectName("CloseRequestGroupBoxButton");
    m_received->setObjectName("ReciveBytesLabel");
    m_bar1->setObjectName("ProgressBar1");
    m_bar2->setObjectName("ProgressBar2");
    for (QDateEdit* d : {m_date1, m_date2})
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    for (QTimeEdit* t : {m_time1, m_time2})
        t->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    m_received->setAlignment(Qt::AlignHCenter);

    auto* pickers = new QGridLayout(m_requestGroup);
    pickers->addWidget(new QLabel(QStringLiteral("От:")), 0, 0);
    pickers->addWidget(m_date1, 0, 1);
    pickers->addWidget(m_time1, 0, 2);
    pickers->addWidget(new QLabel(QStringLiteral("До:")), 1, 0);
    pickers->addWidget(m_date2, 1, 1);
    pickers->addWidget(m_time2, 1, 2);
    pickers->addWidget(new QLabel(QStringLiteral("(время вводится в UTC стандарте)")), 2, 0, 1, 3);
    pickers->addWidget(new QLabel(QStringLiteral("Запрос файлов")), 3, 0);
    pickers->addWidget(m_interval, 3, 1);
    pickers->addWidget(m_all, 3, 2);
    pickers->addWidget(m_resume, 4, 1, 1, 2);

    auto* receive = new QVBoxLayout(m_receiveGroup);
    receive->addWidget(m_received);
    receive->addWidget(m_bar1);
    receive->addWidget(m_bar2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_requestGroup);
    layout->addWidget(m_receiveGroup);
    layout->addWidget(m_close, 0, Qt::AlignRight);

    connect(m_interval, &QPushButton::clicked, this, &EventLogDownloadPanel::ZaprosButtonClick);
    connect(m_all, &QPushButton::clicked, this, &EventLogDownloadPanel::ZaprosAllButtonClick);
    // The file is asked for on the click: the part it names decides what is continued.
    connect(m_resume, &QPushButton::clicked, &m_download, &RequestFile::resume);
    connect(m_close, &QPushButton::clicked, this, &EventLogDownloadPanel::CloseRequestGroupBoxButtonClick);
    connect(&m_download, &RequestFile::progressChanged, this, &EventLogDownloadPanel::showProgress);
    // The panel starts hidden; openFor shows it.
    hide();
}

bool EventLogDownloadPanel::openFor(DownloadKind kind)
{
    // When the download refuses this kind, the panel is left untouched and false is returned.
    if (!m_download.openPanel(kind))
        return false;
    const bool log = kind == DownloadKind::EventLog;
    m_requestGroup->setTitle(log ? QStringLiteral(" Запрос файла \"журнала событий\" ") : QStringLiteral(" Запрос изображений "));
    m_receiveGroup->setTitle(log ? QStringLiteral(" Прием файлов \"журнала событий\" ") : QStringLiteral(" Прием изображений "));
    // Only the event log kind offers resume, and it shows one bar instead of two.
    m_bar2->setVisible(!log);
    m_resume->setVisible(log);
    const QDateTime now = QDateTime::currentDateTime();
    // Both ends of the interval start at the current date and time.
    for (QDateEdit* d : {m_date1, m_date2})
        d->setDate(now.date());
    for (QTimeEdit* t : {m_time1, m_time2})
        t->setTime(now.time());
    show();
    return true;
}

void EventLogDownloadPanel::ZaprosButtonClick()
{
    // The pickers are read as UTC times and passed with true, while ZaprosAllButtonClick passes
    // false and no times.
    m_download.request(true, QDateTime(m_date1->date(), m_time1->time(), Qt::UTC), QDateTime(m_date2->date(), m_time2->time(), Qt::UTC));
}

void EventLogDownloadPanel::ZaprosAllButtonClick() { m_download.request(false); }

void EventLogDownloadPanel::CloseRequestGroupBoxButtonClick()
{
    hide();
    m_download.closePanel();
    // The bars return to 0 of 100, which also stops a busy animation left by a 0..0 range. Bar 2
    // is shown again, leaving openFor to decide its visibility.
    m_bar1->setRange(0, 100);
    m_bar1->setValue(0);
    m_bar2->setRange(0, 100);
    m_bar2->setValue(0);
    m_bar2->show();
    emit closed();
}

void EventLogDownloadPanel::showProgress()
{
    // Both bars are redrawn on every progressChanged, whichever one changed.
    m_received->setText(m_download.receivedText());
    ShowBar(m_bar1, m_download.bar1());
    ShowBar(m_bar2, m_download.bar2());
}

} // namespace orbel::eventlog
