/*
 * Tests the fuel-limits menu of the device-files desk against the simulated terminal. A table file
 * is chosen through the recorded file dialog and uploaded in chunks, with the progress bar shown.
 * The test then checks the terminal's copy and reads the table back into the test folder. It also
 * checks that cancelling the dialog sends nothing.
 */
#include "app_gui_fixture.h"

#include "app/DeviceFilesDesk.h"
#include "link/FuelLimitsTransfer.h"
#include "sim/TerminalDevice.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QProgressBar>

namespace orbel::guitest {
namespace {


class DeviceFilesTest : public MainWindowFixture {
protected:
    // The desk is a member, so it is built after the base fixture has made the session and window
    // it refers to.
    DeviceFilesTest()
        : m_desk(*m_session, *m_main, m_prompts, m_files)
    {
    }
    QProgressBar* progressBar() const { return m_main->findChild<QProgressBar*>(QStringLiteral("FuelLimitsProgressBar")); }

    app::DeviceFilesDesk m_desk;
};

TEST_F(DeviceFilesTest, FuelLimitsMenuUploadsWithProgressAndDownloads)
{
    connectTerminal();
    // 2345 bytes with the pattern i % 251, so no value lines up with a 1000-byte chunk; a shifted
    // or repeated chunk would then show up as a mismatch.
    QByteArray table(2345, '\0');
    for (int i = 0; i < table.size(); ++i)
        table[i] = char(i % 251);
    m_files.path = m_dir.filePath(QStringLiteral("limits.db"));
    QFile file(m_files.path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(table);
    file.close();

    QList<int> shown;
    // Records the bar value at each progress signal, but only while the bar is visible.
    QObject::connect(&m_desk.fuelLimits(), &FuelLimitsTransfer::progress, [&] {
        if (progressBar()->isVisible())
            shown << progressBar()->value();
    });
    action("FuelLimitsUploadItem")->trigger();
    // The menu is disabled while the transfer runs.
    EXPECT_FALSE(action("FuelLimitsMenu")->isEnabled());
    ASSERT_TRUE(until([&] { return !m_prompts.shown().isEmpty(); }));
    EXPECT_EQ(m_prompts.shown(), QStringList{QStringLiteral("Внимание!|Файл лимитов топлива загружен!")});
    // Chunks of 1000 bytes: 0 before sending, then 1000, 2000, and 2345 after the last partial
    // chunk of 345.
    EXPECT_EQ(shown, (QList<int>{0, 1000, 2000, 2345}));
    EXPECT_EQ(progressBar()->maximum(), 2345);
    EXPECT_FALSE(progressBar()->isVisible());
    EXPECT_EQ(m_sim->device().fuelLimits(), table);
    EXPECT_TRUE(action("FuelLimitsMenu")->isEnabled());

    // Cancelling the dialog sends nothing.
    m_prompts.boxes.clear();
    // An empty path makes the recorded dialog act as cancelled.
    m_files.path.clear();
    action("FuelLimitsUploadItem")->trigger();
    // The link stays ready, so nothing was started and left hanging.
    EXPECT_TRUE(m_session->flags().linkReady);
    EXPECT_TRUE(m_prompts.shown().isEmpty());

    action("FuelLimitsDownloadItem")->trigger();
    ASSERT_TRUE(until([&] { return m_main->messages().contains(QStringLiteral("считаны лимиты топлива")); }));
    // The read-back table is saved under a name ending in _fuelallow.db; exactly one such file
    // must exist.
    const QStringList saved = QDir(m_dir.path()).entryList({QStringLiteral("*_fuelallow.db")});
    ASSERT_EQ(saved.size(), 1);
    QFile back(QDir(m_dir.path()).filePath(saved[0]));
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), table);
}

} // namespace
} // namespace orbel::guitest
