#include "app_gui_fixture.h"

#include "app/Application.h"
#include "app/ToolWindows.h"

#include <QApplication>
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

// The event log viewer opens large enough for its panels, within the screen.
TEST_F(WindowFitTest, EventLogViewerOpensWithRoomForItsPanels)
{
    QWidget* viewer = nullptr;
    for (QWidget* w : app::ToolWindowsOf(*m_main))
        if (w->objectName() == QLatin1String("TEventLogReaderForm"))
            viewer = w;
    ASSERT_NE(viewer, nullptr);
    viewer->show();
    const QSize needed = viewer->minimumSizeHint();
    EXPECT_GE(viewer->width(), needed.width());
    EXPECT_GE(viewer->height(), needed.height());
    EXPECT_TRUE(viewer->screen()->availableGeometry().contains(viewer->frameGeometry()));
}

// Every tool window opens again where and as large as it was left, maximised or not.
TEST_F(WindowFitTest, ToolWindowsKeepTheirGeometryBetweenRuns)
{
    const QList<QWidget*> windows = app::ToolWindowsOf(*m_main);
    ASSERT_GE(windows.size(), 8);
    QHash<QString, QRect> left;
    int n = 0;
    for (QWidget* w : windows) {
        w->show();
        if (w->objectName() == QLatin1String("TLogForm")) {
            w->showMaximized();
        } else {
            w->setGeometry(20 + 10 * n, 30 + 5 * n, 300 + 7 * n, 250 + 3 * n);
            left.insert(w->objectName(), w->geometry());
        }
        ++n;
        w->close();
    }

    app::LaunchOptions launch;
    launch.prompts = &m_prompts;
    launch.files = &m_files;
    launch.clipboard = &m_clipboard;
    launch.settingsPath = m_dir.filePath(QStringLiteral("SettingsUpdate.ini"));
    launch.realTimers = false;
    app::Application again(launch);
    for (QWidget* w : app::ToolWindowsOf(again.mainForm())) {
        SCOPED_TRACE(w->objectName().toStdString());
        if (w->objectName() == QLatin1String("TLogForm")) {
            EXPECT_TRUE(w->windowState().testFlag(Qt::WindowMaximized));
            continue;
        }
        ASSERT_TRUE(left.contains(w->objectName()));
        EXPECT_EQ(w->size(), left.value(w->objectName()).size());
        EXPECT_EQ(w->pos(), left.value(w->objectName()).topLeft());
    }
}

} // namespace
} // namespace orbel::guitest
