#include "shown_whole.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace orbel::guitest {
namespace {

// A label far down a page in a small scroll area: in view only while the
// area may scroll to it.
TEST(ShownWhole, LabelsBelowTheFoldCountOnlyWhenAScrollBarReachesThem)
{
    const struct {
        Qt::ScrollBarPolicy bar;
        bool cut;
    } cases[] = {
        {Qt::ScrollBarAsNeeded, false},
        {Qt::ScrollBarAlwaysOff, true},
    };
    for (const auto& c : cases) {
        QWidget window;
        auto* area = new QScrollArea;
        area->setVerticalScrollBarPolicy(c.bar);
        auto* page = new QWidget;
        page->setFixedSize(120, 600);
        auto* label = new QLabel(QStringLiteral("value"), page);
        label->setGeometry(10, 500, 100, 20);
        area->setWidget(page);
        (new QVBoxLayout(&window))->addWidget(area);
        window.resize(200, 150);
        window.show();
        QApplication::processEvents();
        EXPECT_EQ(!CutText(label).isEmpty(), c.cut) << CutText(label).toStdString();
    }
}

} // namespace
} // namespace orbel::guitest
