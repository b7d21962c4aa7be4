#include "app_gui_fixture.h"

#include "telemetry/Telemetry.h"
#include "telemetry/TelemetryHistory.h"
#include "telemetry/ui/TTelemetriaForm.h"
#include "telemetry/ui/TelemetryChart.h"
#include "sim/VehicleMotion.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <qcustomplot.h>

namespace orbel::guitest {
namespace {

using telemetry::TelemetryItem;
using I = TelemetryItem;

class TelemetryWindowTest : public MainWindowFixture {
protected:
    telemetry::TTelemetriaForm& form() { return *m_main->telemetryForm(); }
    QString value(I item) { return form().valueLabel(item)->text(); }
    QColor colour(QLabel* label) { return label->palette().color(QPalette::Active, QPalette::WindowText); }

    void openWindow()
    {
        connectTerminal();
        action("TelemetriaItem")->trigger();
        ASSERT_TRUE(form().isVisible());
        ASSERT_TRUE(until([&] { return value(I::ModemImei) == defaultTerminalOptions().imei && value(I::Supply).endsWith(QStringLiteral(" В")); }));
    }
};

TEST_F(TelemetryWindowTest, MenuOpensTheWindowThatShowsTheTerminalsState)
{
    openWindow();
    EXPECT_TRUE(form().telemetry().isOpen());
    EXPECT_TRUE(form().windowTitle().startsWith(QStringLiteral("Телеметрия  ")));
    EXPECT_EQ(value(I::GnssVersion), QStringLiteral("01.23.45 от 12.11.2026"));
    EXPECT_EQ(form().captionLabel(I::BatteryConnected)->accessibleDescription(), QStringLiteral("да"));
    // The ignition shows blue while on. The simulated vehicle turns it off after minutes of its
    // clock, which a slow machine may already have run through while waiting for replies.
    const QString ignition = form().captionLabel(I::Ignition)->accessibleDescription();
    ASSERT_TRUE(ignition == QStringLiteral("вкл") || ignition == QStringLiteral("выкл")) << ignition.toStdString();
    EXPECT_EQ(colour(form().captionLabel(I::Ignition)) == QColor(Qt::blue), ignition == QStringLiteral("вкл"));
    // Sensor 3 of the 1-Wire bus is absent.
    EXPECT_EQ(colour(form().captionLabel(I::OneWire3)), QColor(0xC7, 0xC7, 0xC7));
    EXPECT_FALSE(form().captionLabel(I::Rs485Address3)->isEnabled());
    // Selector 0: the second RS-232 picture.
    EXPECT_FALSE(form().rs232Picture(1)->isVisible());
    EXPECT_TRUE(form().rs232Picture(2)->isVisible());

    // Each tick brings the next state: a minute into its next loop the vehicle cruises,
    // however far its clock ran while the window waited for replies.
    const qint64 loopMs = qint64(sim::VehicleMotion::kCycleS * 1000);
    m_clock.advanceMs(loopMs - m_clock.nowUs() / 1000 % loopMs + 60'000);
    bool cruising = false;
    for (int tick = 0; tick < 3 && !cruising; ++tick) {
        tickAndSettle();
        cruising = until([&] { return value(I::Speed) == QStringLiteral("60.0 км/ч"); }, 2000);
    }
    ASSERT_TRUE(cruising) << value(I::Speed).toStdString();
    EXPECT_EQ(value(I::Motion), QStringLiteral("движение"));

    action("TelemetriaItem")->trigger();
    EXPECT_FALSE(form().isVisible());
    EXPECT_FALSE(form().telemetry().isOpen());
}

// At 1366 × 768, also at 1.5× scaling (its logical size), every value is shown
// whole; a screen reader hears each value as the label's text, kept current,
// and its caption through the label relation.
TEST_F(TelemetryWindowTest, EveryValueIsWholeAndReadOutWithItsCaption)
{
    openWindow();
    ASSERT_EQ(value(I::ModemImei).size(), 15);
    ASSERT_EQ(value(I::GnssVersion), QStringLiteral("01.23.45 от 12.11.2026"));
    for (const QSize& screen : {QSize(1366, 768 - 30), QSize(1366 * 2 / 3, 768 * 2 / 3 - 40 - 30)}) {
        form().resize(screen);
        QApplication::processEvents();
        int checked = 0;
        for (QLabel* label : form().findChildren<QLabel*>()) {
            if (!label->objectName().startsWith(QLatin1String("Value")) || !label->isVisible() || label->text().isEmpty())
                continue;
            const std::string name = label->objectName().toStdString() + " " + label->text().toStdString();
            EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(label->text()))
                << name << " at " << screen.width() << " px";
            ++checked;
        }
        EXPECT_GT(checked, 30);
    }

    for (const I item : {I::ModemImei, I::SimNumber, I::GnssVersion, I::Latitude, I::Supply}) {
        QLabel* label = form().valueLabel(item);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(label);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->text(QAccessible::Name), label->text()) << label->objectName().toStdString();
        QStringList captions;
        for (const auto& [other, relation] : face->relations(QAccessible::Label))
            captions << other->text(QAccessible::Name);
        // The caption, beside the group's title.
        EXPECT_TRUE(captions.contains(form().captionLabel(item)->text())) << captions.join(u'|').toStdString();
    }
    // The next reply's value is what the reader hears.
    QAccessibleInterface* supply = QAccessible::queryAccessibleInterface(form().valueLabel(I::Supply));
    const QString before = value(I::Supply);
    for (int tick = 0; tick < 5 && value(I::Supply) == before; ++tick)
        tickAndSettle();
    EXPECT_EQ(supply->text(QAccessible::Name), value(I::Supply));
}

TEST_F(TelemetryWindowTest, DisconnectingClosesTheWindowAndKeepsItsValues)
{
    openWindow();
    const QString latitude = value(I::Latitude);
    m_session->disconnectTerminal();
    EXPECT_FALSE(form().isVisible());
    EXPECT_EQ(value(I::Latitude), latitude);
}

TEST_F(TelemetryWindowTest, CsvRecordsEveryReplyUntilStopped)
{
    openWindow();
    QPushButton* button = form().csvButton();
    m_files.path = m_dir.path(); // a folder: refused, nothing starts
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(button->text(), QStringLiteral("Записать в CSV"));
    EXPECT_TRUE(form().statusLabel()->text().contains(m_dir.path()));

    m_files.path = m_dir.filePath(QStringLiteral("live.csv"));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(button->text(), QStringLiteral("Остановить запись"));
    for (int tick = 0; tick < 2; ++tick) {
        const int before = form().csvLog().lines();
        tickAndSettle();
        ASSERT_TRUE(until([&] { return form().csvLog().lines() > before; }));
    }
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(button->text(), QStringLiteral("Записать в CSV"));
    tickAndSettle();
    QFile file(m_files.path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    EXPECT_EQ(lines.size(), 3); // header and two replies, none after the stop
    EXPECT_TRUE(lines[1].contains(QStringLiteral("01.23.45 от 12.11.2026").toUtf8()));
}

TEST_F(TelemetryWindowTest, ChartDrawsTheTickedValuesOverTime)
{
    openWindow();
    const auto supply = std::size_t(telemetry::TelemetryHistory::numericItems().indexOf(I::Supply));
    form().chart()->setTicked(supply, true);
    QCustomPlot* plot = form().chart()->plot();
    ASSERT_EQ(plot->graphCount(), 1);
    // Each tick's reply adds a point, however long it takes to arrive.
    const auto points = [&] { return plot->graphCount() == 1 ? plot->graph(0)->data()->size() : 0; };
    for (int tick = 0; tick < 3; ++tick) {
        const int before = points();
        m_clock.advanceMs(1000);
        m_session->tick();
        ASSERT_TRUE(until([&] { return points() > before; })) << "tick " << tick;
    }
    EXPECT_EQ(plot->graph(0)->name(), QStringLiteral("Бортовое напряжение"));
    EXPECT_GE(plot->graph(0)->data()->size(), 3);
    // The last point is the value the window shows, in volts.
    const QString shown = value(I::Supply);
    ASSERT_TRUE(shown.endsWith(QStringLiteral(" В"))) << shown.toStdString();
    const double volts = shown.chopped(2).toDouble();
    EXPECT_GT(volts, 10.0);
    EXPECT_NEAR((plot->graph(0)->data()->constEnd() - 1)->value, volts, 0.05);
    // The legend names the line below the plot, not over it.
    plot->replot();
    EXPECT_TRUE(plot->legend->visible());
    EXPECT_EQ(plot->legend->itemCount(), 1);
    EXPECT_FALSE(plot->legend->outerRect().intersects(plot->axisRect()->rect()));
    form().chart()->setTicked(supply, false);
    EXPECT_EQ(plot->graphCount(), 0);
    // Nothing charted: no empty legend box.
    plot->replot();
    EXPECT_FALSE(plot->legend->visible());
}

// The chart keeps its samplers between refreshes: what it draws is still the
// history in view, after the history dropped its oldest samples (here a
// distinct high value), was cleared, went back in time, or got a sample at
// the time of the last one.
TEST(TelemetryChartHistory, DrawsOnlyWhatTheHistoryHolds)
{
    using telemetry::TelemetryHistory;
    TelemetryHistory history;
    telemetry::TelemetryChart chart(history);
    chart.resize(1200, 700);
    chart.show();
    chart.setMinutes(int(TelemetryHistory::kKeptSamples / 60));
    chart.setTicked(0, true);
    QCustomPlot* plot = chart.plot();
    telemetry::TelemetryView view;
    const auto add = [&](double t, double value) {
        view[TelemetryHistory::numericItems()[0]].number = value;
        history.add(t, view);
    };
    const auto drawn = [&] {
        chart.refresh();
        QList<QPointF> points;
        for (auto it = plot->graph(0)->data()->constBegin(); it != plot->graph(0)->data()->constEnd(); ++it)
            points.append({it->key, it->value});
        return points;
    };

    // Two samples a second: the history holds three hours, the window six.
    const std::size_t dropped = 500;
    for (std::size_t i = 0; i < TelemetryHistory::kKeptSamples + dropped; ++i) {
        add(1000 + 0.5 * double(i), i < dropped ? 1000 : double(i % 30));
        if (i == 10 || i + 1 == dropped)
            drawn();
    }
    const QList<QPointF> rolled = drawn();
    ASSERT_FALSE(rolled.isEmpty());
    EXPECT_GE(rolled.front().x(), history.times().front());
    EXPECT_EQ(rolled.back(), QPointF(history.times().back(), double((TelemetryHistory::kKeptSamples + dropped - 1) % 30)));
    EXPECT_LT(plot->yAxis->range().upper, 100);

    for (const double start : {1e6, 10.0}) { // cleared, then on later or earlier times
        history.clear();
        for (int i = 0; i < 3; ++i)
            add(start + i, 5 + i);
        EXPECT_EQ(drawn(), (QList<QPointF>{{start, 5}, {start + 1, 6}, {start + 2, 7}})) << start;
    }
    // Two replies can arrive within one millisecond: the second is drawn too.
    add(12, 9);
    EXPECT_EQ(drawn().back(), QPointF(12, 9));
}

} // namespace
} // namespace orbel::guitest
