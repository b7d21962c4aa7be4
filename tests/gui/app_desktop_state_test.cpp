/*
 * Tests for state kept across runs in ini files. Each file dialog remembers its last folder, keyed
 * by title and filter. A state file that cannot be written gives one report line per file. A
 * window's size comes back by object name. Saved and opened configurations appear in a
 * recent-files menu. Each test writes its ini files into its own temporary folder, so no state
 * leaks between tests.
 */
#include "app_gui_fixture.h"

#include "app/ConfigurationDesk.h"
#include "app/DialogFolders.h"
#include "app/RecentFiles.h"
#include "app/StateFiles.h"
#include "app/WindowGeometry.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace orbel::guitest {
namespace {

TEST(DialogFolders, EachDialogOpensWhereItWasLastUsed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("configs"));
    ASSERT_TRUE(QDir(dir.path()).mkpath("logs"));
    // Only the ini path is given; the file is written on the first remember, not here.
    const app::DialogFolders folders(dir.filePath("Folders.ini"));
    const QString open = QStringLiteral("Открыть из файла");
    const QString filter = QStringLiteral("файл конфигурации (*.cfg)");

    // Before first use, the proposal stands.
    EXPECT_EQ(folders.proposal(open, filter, "/start/fileConf.cfg"), "/start/fileConf.cfg");
    // Stores the folder of configs/a.cfg for this title and filter pair.
    folders.remember(open, filter, dir.filePath("configs/a.cfg"));
    // An empty path stands for a cancelled dialog; the first case below still expects the configs
    // folder, so it must not overwrite it.
    folders.remember(open, filter, QString()); // a cancel changes nothing
    // A second key with its own folder, to show that keys do not mix.
    folders.remember("Сохранить в файл", "*.txt", dir.filePath("logs/x.txt"));

    struct Case {
        QString title;
        QString filter;
        QString proposed;
        QString expected;
    };
    // Expected results. A remembered folder replaces only the folder part, so /start/fileConf.cfg
    // becomes configs/fileConf.cfg. A proposed folder is replaced whole. Reusing the filter under
    // another title leaves the proposal alone.
    const Case cases[] = {
        {open, filter, "/start/fileConf.cfg", dir.filePath("configs/fileConf.cfg")}, // the name is kept
        {open, filter, dir.path(), dir.filePath("configs")},                        // a folder proposed
        {"Сохранить в файл", "*.txt", "/start/LogError.txt", dir.filePath("logs/LogError.txt")},
        {"Сохранить в файл", filter, "/start/f.cfg", "/start/f.cfg"},                // another dialog
    };
    for (const Case& c : cases)
        EXPECT_EQ(folders.proposal(c.title, c.filter, c.proposed), c.expected) << c.title.toStdString();

    // A folder that is gone is forgotten in favour of the proposal.
    ASSERT_TRUE(QDir(dir.filePath("configs")).removeRecursively());
    // configs was removed above, so the stored folder no longer counts and the proposal comes back
    // unchanged.
    EXPECT_EQ(folders.proposal(open, filter, "/start/fileConf.cfg"), "/start/fileConf.cfg");
}

// A window-state file that cannot be saved is a line in the message list,
// once per file however often the program tries; the old file stays.
TEST(StateFiles, AFailedSaveIsReportedOncePerFile)
{
    QTemporaryDir dir;
    QStringList lines;
    // Installs a process-wide report sink; the lambda captures lines by reference, so it must be
    // removed before the test returns.
    app::SetStateFileReport([&](const QString& line) { lines << line; });
    // The missing parent folder is never created, so every save to this path fails.
    const QString blocked = dir.filePath("missing/Folders.ini");
    const app::DialogFolders folders(blocked);
    folders.remember("Открыть", "*.cfg", dir.filePath("a.cfg"));
    // A second failed save to the same file adds no second line.
    folders.remember("Открыть", "*.cfg", dir.filePath("b.cfg"));
    // A different blocked file gets a line of its own, giving two in all.
    app::RecentFiles recent(dir.filePath("missing/Recent.ini"), "Recent/configs");
    recent.add(dir.filePath("a.cfg"));
    // An empty function removes the sink, so later tests do not write into the dead lines list.
    app::SetStateFileReport({});
    ASSERT_EQ(lines.size(), 2) << lines.join('\n').toStdString();
    // The line is the fixed prefix, the native-separator path, a colon and a space, then the
    // reason text.
    EXPECT_TRUE(lines[0].startsWith("Не удалось сохранить файл " + QDir::toNativeSeparators(blocked) + ": "));
    EXPECT_TRUE(lines[1].contains("Recent.ini"));
    EXPECT_FALSE(QFile::exists(blocked));

    // A save that works writes the file, with no line.
    const app::DialogFolders working(dir.filePath("Folders.ini"));
    working.remember("Открыть", "*.cfg", dir.filePath("a.cfg"));
    // The folder remembered from a.cfg is the test folder, so the relative name x.cfg resolves
    // into it.
    EXPECT_EQ(working.proposal("Открыть", "*.cfg", "x.cfg"), QDir(dir.path()).filePath("x.cfg"));
}

