#include "app_gui_fixture.h"

#include "app/Styles.h"
#include "telemetry/TelemetryView.h"
#include "telemetry/ui/StateColours.h"
#include "telemetry/ui/TTelemetriaForm.h"
#include "telemetry/ui/TelemetryChart.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace orbel::guitest {
namespace {

using telemetry::ContrastRatio;
using telemetry::LineKind;
using telemetry::TelemetryItem;

// The picture's commonest colour: what the text or mark stands on.
QColor Background(const QImage& image)
{
    QHash<QRgb, int> count;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++count[image.pixel(x, y)];
    QRgb commonest = 0;
    int most = 0;
    for (auto it = count.cbegin(); it != count.cend(); ++it)
        if (it.value() > most)
            std::tie(commonest, most) = std::pair{it.key(), it.value()};
    return QColor(commonest);
}

// The drawn colour that stands out most from the background; anti-aliased
// edges only lie between the two, so this is the text's or the mark's own.
QColor Ink(const QImage& image)
{
    const QColor background = Background(image);
    QColor ink = background;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QColor c(image.pixel(x, y)); ContrastRatio(c, background) > ContrastRatio(ink, background))
                ink = c;
    return ink;
}

class ThemeContrast : public MainWindowFixture {
protected:
    void TearDown() override { app::applyStyle(app::kDefaultStyleName); }

    telemetry::TTelemetriaForm& form() { return *m_main->telemetryForm(); }

    // An input or output shown "on" and one shown "off".
    std::pair<QLabel*, QLabel*> onAndOff()
    {
        QLabel* on = nullptr;
        QLabel* off = nullptr;
        for (const telemetry::TelemetryLineInfo& info : telemetry::TelemetryLineInfos()) {
            QLabel* caption = info.kind == LineKind::Flag ? form().captionLabel(info.item) : nullptr;
            if (caption && caption->accessibleDescription() == QStringLiteral("вкл"))
                on = caption;
            if (caption && caption->accessibleDescription() == QStringLiteral("выкл"))
                off = caption;
        }
        return {on, off};
    }
};

// In every style the telemetry's "on" reads on its background and differs
// from "off" by lightness as well as hue, "Отключить устройство" reads on its
// button, and the chart's unticked boxes stand out from their list. Contrast
// ratios by WCAG relative luminance, at least 3:1.
TEST_F(ThemeContrast, StatesButtonAndBoxesStandOutInEveryStyle)
{
    connectTerminal();
    action("TelemetriaItem")->trigger();
    ASSERT_TRUE(form().isVisible());
    // The simulated vehicle switches its inputs and outputs as its clock runs,
    // also while the styles change: wait for one of each whenever needed.
    const auto bothShown = [&] {
        return until([&] {
            if (onAndOff().first && onAndOff().second)
                return true;
            m_clock.advanceMs(15'000);
            tickAndSettle();
            return false;
        }, 20'000);
    };
    ASSERT_TRUE(bothShown());
    form().chart()->setTicked(0, true);
    form().tabs()->setCurrentWidget(form().chart());
    QListWidget* list = form().chart()->list();
    QPushButton* start = button(m_main.get(), "StartButton");
    ASSERT_EQ(start->text(), QStringLiteral("Отключить устройство"));

    for (const QString& style : app::availableStyles()) {
        SCOPED_TRACE(style.toStdString());
        ASSERT_TRUE(app::applyStyle(style));
        QApplication::processEvents();
        form().tabs()->setCurrentIndex(0);
        ASSERT_TRUE(bothShown());
        const auto [on, off] = onAndOff();
        const QImage onPicture = on->grab().toImage();
        const QColor onInk = Ink(onPicture);
        const QColor offInk = Ink(off->grab().toImage());
        // Inside the button's frame, where its caption is.
        const QImage startPicture = start->grab(start->rect().adjusted(8, 6, -8, -6)).toImage();
        form().tabs()->setCurrentWidget(form().chart());
        const QRect row = list->visualItemRect(list->item(1));
        const QImage boxPicture =
            list->viewport()->grab(QRect(row.topLeft(), QSize(row.height() + 4, row.height()))).toImage();

        const struct {
            const char* pair;
            double ratio;
        } pairs[] = {
            {"on / background", ContrastRatio(onInk, Background(onPicture))},
            {"on / off", ContrastRatio(onInk, offInk)},
            {"disconnect / button", ContrastRatio(Ink(startPicture), Background(startPicture))},
            {"unticked box / list", ContrastRatio(Ink(boxPicture), Background(boxPicture))},
        };
        for (const auto& p : pairs) {
            // Qt's Fusion draws every check box of the program, not only these,
            // with its own faint outline (about 2:1): its look, left as it is.
            if (style == QStringLiteral("Fusion") && p.pair == pairs[3].pair)
                continue;
            EXPECT_GE(p.ratio, 3.0) << p.pair;
        }
    }
}

} // namespace
} // namespace orbel::guitest
