/*
 * Tests the status-bar progress shown while the configuration is read or written and while
 * acceleration profiles are read. The fixture connects each progress signal of the session twice.
 * The first connection records, at each report, what the label, bar, Cancel button and main panel
 * show. The second, queued, clicks Cancel once the requested number of reports has been recorded.
 * Because it is queued, the click lands only after the report has been handled, as a user's would.
 */
#include "app_gui_fixture.h"

#include "app/ConfigurationDesk.h"
#include "app/DeviceReadsDesk.h"
#include "app/TransferProgress.h"
#include "sim/TerminalDevice.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace orbel::guitest {
namespace {

// What the status bar showed at one progress report.
struct Shown {
    QString label;
    // Whether the bar would be visible with the main window, even if the window itself is hidden.
    bool bar;
    // Bar position as an integer percentage of its maximum.
    int percent;
    bool cancel;
    // Whether MainPanel was enabled, i.e. the pages were not locked.
    bool pagesEnabled;
};

class TransferProgressTest : public MainWindowFixture {
protected:
    // The desks are members built after the fixture base, so m_session, m_main and the doubles
    // already exist when they are passed in.
    TransferProgressTest()
        : m_desk(*m_session, *m_main, m_prompts, m_files)
        , m_reads(*m_session, *m_main, m_prompts, m_files, m_dir.path())
    {
        m_session->setWorkingDirectory(m_dir.path());
        const auto record = [this] {
            const app::TransferProgress* p = m_reads.progress();
            // Integer percent: value 49 of maximum 50 gives 98. A maximum of 0 records 0 instead
            // of dividing by zero.
            shown.push_back({p->label()->text(), p->bar()->isVisibleTo(m_main.get()),
                             p->bar()->maximum() ? 100 * p->bar()->value() / p->bar()->maximum() : 0,
                             p->cancelButton()->isVisibleTo(m_main.get()),
                             m_main->findChild<QWidget*>(QStringLiteral("MainPanel"))->isEnabled()});
        };
        // The user's click comes once the report is on screen.
        const auto cancel = [this] {
            // cancelAt is cleared before the click, so only one click happens. With cancelAt 2,
            // the callback after report 1 sees one entry and waits, and the callback after report
            // 2 clicks.
            if (cancelAt && shown.size() >= size_t(cancelAt)) {
                cancelAt = 0;
                m_reads.progress()->cancelButton()->click();
            }
        };
        // record is connected without queuing and runs at the emission itself. cancel runs later,
        // from the event loop.
        QObject::connect(m_session.get(), &TerminalSession::configProgress, m_main.get(), record);
        QObject::connect(m_session.get(), &TerminalSession::configProgress, m_main.get(), cancel, Qt::QueuedConnection);
        QObject::connect(m_session.get(), &TerminalSession::fileReadProgress, m_main.get(), record);
        QObject::connect(m_session.get(), &TerminalSession::fileReadProgress, m_main.get(), cancel, Qt::QueuedConnection);
    }
    bool progressShown() const { return m_reads.progress()->isVisibleTo(m_main.get()); }
    void endTransfer()
    {
        // Runs kStallLimit + 1 ticks, one more than the limit.
        for (int tick = 0; tick <= kStallLimit; ++tick)
            tickAndSettle();
    }

