/*
 * Tests the error-log window and the data-read menu of the main window against a simulated
 * terminal. The fixture builds a DeviceReadsDesk over the base fixture's session and main window,
 * with a private temporary folder and a given chooser for file and folder choices. Tests connect
 * the terminal, trigger a menu read and wait for the expected messages or lines, then call
 * endTransfer so the stall time-out ends the read. Until then the read menu and the window's
 * request stay disabled. The tests cover annotation and colouring, appending a second log,
 * clearing, saving, filtering, layout on small screens and in every style, and where downloads go.
 */
#include "app_gui_fixture.h"
#include "shown_whole.h"

#include "app/DeviceReadsDesk.h"
#include "app/Styles.h"
#include "device_files/ErrorLog.h"
#include "device_files/ui/TErrorLogForm.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QMenuBar>
#include <QScrollBar>

namespace orbel::guitest {
namespace {

class DeviceReadsTest : public MainWindowFixture {
protected:
    DeviceReadsTest()
    {
        // The temporary folder is set on the session and created before the desk is built, so the
        // desk already finds it.
        m_session->setTempFolder(m_dir.filePath(QStringLiteral("private")));
        QDir().mkpath(m_dir.filePath(QStringLiteral("private")));
        // The desk gets the fixture's directory as its own folder, so settings and downloads stay
        // inside the test's folder.
        m_desk = std::make_unique<app::DeviceReadsDesk>(*m_session, *m_main, m_prompts, m_chooser, m_dir.path());
    }
    // The desk is destroyed in the destructor body, before any member or the base fixture is torn
    // down.
    ~DeviceReadsTest() override { m_desk.reset(); }

    devicefiles::ui::TErrorLogForm* form() const { return m_desk->errorLogForm(); }
    QAction* formAction(const char* name) const
    {
        // The window's commands are actions on its own menu bar, found by object name there and
        // not in the main window.
        return form()->menuBar()->findChild<QAction*>(QLatin1String(name));
    }
    // The stall time-out that ends every read of the menu.
    void endTransfer()
    {
        // Seven ticks are enough for the stall time-out to end a read; fewer would leave the read
        // menu disabled.
        for (int i = 0; i < 7; ++i)
            tickAndSettle();
    }

