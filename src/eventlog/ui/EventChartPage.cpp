#include "eventlog/ui/EventChartPage.h"

#include "eventlog/EventTexts.h"
#include "eventlog/ParameterCatalogue.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <qcustomplot.h>

#include <cmath>

namespace orbel::eventlog {

namespace {

// Whole-record ticks labelled with the record's date and time.
class RecordTimeTicker : public QCPAxisTicker {
public:
    explicit RecordTimeTicker(const EventLog* const* log)
        : log_(log)
    {
        // Few ticks: a date and time label is wide.
        setTickCount(4);
    }

protected:
    double getTickStep(const QCPRange& range) override { return std::max(1.0, std::round(QCPAxisTicker::getTickStep(range))); }

    QString getTickLabel(double tick, const QLocale&, QChar, int) override
    {
        const EventLog* log = *log_;
        if (!log || tick < 0 || tick >= double(log->size()) || tick != std::floor(tick))
            return {};
        const QString text = DateTimeText(log->fixed(std::size_t(tick)).time);
        return text.left(10) + u'\n' + text.mid(11);
    }

private:
    const EventLog* const* log_;
};

constexpr double kZoomInPercent = 102;
constexpr double kZoomOutPercent = 98;

} // namespace

EventChartPage::EventChartPage(QWidget* parent)
    : QWidget(parent)
    , chart_(new QCustomPlot)
    , list_(new QComboBox)
    , timeRange_(new QLabel)
    , readout_(new QLabel)
    , refresh_(new QPushButton(QStringLiteral("Обновить")))
    , zoomIn_(new QPushButton(QStringLiteral("zoom+")))
    , zoomOut_(new QPushButton(QStringLiteral("zoom-")))
    , close_(new QPushButton(QStringLiteral("Закрыть")))
{
    setObjectName("GraficPanel");
    chart_->setObjectName("Chart1");
    list_->setObjectName("ParamListComboBox");
    timeRange_->setObjectName("LabelTime");
    readout_->setObjectName("ValueReadoutLabel");
    readout_->setAccessibleName(QStringLiteral("Значение под курсором"));
    readout_->setToolTip(QStringLiteral("Время и значение записи под курсором; Ctrl + колесо мыши: масштаб по времени"));
    refresh_->setToolTip(QStringLiteral("Обновить график"));

    chart_->addGraph();
    chart_->graph(0)->setAdaptiveSampling(true);
    chart_->xAxis->setTicker(QSharedPointer<QCPAxisTicker>(new RecordTimeTicker(&log_)));
    chart_->setInteraction(QCP::iRangeDrag, true);
    chart_->axisRect()->setRangeDrag(Qt::Horizontal | Qt::Vertical);
    // A million points redraw within a frame only as plain polylines.
    chart_->setNotAntialiasedElements(QCP::aeAll);
    chart_->setPlottingHint(QCP::phFastPolylines, true);

    auto* controls = new QHBoxLayout;
    controls->addWidget(new QLabel(QStringLiteral("Время (ось X)")));
    controls->addWidget(timeRange_, 1);
    controls->addWidget(new QLabel(QStringLiteral("Параметр (ось Y)")));
    controls->addWidget(list_, 1);
    for (QPushButton* b : {refresh_, zoomIn_, zoomOut_, close_})
        controls->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(chart_, 1);
    layout->addWidget(readout_);
    layout->addLayout(controls);

    connect(list_, &QComboBox::currentIndexChanged, this, [this] { plotSelected(); });
    connect(refresh_, &QPushButton::clicked, this, [this] { plotSelected(); });
    connect(zoomIn_, &QPushButton::clicked, this, [this] { zoom(kZoomInPercent); });
    connect(zoomOut_, &QPushButton::clicked, this, [this] { zoom(kZoomOutPercent); });
    connect(close_, &QPushButton::clicked, this, &EventChartPage::closeRequested);
    connect(chart_, &QCustomPlot::mouseWheel, this, &EventChartPage::Chart1MouseWheel);
    connect(chart_, &QCustomPlot::mouseMove, this, &EventChartPage::Chart1MouseMove);
}

void EventChartPage::setLog(const EventLog* log, const QStringList& chartList)
{
    // The ticker must never see a log that is about to go.
    log_ = nullptr;
    clearSeries();
    log_ = log;
    const QSignalBlocker block(list_);
    list_->clear();
    list_->addItems(chartList);
}

void EventChartPage::plotSelected() { plot(ParameterIdByName(list_->currentText())); }

void EventChartPage::plot(std::uint8_t id)
{
    plotted_ = id;
    readout_->clear();
    QVector<QCPGraphData> points;
    if (log_) {
        points.resize(qsizetype(log_->size()));
        for (std::size_t i = 0; i < log_->size(); ++i) {
            const auto value = id ? log_->firstValue(i, id) : std::nullopt;
            points[qsizetype(i)] = {double(i), value ? ChartValue(id, *value) : 0.0};
        }
    }
    chart_->graph(0)->data()->set(points, true);
    chart_->rescaleAxes();
    if (log_ && !log_->empty()) {
        timeRange_->setText(DateTimeText(log_->fixed(0).time) + QStringLiteral(" - ")
                            + DateTimeText(log_->fixed(log_->size() - 1).time)
                            + QStringLiteral(" (%1 записей)").arg(log_->size()));
    } else {
        timeRange_->clear();
    }
    chart_->replot();
}

void EventChartPage::clearSeries()
{
    chart_->graph(0)->data()->clear();
    chart_->replot();
}

void EventChartPage::zoom(double percent)
{
    const double factor = 100.0 / percent;
    chart_->xAxis->scaleRange(factor, chart_->xAxis->range().center());
    chart_->yAxis->scaleRange(factor, chart_->yAxis->range().center());
    chart_->replot();
}

void EventChartPage::zoomTime(double percent, double around)
{
    chart_->xAxis->scaleRange(100.0 / percent, around);
    chart_->replot();
}

int EventChartPage::firstVaryingEntry() const
{
    if (!log_ || log_->size() < 2)
        return 0;
    // A sample of the records is enough to see a change, and keeps a
    // million-record file quick.
    constexpr std::size_t kSamples = 4096;
    const std::size_t step = std::max<std::size_t>(1, log_->size() / kSamples);
    for (int entry = 0; entry < list_->count(); ++entry) {
        const std::uint8_t id = ParameterIdByName(list_->itemText(entry));
        if (!id)
            continue;
        const auto first = log_->firstValue(0, id);
        for (std::size_t i = step; i < log_->size(); i += step) {
            if (log_->firstValue(i, id) != first)
                return entry;
        }
        if (log_->firstValue(log_->size() - 1, id) != first)
            return entry;
    }
    return 0;
}

void EventChartPage::showValueAt(double x)
{
    if (!log_ || log_->empty() || !plotted_) {
        readout_->clear();
        return;
    }
    const double nearest = std::round(x);
    if (nearest < 0 || nearest >= double(log_->size())) {
        readout_->clear();
        return;
    }
    const auto record = std::size_t(nearest);
    const auto value = log_->firstValue(record, plotted_);
    const QString shown = value ? QLocale().toString(ChartValue(plotted_, *value), 'g', 10) : QStringLiteral("нет значения");
    readout_->setText(QStringLiteral("Запись %1: %2, %3 = %4")
                          .arg(record + 1)
                          .arg(DateTimeText(log_->fixed(record).time), list_->currentText(), shown));
    readout_->setAccessibleDescription(readout_->text());
}

void EventChartPage::Chart1MouseMove(QMouseEvent* event)
{
    showValueAt(chart_->xAxis->pixelToCoord(event->position().x()));
}

void EventChartPage::Chart1MouseWheel(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    if (event->modifiers().testFlag(Qt::ControlModifier)) {
        if (delta != 0)
            zoomTime(delta > 0 ? kZoomInPercent : kZoomOutPercent, chart_->xAxis->pixelToCoord(event->position().x()));
        return;
    }
    if (delta > 0)
        zoom(kZoomInPercent);
    else if (delta < 0)
        zoom(kZoomOutPercent);
}

} // namespace orbel::eventlog
