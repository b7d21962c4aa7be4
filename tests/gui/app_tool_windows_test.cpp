#include "app_gui_fixture.h"

#include "app/ConfigurationDesk.h"
#include "app/DeviceFilesDesk.h"
#include "app/DeviceReadsDesk.h"
#include "app/ProgramSetup.h"
#include "app/ToolWindows.h"
#include "link/ui/TDebugForm.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QWindow>

namespace orbel::guitest {
namespace {

class ToolWindowsTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        m_desk = std::make_unique<app::ConfigurationDesk>(*m_session, *m_main, m_prompts, m_files);
        m_reads = std::make_unique<app::DeviceReadsDesk>(*m_session, *m_main, m_prompts, m_files, m_dir.path());
        m_deviceFiles = std::make_unique<app::DeviceFilesDesk>(*m_session, *m_main, m_prompts, m_files);
        m_main->show();
    }
    void TearDown() override
    {
        m_deviceFiles.reset();
        m_reads.reset();
        m_desk.reset();
    }

    QWidget* window(const char* objectName) const
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String(objectName))
                return w;
        }
        return nullptr;
    }

    std::unique_ptr<app::ConfigurationDesk> m_desk;
    std::unique_ptr<app::DeviceReadsDesk> m_reads;
    std::unique_ptr<app::DeviceFilesDesk> m_deviceFiles;
};

// Every tool window belongs to the main window (the window manager keeps it
// above it) and keeps a frame that can be maximised.
TEST_F(ToolWindowsTest, ToolWindowsStayAboveTheMainWindow)
{
    for (const char* name : {"TDebugForm", "TCSDForm", "TLogForm", "TTelemetriaForm", "TErrorLogForm",
                             "TEventLogReaderForm", "CANForm", "TAccelProfForm"}) {
        SCOPED_TRACE(name);
        QWidget* w = window(name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->parentWidget(), m_main.get());
        EXPECT_EQ(w->windowType(), Qt::Dialog);
        EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        w->show();
        ASSERT_NE(w->windowHandle(), nullptr);
        EXPECT_EQ(w->windowHandle()->transientParent(), m_main->windowHandle());
        w->close();
    }
}

// The menu item shows a closed window, brings back a minimised one instead of
// closing it, and closes one in view.
TEST_F(ToolWindowsTest, MenuItemBringsBackAMinimisedWindow)
{
    struct Case {
        const char* item;
        const char* window;
    };
    const Case cases[] = {{"CSDItem", "TCSDForm"}, {"EventLogViewerItem", "TEventLogReaderForm"},
                          {"AccelProfViewerItem", "TAccelProfForm"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        QWidget* w = window(c.window);
        action(c.item)->trigger();
        ASSERT_TRUE(w->isVisible());
        w->setWindowState(Qt::WindowMinimized);
        action(c.item)->trigger();
        EXPECT_TRUE(w->isVisible());
        EXPECT_FALSE(w->isMinimized());
        action(c.item)->trigger();
        EXPECT_FALSE(w->isVisible());
    }
}

// Beside a narrow main window; kept on screen beside one that fills the screen.
TEST_F(ToolWindowsTest, DebugWindowOpensOnScreen)
{
    const QRect area = m_main->screen()->availableGeometry();
    struct Case {
        const char* what;
        QSize mainSize;
        bool beside;
    };
    const Case cases[] = {{"narrow", QSize(area.width() / 3, area.height() / 2), true},
                          {"full", area.size(), false}};
    auto* shortcut = m_main->findChild<QShortcut*>();
    m_main->debugForm()->resize(200, 300);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_main->resize(c.mainSize);
        m_main->move(area.topLeft());
        emit shortcut->activated();
        TDebugForm* debug = m_main->debugForm();
        ASSERT_TRUE(debug->isVisible());
        EXPECT_TRUE(area.contains(debug->frameGeometry())) << debug->frameGeometry().x() << "," << debug->frameGeometry().y() << " " << debug->frameGeometry().width() << "x" << debug->frameGeometry().height() << " in " << area.width() << "x" << area.height();
        if (c.beside) {
            EXPECT_GT(debug->frameGeometry().left(), m_main->frameGeometry().center().x());
        } else {
            // No room beside it: not over its menus and "Отключить устройство".
            auto* start = button(m_main.get(), "StartButton");
            const QRect startOnScreen(start->mapToGlobal(QPoint(0, 0)), start->size());
            EXPECT_FALSE(debug->frameGeometry().intersects(startOnScreen));
        }
        emit shortcut->activated();
        EXPECT_FALSE(debug->isVisible());
    }
}

// With a window manager's frame (title bar 28 pixels) the whole frame lies on
// the screen: beside the main window where there is room, else below its buttons.
TEST(PlaceBesideTest, FrameStaysOnScreenAndOffTheButtons)
{
    const QRect area(0, 0, 1366, 740);
    const QMargins frame(4, 28, 4, 4);
    const QSize size(520, 520);
    struct Case {
        const char* what;
        QRect main;
        QRect buttons;
        int left; // of the frame
        bool clear; // off the buttons (no room below them: the lowest useful window covers them)
    };
    const Case cases[] = {
        {"room at the right", QRect(0, 0, 700, 600), QRect(0, 28, 700, 90), 700, true},
        {"room at the left", QRect(600, 0, 766, 600), QRect(600, 28, 766, 90), 72, true},
        {"centred 1100 wide", QRect(133, 20, 1100, 728), QRect(137, 48, 1092, 90), 1366 - 528, true},
        {"maximised", QRect(0, 0, 1366, 740), QRect(0, 28, 1366, 90), 1366 - 528, true},
        {"buttons down to 600", QRect(0, -10, 1366, 740), QRect(0, 0, 1366, 600), 1366 - 528, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QRect placed = app::PlaceBeside(c.main, c.buttons, size, frame, area).marginsAdded(frame);
        EXPECT_TRUE(area.contains(placed)) << placed.top() << " " << placed.bottom();
        EXPECT_EQ(placed.left(), c.left);
        EXPECT_GE(placed.height(), 200);
        EXPECT_EQ(placed.intersects(c.buttons), !c.clear);
    }
}

// Qt's own buttons speak Russian; captions carry no appended program name.
TEST(ProgramSetupTest, QtDialogsSpeakRussian)
{
    app::SetUpProgram();
    QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::Save);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Отмена"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QGuiApplication::applicationName());
}

} // namespace
} // namespace orbel::guitest
