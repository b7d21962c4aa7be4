#include "app_gui_fixture.h"

#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>

namespace orbel::guitest {
namespace {

class WindowFitTest : public MainWindowFixture {
protected:
    WindowFitTest()
        : MainWindowFixture(defaultTerminalOptions(), Whole::Program)
    {
    }
};

// The main window opens inside the screen (the test screen is smaller than
// 1366 × 768) with its status bar in view, and every page still fits the
// logical size of 1366 × 768 at 1.5× scaling with a panel and a title bar.
TEST_F(WindowFitTest, MainWindowFitsTheScreenWithItsStatusBar)
{
    m_main->show();
    const QRect area = m_main->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(m_main->frameGeometry()))
        << m_main->frameGeometry().width() << "x" << m_main->frameGeometry().height();
    QStatusBar* status = m_main->statusBar();
    ASSERT_TRUE(status->isVisible());
    EXPECT_TRUE(m_main->rect().contains(status->geometry()));
    EXPECT_GT(m_main->pageArea()->height(), 120) << "the pages keep room to work";

    const QSize scaled(1366 * 2 / 3, 768 * 2 / 3 - 40 - 30);
    const QSize needed = m_main->minimumSizeHint();
    EXPECT_LE(needed.width(), scaled.width());
    EXPECT_LE(needed.height(), scaled.height());
}

} // namespace
} // namespace orbel::guitest
