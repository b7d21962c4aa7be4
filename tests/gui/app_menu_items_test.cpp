/*
 * Runs the whole program through ProgramMenus, so the Application's menus, its event-log download
 * desk and the recording prompts are all live together. The tests check that every usable menu
 * item has a handler, that a running download asks before disconnecting or closing, that the
 * download panel holds the busy lock while it is open, and that the panel's progress bars end on a
 * fixed value. Downloads write to paths set in m_files, and waits use until() so the simulator's
 * clock moves.
 */
#include "app_gui_fixture.h"

#include "app/EventLogDownloadDesk.h"
#include "app/MainMenus.h"
#include "eventlog/RequestFile.h"
#include "eventlog/ui/EventLogDownloadPanel.h"

#include <QDir>
#include <QFileInfo>
#include <QDateEdit>
#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace orbel::guitest {
namespace {

class ProgramMenus : public MainWindowFixture {
protected:
    ProgramMenus()
        : MainWindowFixture(defaultTerminalOptions(), Whole::Program)
    {
    }

    // Names come from two tables, the menu item rows and the menu bar commands, so both kinds are
    // covered.
    QStringList itemNames() const
    {
        QStringList names;
        for (const app::MenuItemRow& row : app::mainMenuItemRows())
            names << QLatin1String(row.name);
        for (const app::MenuRow& row : app::mainMenuBarCommands())
            names << QLatin1String(row.name);
        return names;
    }
    eventlog::EventLogDownloadPanel& panel() { return m_app->eventLogDownload().panel(); }
    // The menus the busy lock freezes ("Считывание данных" also needs a terminal).
    bool menusFree(bool connected = true) const
    {
        for (const char* name : {"FileConfig", "ControlMenu", "ReadDataMenu", "AnalysisMenu", "SettingsMenu"})
            if (!action(name)->isEnabled() && (connected || qstrcmp(name, "ReadDataMenu") != 0))
                return false;
        // The menus being enabled is not enough; the main panel must be enabled too.
        return m_main->findChild<QWidget*>(QStringLiteral("MainPanel"))->isEnabled();
    }
};

TEST_F(ProgramMenus, EveryItemOnScreenDoesSomething)
{
    connectTerminal();
    // Hidden: the RTK update on this model, and the two hidden by design;
    // every other item is shown.
    const QStringList mayBeHidden{QStringLiteral("UpdateRtkItem"), QStringLiteral("SystemFormatItem"),
                                  QStringLiteral("DebugButton")};
    for (const QString& name : itemNames()) {
        // A null result means the name is missing or is not a MenuItemAction, and either case ends
        // the test.
        const auto* item = qobject_cast<const app::MenuItemAction*>(m_main->menuAction(name));
        ASSERT_NE(item, nullptr) << qPrintable(name);
        // Only items that are both visible and enabled must have a handler.
        if (item->isVisible() && item->isEnabled()) {
            EXPECT_TRUE(item->handled()) << qPrintable(name) << " is shown and does nothing";
        }
        if (!mayBeHidden.contains(name)) {
            EXPECT_TRUE(item->isVisible()) << qPrintable(name);
        }
    }
    // Disabled by design, shown as such.
    EXPECT_FALSE(action("ClearBasket2Item")->isEnabled());
    EXPECT_FALSE(action("TrajectoryProfileItem")->isEnabled());
    // The hidden debug window's item has its shortcut's handler.
    EXPECT_TRUE(qobject_cast<const app::MenuItemAction*>(action("DebugButton"))->handled());
}

// Disconnecting or closing while a download runs asks first; "Нет" keeps it.
TEST_F(ProgramMenus, DisconnectingOrClosingDuringADownloadAsksFirst)
{
    const QString question = QStringLiteral("Внимание!|Идёт загрузка файла. Прервать загрузку?");
    connectTerminal();
    // The download is written to this path, and the event-log test later checks that the file is
    // not empty.
    m_files.path = m_dir.filePath(QStringLiteral("box.bbx"));
    action("EventLogItem")->trigger();
    QTest::mouseClick(panel().allButton(), Qt::LeftButton);
    ASSERT_TRUE(m_app->eventLogDownload().download().inProgress());
    // One answer for the button click and one for close(); since both are "no", the question
    // appears twice and the connection and window stay.
    m_prompts.answers = {false, false};
    QTest::mouseClick(button(m_main.get(), "StartButton"), Qt::LeftButton);
    m_main->close();
    EXPECT_EQ(m_prompts.shown().count(question), 2);
    EXPECT_EQ(m_session->connectionState(), ConnectionState::Connected);
    EXPECT_TRUE(m_main->isVisible());

    // A single "yes" lets the disconnect go ahead, which also ends the download.
    m_prompts.answers = {true};
    QTest::mouseClick(button(m_main.get(), "StartButton"), Qt::LeftButton);
    EXPECT_EQ(m_session->connectionState(), ConnectionState::Disconnected);
    EXPECT_FALSE(m_app->eventLogDownload().download().inProgress());
}

TEST_F(ProgramMenus, EventLogAndImagesOpenTheDownloadPanelUnderTheBusyLock)
{
    connectTerminal();
    m_files.path = m_dir.filePath(QStringLiteral("box.bbx"));
    action("EventLogItem")->trigger();
    ASSERT_TRUE(panel().isVisible());
    EXPECT_EQ(panel().requestGroup()->title(), QStringLiteral(" Запрос файла \"журнала событий\" "));
    // While the panel is open, the menus stay locked.
    EXPECT_FALSE(menusFree());

    QTest::mouseClick(panel().allButton(), Qt::LeftButton);
    ASSERT_TRUE(until([&] { return m_main->messages().contains(QStringLiteral("считан \"журнал событий\"")); }));
    EXPECT_GT(QFileInfo(m_files.path).size(), 0);
    EXPECT_FALSE(menusFree()) << "the panel is still open";
    QTest::mouseClick(panel().closeButton(), Qt::LeftButton);
    EXPECT_FALSE(panel().isVisible());
    EXPECT_TRUE(menusFree());

    action("ImagesItem")->trigger();
    EXPECT_EQ(panel().requestGroup()->title(), QStringLiteral(" Запрос изображений "));
    // The images item starts its transfer as soon as it is triggered.
    EXPECT_TRUE(m_session->transfers().running(Transfer::Images));
    EXPECT_FALSE(menusFree());
    // Losing the terminal closes the panel and frees the window.
    m_session->disconnectTerminal();
    EXPECT_FALSE(panel().isVisible());
    EXPECT_FALSE(m_session->transfers().running(Transfer::Images));
    EXPECT_TRUE(menusFree(false));
}

// The bars run the busy animation only while the terminal has not answered:
// a download that ended, with records, with images or with none, leaves them
// standing still (a determinate range).
TEST_F(ProgramMenus, DownloadBarsStandStillOnceADownloadEnded)
{
    struct Case {
        const char* item;
        bool interval; // an interval before any record: nothing to send
        const char* end;
        bool full;
    };
    const Case cases[] = {
        {"EventLogItem", false, "считан \"журнал событий\"", true},
        {"ImagesItem", false, "изображения считаны", true},
        {"EventLogItem", true, "записей нет", false},
    };
    connectTerminal();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " " + c.end);
        // Each case writes its own file, named from its index: download0, download1, download2.
        m_files.path = m_dir.filePath(QStringLiteral("download%1").arg(int(&c - cases)));
        action(c.item)->trigger();
        ASSERT_TRUE(panel().isVisible());
        // Messages from earlier cases are still there, so the wait below needs one more than this
        // count.
        const qsizetype ended = m_main->messages().count(QString::fromUtf8(c.end));
        if (c.interval) {
            // Dates chosen so the case's expected ending is the no-records message.
            panel().date1Picker()->setDate(QDate(2001, 1, 1));
            panel().date2Picker()->setDate(QDate(2001, 1, 2));
            QTest::mouseClick(panel().intervalButton(), Qt::LeftButton);
        } else {
            QTest::mouseClick(panel().allButton(), Qt::LeftButton);
        }
        ASSERT_TRUE(until([&] { return m_main->messages().count(QString::fromUtf8(c.end)) > ended; }));
        // Hidden bars are skipped; a visible bar needs a non-empty range and must sit at its
        // maximum after a full download, or at its minimum when there were no records.
        for (QProgressBar* bar : {panel().progressBar1(), panel().progressBar2()}) {
            if (!bar->isVisible())
                continue;
            EXPECT_GT(bar->maximum(), bar->minimum()) << qPrintable(bar->objectName());
            EXPECT_EQ(bar->value(), c.full ? bar->maximum() : bar->minimum()) << qPrintable(bar->objectName());
        }
        // Closing between cases makes the next trigger reopen the panel.
        QTest::mouseClick(panel().closeButton(), Qt::LeftButton);
    }
}

} // namespace
} // namespace orbel::guitest