TEST(WindowGeometry, AWindowComesBackWithItsSize)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("Windows.ini");
    {
        QMainWindow window;
        window.setObjectName("Probe");
        // Called before the resize and show, so it must follow the window and store the size it
        // has when it closes (640×410).
        app::RememberGeometry(window, ini);
        window.resize(640, 410);
        window.show();
        // Closing inside this scope stores the geometry before the window is destroyed.
        window.close();
    }
    QMainWindow again;
    again.setObjectName("Probe");
    again.resize(100, 100);
    // Called after resize(100, 100), the stored 640×410 must win.
    app::RememberGeometry(again, ini);
    EXPECT_EQ(again.size(), QSize(640, 410));

    QMainWindow other;
    other.setObjectName("Other");
    other.resize(300, 200);
    // No entry exists for this object name, so the window keeps the size it was given.
    app::RememberGeometry(other, ini);
    EXPECT_EQ(other.size(), QSize(300, 200));
}

class RecentFilesTest : public MainWindowFixture {
protected:
    // The desk is built after the fixture has made the session and main window it takes by
    // reference.
    void SetUp() override { m_desk = std::make_unique<app::ConfigurationDesk>(*m_session, *m_main, m_prompts, m_files); }
    // Destroys the desk before the base fixture tears down the objects it refers to.
    void TearDown() override { m_desk.reset(); }

    QStringList recentItems() const
    {
        auto* menu = m_main->menuBar()->findChild<QMenu*>(QStringLiteral("RecentConfigMenu"));
        EXPECT_NE(menu, nullptr);
        // The menu is filled from aboutToShow, so the signal is emitted by hand before reading its
        // actions.
        emit menu->aboutToShow();
        QStringList texts;
        // Separators are left out, so the list holds only texts.
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                texts << a->text();
        return texts;
    }
    QAction* recentItem(int i) const
    {
        // Indexes the raw action list, separators included; value() gives nullptr past the end.
        return m_main->menuBar()->findChild<QMenu*>(QStringLiteral("RecentConfigMenu"))->actions().value(i);
    }

    std::unique_ptr<app::ConfigurationDesk> m_desk;
};

// Files saved and opened are offered again, newest first; one that is gone
// is reported and leaves the list.
TEST_F(RecentFilesTest, SavedAndOpenedFilesAreOfferedAgain)
{
    // With no files the menu shows only the "(нет)" placeholder.
    EXPECT_EQ(recentItems(), QStringList{QStringLiteral("(нет)")});
    m_files.path = m_dir.filePath("first.cfg");
    action("SaveFileConfigItem")->trigger();
    // first.cfg was saved before this edit, so it keeps the course value 10 while second.cfg gets
    // 90.
    m_desk->form().type(QStringLiteral("CourseEdit"), QStringLiteral("90"));
    m_files.path = m_dir.filePath("second.cfg");
    action("SaveFileConfigItem")->trigger();
    EXPECT_EQ(recentItems(), (QStringList{"&1 second.cfg", "&2 first.cfg", QStringLiteral("Очистить список")}));

    // The older file, from the menu: its course threshold comes back.
    recentItem(1)->trigger();
    // Opening first.cfg restores its course of 10.
    EXPECT_EQ(m_main->findChild<QLineEdit*>(QStringLiteral("CourseEdit"))->text(), QStringLiteral("10"));
    // Opening a file moves it to the top of the list.
    EXPECT_EQ(recentItems().first(), "&1 first.cfg");

    ASSERT_TRUE(QFile::remove(m_dir.filePath("second.cfg")));
    m_prompts.boxes.clear();
    // The list is now first.cfg, second.cfg, so index 1 is the deleted second.cfg.
    recentItem(1)->trigger();
    EXPECT_EQ(m_prompts.shown(), QStringList{QStringLiteral("Внимание!|Не могу открыть файл!")});
    EXPECT_EQ(recentItems(), (QStringList{"&1 first.cfg", QStringLiteral("Очистить список")}));

    // Actions are first.cfg (0), separator (1), "Очистить список" (2); this clears the list.
    recentItem(2)->trigger(); // after the separator
    EXPECT_EQ(recentItems(), QStringList{QStringLiteral("(нет)")});
}

} // namespace
} // namespace orbel::guitest
