#include "telemetry/ui/TelemetryChart.h"

#include "telemetry/TelemetryJson.h"
#include "chart/ColumnGraph.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>
#include <QVBoxLayout>
#include <qcustomplot.h>

#include <algorithm>
#include <cmath>

namespace orbel::telemetry {
namespace {

const QList<QColor> kGraphColours{Qt::blue, Qt::red, QColor(0, 140, 0), Qt::magenta, QColor(200, 120, 0), Qt::darkCyan,
                                  Qt::black};

} // namespace

TelemetryChart::TelemetryChart(const TelemetryHistory& history, QWidget* parent)
    : QWidget(parent)
    , m_history(history)
    , m_list(new QListWidget(this))
    , m_minutes(new QSpinBox(this))
    , m_plot(new QCustomPlot(this))
{
    const TelemetryView start;
    for (const TelemetryItem item : TelemetryHistory::numericItems()) {
        auto* entry = new QListWidgetItem(TelemetryKey(item, start), m_list);
        entry->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        entry->setCheckState(Qt::Unchecked);
    }
    m_list->setAccessibleName(QStringLiteral("Значения на графике"));
    m_list->setMaximumWidth(260);
    connect(m_list, &QListWidget::itemChanged, this, [this] { rebuildGraphs(); });

    m_minutes->setRange(1, int(TelemetryHistory::kKeptSamples / 60));
    m_minutes->setValue(10);
    m_minutes->setSuffix(QStringLiteral(" мин"));
    connect(m_minutes, &QSpinBox::valueChanged, this, [this] { refresh(); });
    auto* minutesCaption = new QLabel(QStringLiteral("Последние"), this);
    minutesCaption->setBuddy(m_minutes);

    auto ticker = QSharedPointer<QCPAxisTickerDateTime>::create();
    ticker->setDateTimeFormat(QStringLiteral("hh:mm:ss"));
    m_plot->xAxis->setTicker(ticker);
    // The legend goes below the plot, never over its lines.
    m_plot->axisRect()->insetLayout()->take(m_plot->legend);
    m_plot->legend->setFillOrder(QCPLayoutGrid::foColumnsFirst);
    m_plot->legend->setWrap(3);
    m_plot->legend->setVisible(false);
    m_plot->setMinimumSize(400, 250);
    // Hours of samples redraw each second only as plain polylines.
    m_plot->setNotAntialiasedElements(QCP::aePlottables);
    m_plot->setPlottingHint(QCP::phFastPolylines, true);

    auto* top = new QHBoxLayout;
    top->addWidget(minutesCaption);
    top->addWidget(m_minutes);
    top->addStretch();
    auto* right = new QVBoxLayout;
    right->addLayout(top);
    right->addWidget(m_plot, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(right, 1);
}

void TelemetryChart::setTicked(std::size_t column, bool ticked)
{
    if (QListWidgetItem* item = m_list->item(int(column)))
        item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void TelemetryChart::setMinutes(int minutes)
{
    m_minutes->setValue(minutes);
}

void TelemetryChart::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refresh();
}

void TelemetryChart::rebuildGraphs()
{
    m_plot->clearGraphs();
    m_columns.clear();
    m_samples.clear();
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->item(row)->checkState() != Qt::Checked)
            continue;
        QCPGraph* graph = new chart::ColumnGraph(m_plot->xAxis, m_plot->yAxis);
        graph->setName(m_list->item(row)->text());
        graph->setPen(QPen(kGraphColours[qsizetype(m_columns.size()) % kGraphColours.size()], 1));
        m_columns.push_back(std::size_t(row));
    }
    placeLegend(!m_columns.empty());
    refresh();
}

// Below the plot while anything is charted; with nothing charted it would be an empty box.
void TelemetryChart::placeLegend(bool shown)
{
    QCPLayoutGrid* layout = m_plot->plotLayout();
    const bool placed = layout->hasElement(1, 0) && layout->element(1, 0) == m_plot->legend;
    if (shown && !placed) {
        layout->addElement(1, 0, m_plot->legend);
        layout->setRowStretchFactor(1, 0.001);
    } else if (!shown && placed) {
        layout->take(m_plot->legend);
        layout->simplify();
    }
    m_plot->legend->setVisible(shown);
}

// Each refresh appends the new samples to the samplers instead of sampling
// hours anew, counting by the history's serial numbers, not by time, so a
// sample stamped in the same millisecond as the one before is not lost. They
// start over when the graphs change, when samples they have not taken have
// left the history (cleared, or all of it replaced), when the clock went back,
// and when the samples the history has dropped outnumber those it keeps.
void TelemetryChart::followHistory()
{
    const auto& times = m_history.times();
    bool restart = m_samples.size() != m_columns.size() || m_next < m_history.firstSerial();
    std::size_t next = restart ? 0 : std::size_t(m_next - m_history.firstSerial());
    if (!restart && !m_samples.empty() && m_samples[0].size() > 0
        && ((next < times.size() && times[next] < m_samples[0].lastX()) || m_samples[0].size() > 2 * times.size()))
        restart = true;
    if (restart) {
        m_samples.assign(m_columns.size(), {});
        next = 0;
    }
    for (std::size_t g = 0; g < m_columns.size(); ++g) {
        const auto& values = m_history.values(m_columns[g]);
        for (std::size_t i = next; i < times.size(); ++i)
            m_samples[g].append(times[i], values[i]);
    }
    m_next = m_history.nextSerial();
}

void TelemetryChart::refresh()
{
    if (m_history.size() == 0) {
        m_plot->replot(QCustomPlot::rpQueuedReplot);
        return;
    }
    followHistory();
    const double last = m_history.times().back();
    const double from = last - 60.0 * m_minutes->value();
    // Samples the history has dropped stay out of view.
    const double kept = std::max(from, m_history.times().front());
    double low = INFINITY;
    double high = -INFINITY;
    // A long recording is drawn as what each pixel column can show.
    const int columns = m_plot->axisRect()->width() > 0 ? m_plot->axisRect()->width() : m_plot->width();
    for (std::size_t g = 0; g < m_columns.size(); ++g) {
        const chart::ColumnSampler& samples = m_samples[g];
        if (const auto span = samples.span(samples.firstAtOrAfter(kept), samples.size())) {
            low = std::min(low, span->low);
            high = std::max(high, span->high);
        }
        QVector<QCPGraphData> data;
        for (const chart::ChartPoint& p : samples.points(from, last, columns)) {
            if (p.x >= kept)
                data.append(QCPGraphData(p.x, p.y));
        }
        m_plot->graph(int(g))->data()->set(data, true);
    }
    m_plot->xAxis->setRange(from, last);
    if (std::isfinite(low)) {
        const double margin = high > low ? (high - low) * 0.05 : std::max(1.0, std::fabs(low) * 0.05);
        m_plot->yAxis->setRange(low - margin, high + margin);
    }
    if (isVisible())
        m_plot->replot(QCustomPlot::rpQueuedReplot);
}

} // namespace orbel::telemetry