    app::ConfigurationDesk m_desk;
    app::DeviceReadsDesk m_reads;
    std::vector<Shown> shown;
    // Counted against shown.size(), so cancelAt only works after shown.clear() has reset the count
    // for the transfer under test.
    int cancelAt = 0; // "Отмена" at this report (0: never)
};

TEST_F(TransferProgressTest, ConfigurationReadAndWriteShowPercentAndLockThePagesWhileReading)
{
    connectTerminal();
    action("ReadConfigItem")->trigger();
    // The pages lock on the request itself, before any progress report arrives.
    EXPECT_FALSE(m_main->findChild<QWidget*>(QStringLiteral("MainPanel"))->isEnabled()) << "locked from the request";
    ASSERT_TRUE(until([&] { return m_main->messages().contains(QStringLiteral("файл конфигурации считан")); }));
    settle();
    ASSERT_EQ(shown.size(), 5u);
    std::vector<int> percents;
    for (const Shown& s : shown) {
        EXPECT_EQ(s.label, QStringLiteral("Чтение конфигурации"));
        EXPECT_TRUE(s.bar);
        EXPECT_FALSE(s.cancel) << "the terminal cannot be told to stop a read";
        percents.push_back(s.percent);
    }
    // Five reports with truncated integer percents, ending at 100.
    EXPECT_EQ(percents, (std::vector<int>{24, 48, 73, 97, 100}));
    // Once the read ends, the progress is hidden again and the pages unlock.
    EXPECT_FALSE(progressShown());
    EXPECT_TRUE(m_main->findChild<QWidget*>(QStringLiteral("MainPanel"))->isEnabled());

    shown.clear();
    action("WriteConfigItem")->trigger();
    ASSERT_TRUE(until([&] { return m_main->messages().contains(QStringLiteral("файл конфигурации записан")); }));
    settle();
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown.front().label, QStringLiteral("Запись конфигурации"));
    // Unlike the read, the write offers Cancel and leaves the pages usable.
    EXPECT_TRUE(shown.front().cancel);
    EXPECT_TRUE(shown.front().pagesEnabled);
    EXPECT_FALSE(progressShown());
}

TEST_F(TransferProgressTest, CancelStopsAWriteBeforeItsLastChunk)
{
    connectTerminal();
    action("ReadConfigItem")->trigger();
    ASSERT_TRUE(until([&] { return m_main->messages().contains(QStringLiteral("файл конфигурации считан")); }));
    // The device image after the read is the reference that an interrupted write must leave
    // untouched.
    const QByteArray stored = m_sim->device().configImage();
    // The edit makes the outgoing configuration differ from the stored one, so an equal image at
    // the end shows the write did not complete.
    m_desk.form().type(QStringLiteral("CourseEdit"), QStringLiteral("90"));
    shown.clear();
    cancelAt = 2;
    action("WriteConfigItem")->trigger();
    ASSERT_TRUE(until([&] { return m_main->messages().contains(QStringLiteral("запись конфигурации прервана")); }));
    settle();
    // Up to three reports are allowed: the two before the click and at most one more.
    EXPECT_LE(shown.size(), 3u) << "no chunk after the cancel";
    EXPECT_EQ(m_sim->device().configImage(), stored);
    EXPECT_FALSE(progressShown());
    EXPECT_TRUE(action("ReadDataMenu")->isEnabled());
    // Cancelling keeps the link ready and the read menu enabled.
    EXPECT_TRUE(m_session->flags().linkReady);
}

TEST_F(TransferProgressTest, ProfileReadCountsBytesAndCanBeStopped)
{
    connectTerminal();
    // Cancel is clicked right after the first report of the profile read.
    cancelAt = 1;
    action("AccelProfileItem")->trigger();
    ASSERT_TRUE(until([&] { return m_main->messages().contains(QStringLiteral("чтение файлов прервано")); }));
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(shown.front().label.startsWith(QStringLiteral("Принято: ")));
    EXPECT_TRUE(shown.front().label.endsWith(QStringLiteral("(Профили ускорения)")));
    EXPECT_FALSE(shown.front().bar) << "the terminal does not say how much will come";
    EXPECT_TRUE(shown.front().cancel);
    EXPECT_FALSE(progressShown());
    // The cancel also ends the running transfer in the session, not only the on-screen progress.
    EXPECT_FALSE(m_session->transfers().running(Transfer::AccelProfiles));
    EXPECT_TRUE(action("ReadDataMenu")->isEnabled());
}

} // namespace
} // namespace orbel::guitest
