/*
 * Plots one log parameter against record index in QCustomPlot and labels the time axis with each
 * record's date and time. plot reads every record's value into a ColumnSampler and sets the axis
 * ranges. Every replot fires sampleRangeInView, which hands the graph only what the pixel columns
 * of the current x range can show. The ticker reads the log through a pointer to m_log, so setLog
 * steers the labels without replacing the ticker. Buttons and the wheel scale both axes about
 * their centres, and Ctrl with the wheel scales time about the cursor.
 */
#include "eventlog/ui/EventChartPage.h"

#include "eventlog/EventTexts.h"
#include "eventlog/ParameterCatalogue.h"
#include "chart/ColumnGraph.h"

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
    // This points at the page's own m_log member, so the labels follow whichever log is set at
    // drawing time.
    explicit RecordTimeTicker(const EventLog* const* log)
        : m_log(log)
    {
        // Few ticks: a date and time label is wide.
        setTickCount(4);
    }

protected:
    // Ticks fall on whole records at least one apart, so each tick can name a record.
    double getTickStep(const QCPRange& range) override { return std::max(1.0, std::round(QCPAxisTicker::getTickStep(range))); }

    QString getTickLabel(double tick, const QLocale&, QChar, int) override
    {
        const EventLog* log = *m_log;
        // No log, a tick outside the records, or a fractional tick gets an empty label.
        if (!log || tick < 0 || tick >= double(log->size()) || tick != std::floor(tick))
            return {};
        const QString text = DateTimeText(log->fixed(std::size_t(tick)).time);
        // The label splits into two lines: the first ten characters, then everything after the
        // character at index 10.
        return text.left(10) + u'\n' + text.mid(11);
    }

private:
    const EventLog* const* m_log;
};

// zoom divides 100 by these values. 102 gives a factor of about 0.98, a range about 2% narrower,
// which zooms in. 98 gives about 1.02, which zooms out.
constexpr double kZoomInPercent = 102;
constexpr double kZoomOutPercent = 98;

} // namespace

EventChartPage::EventChartPage(QWidget* parent)
    : QWidget(parent)
    , m_chart(new QCustomPlot)
    , m_list(new QComboBox)
    , m_timeRange(new QLabel)
    , m_readout(new QLabel)
    , m_refresh(new QPushButton(QStringLiteral("Обновить")))
    , m_zoomIn(new QPushButton(QStringLiteral("zoom+")))
    , m_zoomOut(new QPushButton(QStringLiteral("zoom-")))
    , m_close(new QPushButton(QStringLiteral("Закрыть")))
{
    setObjectName("GraficPanel");
    m_chart->setObjectName("Chart1");
    m_list->setObjectName("ParamListComboBox");
    m_timeRange->setObjectName("LabelTime");
    m_readout->setObjectName("ValueReadoutLabel");
    m_readout->setAccessibleName(QStringLiteral("Значение под курсором"));
    m_readout->setToolTip(QStringLiteral("Время и значение записи под курсором; Ctrl + колесо мыши: масштаб по времени"));
    m_refresh->setToolTip(QStringLiteral("Обновить график"));

    // graph(0) below refers to this graph, so it must be the first one added to the chart.
    new chart::ColumnGraph(m_chart->xAxis, m_chart->yAxis);
    // Each replot draws what the pixel columns in view can show (sampleRangeInView).
    m_chart->graph(0)->setAdaptiveSampling(false);
    m_chart->xAxis->setTicker(QSharedPointer<QCPAxisTicker>(new RecordTimeTicker(&m_log)));
    m_chart->setInteraction(QCP::iRangeDrag, true);
    m_chart->axisRect()->setRangeDrag(Qt::Horizontal | Qt::Vertical);
    // A million points redraw within a frame only as plain polylines.
    m_chart->setNotAntialiasedElements(QCP::aeAll);
    m_chart->setPlottingHint(QCP::phFastPolylines, true);

    auto* controls = new QHBoxLayout;
    controls->addWidget(new QLabel(QStringLiteral("Время (ось X)")));
    controls->addWidget(m_timeRange, 1);
    controls->addWidget(new QLabel(QStringLiteral("Параметр (ось Y)")));
    controls->addWidget(m_list, 1);
    for (QPushButton* b : {m_refresh, m_zoomIn, m_zoomOut, m_close})
        controls->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_chart, 1);
    layout->addWidget(m_readout);
    layout->addLayout(controls);

    connect(m_list, &QComboBox::currentIndexChanged, this, [this] { plotSelected(); });
    connect(m_refresh, &QPushButton::clicked, this, [this] { plotSelected(); });
    connect(m_zoomIn, &QPushButton::clicked, this, [this] { zoom(kZoomInPercent); });
    connect(m_zoomOut, &QPushButton::clicked, this, [this] { zoom(kZoomOutPercent); });
    connect(m_close, &QPushButton::clicked, this, &EventChartPage::closeRequested);
    connect(m_chart, &QCustomPlot::mouseWheel, this, &EventChartPage::Chart1MouseWheel);
    connect(m_chart, &QCustomPlot::mouseMove, this, &EventChartPage::Chart1MouseMove);
    // With this connection, every replot, including those from drags, resamples the range in view.
    connect(m_chart, &QCustomPlot::beforeReplot, this, &EventChartPage::sampleRangeInView);
}

void EventChartPage::setLog(const EventLog* log, const QStringList& chartList)
{
    // The ticker must never see a log that is about to go.
    m_log = nullptr;
    // clearSeries replots, which draws the tick labels, so m_log is already null while it runs.
    clearSeries();
    m_log = log;
    // The blocker stops the refill from firing plotSelected, so nothing is plotted until plot or
    // plotSelected is called.
    const QSignalBlocker block(m_list);
    m_list->clear();
    m_list->addItems(chartList);
}

