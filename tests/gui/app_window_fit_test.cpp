#include "app_gui_fixture.h"

#include "app/Application.h"
#include "app/ConfigurationDesk.h"
#include "app/ToolWindows.h"
#include "config/ui/ConfigPages.h"

#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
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

// At 1366 × 768, also at 1.5× scaling (its logical size), no page scrolls
// sideways, and no tab caption or button beside the tabs is cut, even in the
// narrowest window the program allows.
TEST_F(WindowFitTest, PagesFitTheWidthAndTabsKeepTheirCaptions)
{
    config::ui::ConfigPages& pages = m_app->configuration().pages();
    m_main->show();
    for (const QSize& screen : {QSize(1366, 768 - 30), QSize(1366 * 2 / 3, 768 * 2 / 3 - 40 - 30)}) {
        m_main->resize(screen);
        for (const QString& path : pages.pagePaths()) {
            if (!pages.showPage(path))
                continue;
            QApplication::processEvents();
            auto* scroll = qobject_cast<QScrollArea*>(pages.page(path));
            ASSERT_NE(scroll, nullptr);
            EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible())
                << path.toStdString() << " at " << screen.width() << " px: needs "
                << scroll->widget()->minimumSizeHint().width() << " of " << scroll->viewport()->width();
        }
    }

    m_main->resize(m_main->minimumSizeHint());
    QApplication::processEvents();
    for (const QString& path : pages.pagePaths()) {
        if (!pages.showPage(path))
            continue;
        QApplication::processEvents();
        for (QTabWidget* tabs : m_main->pageArea()->findChildren<QTabWidget*>()) {
            if (!tabs->isVisible())
                continue;
            const QTabBar* bar = tabs->tabBar();
            for (int i = 0; i < bar->count(); ++i) {
                if (!bar->isTabVisible(i))
                    continue;
                EXPECT_GE(bar->tabRect(i).width(), bar->fontMetrics().horizontalAdvance(bar->tabText(i)))
                    << bar->tabText(i).toStdString();
            }
        }
        // The button beside the emergency call tabs, and the search field beside the main tabs.
        QTabBar* eraTabs = pages.pageControl(QStringLiteral("ЭРА ГЛОНАСС"))->tabBar();
        for (QWidget* beside : {m_main->findChild<QWidget*>(QStringLiteral("ERAButton")),
                                m_main->pageArea()->cornerWidget(Qt::TopRightCorner)}) {
            ASSERT_NE(beside, nullptr);
            if (!beside->isVisible())
                continue;
            EXPECT_GE(beside->width(), beside->sizeHint().width()) << path.toStdString();
            EXPECT_GE(beside->height(), beside->minimumSizeHint().height()) << path.toStdString();
            const QTabBar* bar = beside->isAncestorOf(static_cast<QWidget*>(pages.searchField())) ? m_main->pageArea()->tabBar() : eraTabs;
            QRect barRect; // the tabs themselves: a bar may reach under its neighbours
            for (int i = 0; i < bar->count(); ++i)
                if (bar->isTabVisible(i))
                    barRect |= bar->tabRect(i).intersected(bar->rect()).translated(bar->mapTo(m_main.get(), QPoint(0, 0)));
            const QRect besideRect(beside->mapTo(m_main.get(), QPoint(0, 0)), beside->size());
            EXPECT_FALSE(barRect.intersects(besideRect)) << path.toStdString() << " " << beside->objectName().toStdString();
        }
    }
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