    test::GivenFiles m_chooser;
    std::unique_ptr<app::DeviceReadsDesk> m_desk;
};

TEST_F(DeviceReadsTest, ErrorLogWindowFromTheMenuAndItsOwnRequest)
{
    EXPECT_EQ(form()->windowTitle(), QStringLiteral("Error LOG"));
    // The request needs a connected terminal; before that the action is disabled.
    EXPECT_FALSE(formAction("RequestButton")->isEnabled()) << "no terminal yet";
    connectTerminal();
    EXPECT_TRUE(formAction("RequestButton")->isEnabled());
    action("ErrorLogItem")->trigger();
    // Reading the log from the menu opens the window once the data arrives.
    ASSERT_TRUE(until([&] { return form()->isVisible(); }));
    EXPECT_TRUE(m_main->messages().contains(QStringLiteral("считан \"лог ошибок\"")));
    const QStringList first = form()->lines();
    // One read yields 16 lines.
    ASSERT_EQ(first.size(), 16);
    EXPECT_TRUE(first[2].endsWith(QStringLiteral(" 121 – ошибка связи с модемом GSM (UART)")));
    // A known code is followed by a line holding a single space as separator.
    EXPECT_EQ(first[3], QStringLiteral(" "));

    // Described lines are coloured, the unknown code and its separator are not.
    auto* memo = form()->findChild<QListView*>(QStringLiteral("LogErrMemo"));
    ASSERT_NE(memo, nullptr);
    // Only lines with a known code get a foreground colour; the model returns no colour for the
    // others.
    EXPECT_TRUE(memo->model()->index(2, 0).data(Qt::ForegroundRole).isValid());
    EXPECT_FALSE(memo->model()->index(3, 0).data(Qt::ForegroundRole).isValid());
    // Code 999 has no description, so the line ends in the bare code.
    EXPECT_TRUE(first[6].endsWith(QStringLiteral(" 999")));
    EXPECT_FALSE(memo->model()->index(6, 0).data(Qt::ForegroundRole).isValid());

    // "Запрос" waits, like the menu, until the read has ended; a second log
    // is added below the first.
    EXPECT_FALSE(formAction("RequestButton")->isEnabled());
    // During a read both the window's request and the whole read menu are disabled.
    EXPECT_FALSE(action("ReadDataMenu")->isEnabled());
    endTransfer();
    EXPECT_TRUE(action("ReadDataMenu")->isEnabled());
    ASSERT_TRUE(formAction("RequestButton")->isEnabled());
    formAction("RequestButton")->trigger();
    // A second read appends its 16 lines, giving 32, and leaves the first 16 unchanged.
    ASSERT_TRUE(until([&] { return form()->lines().size() == 32; }));
    EXPECT_EQ(form()->lines().mid(0, 16), first);

    formAction("ClearWindow")->trigger();
    EXPECT_TRUE(form()->lines().isEmpty());
    // addEntries puts a line back after clearing, so the close below really has something to
    // empty.
    form()->addEntries({devicefiles::AnnotateErrorLogLine(QStringLiteral("1 2 3 4 5 6 41"))});
    form()->close();
    // Closing clears the lines as well as hiding the window.
    EXPECT_TRUE(form()->lines().isEmpty()) << "closing empties the window";
    // Neither clearing nor closing asks the user anything.
    EXPECT_TRUE(m_prompts.shown().isEmpty());

    // Disconnecting closes the window with the terminal's other tool windows.
    endTransfer();
    action("ErrorLogItem")->trigger();
    ASSERT_TRUE(until([&] { return form()->isVisible(); }));
    // Disconnecting hides the window at once, without a time-out.
    m_session->disconnectTerminal();
    EXPECT_FALSE(form()->isVisible());
}

// At 1366 × 768 and at 1.5× scaling (its logical size), at the window's own
// size and maximised, every line of the log and every label is shown whole
// or scrolled to.
TEST_F(DeviceReadsTest, ErrorLogShowsEveryLineWholeOnSmallScreens)
{
    connectTerminal();
    action("ErrorLogItem")->trigger();
    ASSERT_TRUE(until([&] { return form()->isVisible(); }));
    // A filter leaves fewer rows, so the check also covers a filtered list.
    form()->applyFilter(QStringLiteral("GSM"));
    auto* memo = form()->findChild<QListView*>(QStringLiteral("LogErrMemo"));
    ASSERT_NE(memo, nullptr);
    ASSERT_GT(memo->model()->rowCount(), 0);
    const QSize own = form()->size();
    // The second size is 910 × 442: two thirds of 1366 × 768, less 40 and 30 px.
    for (const QSize& screen : {QSize(1366, 768 - 30), QSize(1366 * 2 / 3, 768 * 2 / 3 - 40 - 30)}) {
        // The minimum size hint must fit each screen, or the window could not be made small
        // enough.
        EXPECT_LE(form()->minimumSizeHint().width(), screen.width());
        EXPECT_LE(form()->minimumSizeHint().height(), screen.height());
        // Each screen is tried at the window's own size clipped to the screen and at the full
        // screen size.
        for (const QSize& size : {own.boundedTo(screen), screen}) {
            form()->resize(size);
            QApplication::processEvents();
            const std::string where = std::to_string(size.width()) + " px";
            int checked = 0;
            // CutLabels returns the labels drawn cut off and counts the labels it checked; at
            // least two must be checked, so an empty result is not vacuous.
            const QStringList cut = CutLabels(form(), &checked);
            EXPECT_TRUE(cut.isEmpty()) << where << ": " << cut.join(u'\n').toStdString();
            EXPECT_GE(checked, 2) << where;
            const int viewport = memo->viewport()->width();
            for (int row = 0; row < memo->model()->rowCount(); ++row) {
                const QModelIndex index = memo->model()->index(row, 0);
                const QString text = index.data().toString();
                const QRect rect = memo->visualRect(index);
                // A row is never narrower than its text, so no line is elided.
                EXPECT_GE(rect.width(), memo->fontMetrics().horizontalAdvance(text)) << where << " " << text.toStdString();
                // A row wider than the viewport is allowed only when the horizontal scroll bar is
                // there to reach it.
                EXPECT_TRUE(rect.right() < viewport || memo->horizontalScrollBar()->isVisible())
                    << where << " " << text.toStdString();
            }
        }
    }
}

// In every style the list opens at its first line, shown whole below the
// frame's edge.
TEST_F(DeviceReadsTest, ErrorLogListShowsItsFirstRowWhole)
{
    connectTerminal();
    action("ErrorLogItem")->trigger();
    ASSERT_TRUE(until([&] { return form()->isVisible(); }));
    auto* memo = form()->findChild<QListView*>(QStringLiteral("LogErrMemo"));
    ASSERT_NE(memo, nullptr);
    // Each available style is applied to the whole application in turn.
    for (const QString& style : app::availableStyles()) {
        ASSERT_TRUE(app::applyStyle(style));
        QApplication::processEvents();
        const QRect first = memo->visualRect(memo->model()->index(0, 0));
        ASSERT_TRUE(first.isValid()) << style.toStdString();
        EXPECT_GE(first.top(), 0) << style.toStdString();
        EXPECT_LE(first.bottom(), memo->viewport()->rect().bottom()) << style.toStdString();
        // The first row is at least one line of text high, so it is not clipped by the frame.
        EXPECT_GE(first.height(), memo->fontMetrics().height()) << style.toStdString();
    }
    // The style is global, so the default is restored for later tests.
    app::applyStyle(app::kDefaultStyleName);
}

TEST_F(DeviceReadsTest, SaveWritesTheWindowsLinesUnderTheSuggestedName)
{
    connectTerminal();
    action("ErrorLogItem")->trigger();
    ASSERT_TRUE(until([&] { return form()->isVisible(); }));
    // The filter only narrows the view; the saved text below is built from all lines.
    form()->applyFilter(QStringLiteral("121")); // a filter does not change what is saved
    m_chooser.path = m_dir.filePath(QStringLiteral("saved.txt"));
    formAction("SaveToFile")->trigger();
    // The chooser records the name the window proposes and the filter it offers.
    EXPECT_EQ(QFileInfo(m_chooser.lastProposed).fileName(), QStringLiteral("861234567890123_LogError.txt"));
    EXPECT_TRUE(m_chooser.lastFilter.contains(QStringLiteral("Текстовый файл (*.txt)")));
    QFile saved(m_chooser.path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The file holds exactly ErrorLogFileText of the window's lines.
    EXPECT_EQ(saved.readAll(), devicefiles::ErrorLogFileText(form()->lines()));

    m_chooser.path = m_dir.filePath(QStringLiteral("no/such/folder/x.txt"));
    formAction("SaveToFile")->trigger();
    ASSERT_EQ(m_prompts.shown().size(), 1);
    // A folder that does not exist gives exactly one warning prompt, starting with the failure
    // text.
    EXPECT_TRUE(m_prompts.shown()[0].startsWith(QStringLiteral("Внимание!|Не удалось сохранить файл")));
}

TEST_F(DeviceReadsTest, FilterByCodeOrText)
{
    // Five entries: two codes that start alike, a GNSS code, a free-text line and the unknown code
    // 999.
    form()->addEntries(devicefiles::DecodeErrorLog(
        "11.12.26 14:05:09 121\r\n11.12.26 14:05:10 1210\r\n11.12.26 14:05:11 111\r\nGNSS restart\r\n11.12.26 14:05:12 999"));
    struct Case {
        const char* pattern;
        QStringList shown;
    };
    // A bare number selects only the line whose code equals it, so the 1210 line stays hidden.
    // Text matches ignore case and search descriptions and free text too.
    const Case cases[] = {
        {"121", {QStringLiteral("11.12.26 14:05:09 121 – ошибка связи с модемом GSM (UART)")}},
        {"gnss", {QStringLiteral("11.12.26 14:05:11 111 – отсутствие связи с приемником GNSS"), QStringLiteral("GNSS restart")}},
        {"14:05:12", {QStringLiteral("11.12.26 14:05:12 999")}},
        {"нет такого", {}},
    };
    auto* count = form()->findChild<QLabel*>(QStringLiteral("CountLabel"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        form()->applyFilter(QString::fromUtf8(c.pattern));
        EXPECT_EQ(form()->shownLines(), c.shown);
        // The count label shows shown lines out of all 5.
        EXPECT_EQ(count->text(), QStringLiteral("строк: %1 из 5").arg(c.shown.size()));
    }
    // An empty filter shows every line again.
    form()->applyFilter(QString());
    EXPECT_EQ(form()->shownLines(), form()->lines());
}

TEST_F(DeviceReadsTest, DownloadsGoToTheChosenFolderWithProgress)
{
    // The default working directory ends in the OrbelConf folder.
    EXPECT_TRUE(m_session->workingDirectory().endsWith(QStringLiteral("/OrbelConf")))
        << "documents folder by default, never the current directory";
    const QString folder = m_dir.filePath(QStringLiteral("reads"));
    m_chooser.folder = folder;
    action("DataFolderItem")->trigger();
    EXPECT_EQ(m_session->workingDirectory(), folder);
    // A second desk built over the same folder reads the chosen folder back, so the choice
    // outlives the desk.
    EXPECT_EQ(app::DeviceReadsDesk(*m_session, *m_main, m_prompts, m_chooser, m_dir.path()).dataFolder(), folder)
        << "the choice is kept";

    connectTerminal();
    // The trajectory read stays disabled on this terminal.
    EXPECT_FALSE(action("TrajectoryProfileItem")->isEnabled());
    auto* progress = m_main->findChild<QLabel*>(QStringLiteral("FileReadProgress"));
    ASSERT_NE(progress, nullptr);
    action("AccelProfileItem")->trigger();
    EXPECT_FALSE(action("ReadDataMenu")->isEnabled());
    ASSERT_TRUE(until([&] { return m_main->messages().filter(QStringLiteral("считан проф.ускор.")).size() == 3; }));
    // The progress label is shown only while a transfer runs and is hidden once it ends.
    EXPECT_TRUE(progress->isVisibleTo(m_main.get()));
    EXPECT_TRUE(progress->text().startsWith(QStringLiteral("Принято: ")));
    endTransfer();
    EXPECT_FALSE(progress->isVisibleTo(m_main.get()));
    EXPECT_TRUE(action("ReadDataMenu")->isEnabled());
    const QString last = m_main->messages().last();
    // The last message names the chosen folder followed by a slash.
    EXPECT_TRUE(last.startsWith(QStringLiteral("сохранено в папке ") + folder + QStringLiteral("/"))) << last.toStdString();
    // The session records the three profiles as the last accelerometer download, each saved as a
    // file.
    const DownloadedFiles files = m_session->lastDownload(DownloadKind::AccelProfiles);
    ASSERT_EQ(files.files.size(), 3);
    for (const QString& path : files.files)
        EXPECT_TRUE(QFile::exists(path));

    action("RawMeasurementsItem")->trigger();
    // Raw measurements arrive as two files, again ended by the time-out.
    ASSERT_TRUE(until([&] { return m_main->messages().filter(QStringLiteral("считан файл \"сырые измерение\"")).size() == 2; }));
    endTransfer();
    action("EphemerisItem")->trigger();
    ASSERT_TRUE(until([&] { return m_main->messages().contains(QStringLiteral("считаны эффемериды")); }));
    // An ephemeris read ends on its last chunk, so the menu is enabled again without endTransfer.
    EXPECT_TRUE(action("ReadDataMenu")->isEnabled()) << "the last chunk ends an ephemeris read";
    EXPECT_EQ(m_session->lastDownload(DownloadKind::RawMeasurements).files.size(), 2);
    // Ephemerides are saved into one folder whose name ends in __ephemeris.
    EXPECT_EQ(QFileInfo(m_session->lastDownload(DownloadKind::Ephemerides).folder).fileName(),
              QStringLiteral("861234567890123__ephemeris"));
    EXPECT_TRUE(m_prompts.shown().isEmpty());
}

} // namespace
} // namespace orbel::guitest