void EventChartPage::plotSelected() { plot(ParameterIdByName(m_list->currentText())); }

void EventChartPage::plot(std::uint8_t id)
{
    // An id of 0 plots a flat line at 0 and leaves the readout blank. A record with no value for
    // id plots as 0.
    m_plotted = id;
    m_readout->clear();
    const std::size_t count = m_log ? m_log->size() : 0;
    std::vector<double> x(count);
    std::vector<double> y(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto value = id ? m_log->firstValue(i, id) : std::nullopt;
        x[i] = double(i);
        y[i] = value ? ChartValue(id, *value) : 0.0;
    }
    m_samples = chart::ColumnSampler(std::move(x), std::move(y));
    if (count > 0) {
        // A single record or a flat line still gets a range around it.
        const auto show = [](QCPAxis* axis, double low, double high) {
            // Example: a single record gives x from -0.5 to 0.5. If the sampler has no span, a
            // default ValueSpan is used.
            axis->setRange(high > low ? QCPRange(low, high) : QCPRange(low - 0.5, high + 0.5));
        };
        const chart::ValueSpan span = m_samples.span(0, count).value_or(chart::ValueSpan{});
        show(m_chart->xAxis, 0, double(count - 1));
        show(m_chart->yAxis, span.low, span.high);
    }
    if (m_log && !m_log->empty()) {
        m_timeRange->setText(DateTimeText(m_log->fixed(0).time) + QStringLiteral(" - ")
                            + DateTimeText(m_log->fixed(m_log->size() - 1).time)
                            + QStringLiteral(" (%1 записей)").arg(m_log->size()));
    } else {
        m_timeRange->clear();
    }
    m_chart->replot();
}

void EventChartPage::clearSeries()
{
    m_samples = {};
    m_chart->graph(0)->data()->clear();
    m_chart->replot();
}

void EventChartPage::sampleRangeInView()
{
    const QCPRange range = m_chart->xAxis->range();
    // Before the chart is laid out, its axis rect may have no width, so the widget width serves as
    // the column count.
    const int columns = m_chart->axisRect()->width() > 0 ? m_chart->axisRect()->width() : m_chart->width();
    QVector<QCPGraphData> data;
    for (const chart::ChartPoint& p : m_samples.points(range.lower, range.upper, columns))
        data.append(QCPGraphData(p.x, p.y));
    // Passing true tells QCustomPlot the data is already sorted by x, so the sampler must yield
    // points in increasing x.
    m_chart->graph(0)->data()->set(data, true);
}

void EventChartPage::zoom(double percent)
{
    // A percent above 100 gives a factor below 1, which narrows the range.
    const double factor = 100.0 / percent;
    m_chart->xAxis->scaleRange(factor, m_chart->xAxis->range().center());
    m_chart->yAxis->scaleRange(factor, m_chart->yAxis->range().center());
    m_chart->replot();
}

void EventChartPage::zoomTime(double percent, double around)
{
    m_chart->xAxis->scaleRange(100.0 / percent, around);
    m_chart->replot();
}

int EventChartPage::firstVaryingEntry() const
{
    if (!m_log || m_log->size() < 2)
        return 0;
    // A sample of the records is enough to see a change, and keeps a
    // million-record file quick.
    constexpr std::size_t kSamples = 4096;
    // Example: a million records give a step of 244, about 4,100 reads per parameter plus the last
    // record. A change that starts and ends between two sampled records goes unseen.
    const std::size_t step = std::max<std::size_t>(1, m_log->size() / kSamples);
    for (int entry = 0; entry < m_list->count(); ++entry) {
        const std::uint8_t id = ParameterIdByName(m_list->itemText(entry));
        // Entries that give no parameter id are skipped.
        if (!id)
            continue;
        const auto first = m_log->firstValue(0, id);
        for (std::size_t i = step; i < m_log->size(); i += step) {
            if (m_log->firstValue(i, id) != first)
                return entry;
        }
        if (m_log->firstValue(m_log->size() - 1, id) != first)
            return entry;
    }
    // 0 is also returned when no entry varies.
    return 0;
}

void EventChartPage::showValueAt(double x)
{
    if (!m_log || m_log->empty() || !m_plotted) {
        m_readout->clear();
        return;
    }
    // The cursor snaps to the nearest record, and outside 0..size-1 the readout clears.
    const double nearest = std::round(x);
    if (nearest < 0 || nearest >= double(m_log->size())) {
        m_readout->clear();
        return;
    }
    const auto record = std::size_t(nearest);
    const auto value = m_log->firstValue(record, m_plotted);
    const QString shown = value ? QLocale().toString(ChartValue(m_plotted, *value), 'g', 10) : QStringLiteral("нет значения");
    // Records are shown counted from 1, and the value uses up to 10 significant digits in the
    // current locale.
    m_readout->setText(QStringLiteral("Запись %1: %2, %3 = %4")
                          .arg(record + 1)
                          .arg(DateTimeText(m_log->fixed(record).time), m_list->currentText(), shown));
    m_readout->setAccessibleDescription(m_readout->text());
}

void EventChartPage::Chart1MouseMove(QMouseEvent* event)
{
    showValueAt(m_chart->xAxis->pixelToCoord(event->position().x()));
}

void EventChartPage::Chart1MouseWheel(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    if (event->modifiers().testFlag(Qt::ControlModifier)) {
        if (delta != 0)
            zoomTime(delta > 0 ? kZoomInPercent : kZoomOutPercent, m_chart->xAxis->pixelToCoord(event->position().x()));
        return;
    }
    if (delta > 0)
        zoom(kZoomInPercent);
    else if (delta < 0)
        zoom(kZoomOutPercent);
}

} // namespace orbel::eventlog
