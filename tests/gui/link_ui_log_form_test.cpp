/*
 * Tests the log window of the main window: raw received bytes shown as trimmed lines with a
 * received-byte count, the clear button, the LOG stream tied to the window being shown and to the
 * connection, and saving under a proposed name with a ".txt" extension. piece() feeds bytes
 * straight into the form's log, as if they had come from the terminal. The stream tests connect
 * the simulated terminal and poll its device state with until(). The save tests steer the file
 * dialog through m_files.path and read the answers back through m_prompts.
 */
#include "app_gui_fixture.h"

#include "core/Prompts.h"
#include "link/ui/TLogForm.h"
#include "sim/TerminalDevice.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace orbel::guitest {
namespace {

class LogFormTest : public MainWindowFixture {
protected:
    TLogForm& form() { return *m_main->logForm(); }
    QString status() { return form().findChild<QLabel*>(QStringLiteral("StatusPane"))->text(); }
    QString shown() { return form().findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->toPlainText(); }
    void piece(const QByteArray& data)
    {
        // Hands the bytes over as an unsigned byte pointer with the size in bytes. No terminating
        // zero is needed.
        form().log().addLogText(reinterpret_cast<const std::uint8_t*>(data.constData()), std::size_t(data.size()));
    }
};

TEST_F(LogFormTest, ShowsEntriesAndCountAndClears)
{
    // Two spaces, seven letters and CR LF make 11 bytes. All of them are counted, but the line is
    // shown without the spaces and line end.
    piece("  GPS fix\r\n");
    EXPECT_EQ(shown(), QStringLiteral("GPS fix"));
    EXPECT_EQ(status(), QStringLiteral("Получено: 11 B"));
    piece(QByteArray(1000, 'a'));
    // The test expects a single line break, so the 1000 bytes appear as one further line after
    // "GPS fix".
    EXPECT_EQ(shown().count(QLatin1Char('\n')), 1);

    // Clearing empties the view and also resets the byte counter to zero.
    QTest::mouseClick(button(&form(), "ClearButton"), Qt::LeftButton);
    EXPECT_EQ(shown(), QString());
    EXPECT_EQ(status(), QStringLiteral("Получено: 0 B"));
    piece("next");
    EXPECT_EQ(shown(), QStringLiteral("next")) << "the view follows after a clear";
}

TEST_F(LogFormTest, StreamRunsWhileTheWindowIsShown)
{
    connectTerminal();
    QPushButton* logButton = button(&form(), "LOGButton");
    EXPECT_EQ(logButton->text(), QStringLiteral("Запустить LOG"));
    // Showing the window starts the stream, so the button already offers to stop it.
    action("ViewLogItem")->trigger();
    ASSERT_TRUE(form().isVisible());
    EXPECT_EQ(logButton->text(), QStringLiteral("Остановить LOG"));
    // The device side switches asynchronously, so it is polled rather than read once.
    ASSERT_TRUE(until([&] { return m_sim->device().logStreaming(); }));
    ASSERT_TRUE(until([&] { return !shown().isEmpty(); }));
    EXPECT_NE(status(), QStringLiteral("Получено: 0 B"));

    // Each click toggles the stream, and the label changes at once while the device follows later.
    QTest::mouseClick(logButton, Qt::LeftButton);
    EXPECT_EQ(logButton->text(), QStringLiteral("Запустить LOG"));
    ASSERT_TRUE(until([&] { return !m_sim->device().logStreaming(); }));
    QTest::mouseClick(logButton, Qt::LeftButton);
    ASSERT_TRUE(until([&] { return m_sim->device().logStreaming(); }));

    // Triggering the menu item again hides the window. Hiding stops the stream and leaves the view
    // empty.
    action("ViewLogItem")->trigger();
    EXPECT_FALSE(form().isVisible());
    ASSERT_TRUE(until([&] { return !m_sim->device().logStreaming(); })) << "closing stops the stream";
    EXPECT_EQ(shown(), QString());
}

TEST_F(LogFormTest, DisconnectStopsTheStream)
{
    connectTerminal();
    action("ViewLogItem")->trigger();
    ASSERT_TRUE(until([&] { return m_sim->device().logStreaming(); }));
    // With a terminal connected, the main window's start button disconnects. This clears the
    // exchange log flag and stops the device stream.
    QTest::mouseClick(button(m_main.get(), "StartButton"), Qt::LeftButton);
    EXPECT_FALSE(m_session->flags().exchangeLogOn);
    ASSERT_TRUE(until([&] { return !m_sim->device().logStreaming(); }));
}

TEST_F(LogFormTest, SaveProposesTheNameAndAddsTheExtension)
{
    piece("first");
    // The dialog answer has no extension, so the saved file is expected at this path plus ".txt".
    m_files.path = m_dir.filePath(QStringLiteral("saved"));
    QTest::mouseClick(button(&form(), "SaveLOGButton"), Qt::LeftButton);

    const QFileInfo proposed(m_files.lastProposed);
    EXPECT_TRUE(proposed.fileName().startsWith(QStringLiteral("Log_data__")));
    // The proposed name carries no ':', even though it starts with "Log_data__" and is expected to
    // be followed by more of the name.
    EXPECT_FALSE(proposed.fileName().contains(QLatin1Char(':')));
    EXPECT_EQ(proposed.suffix(), QStringLiteral("txt"));
    EXPECT_EQ(proposed.absolutePath(), QFileInfo(m_dir.path()).absoluteFilePath());
    EXPECT_EQ(m_files.lastFilter, QStringLiteral("Текстовый файл (*.txt)"));
    QFile file(m_files.path + QStringLiteral(".txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Each saved line ends in CR LF, so "first" is written as "first\r\n".
    EXPECT_EQ(file.readAll(), QByteArray("first\r\n"));
}

TEST_F(LogFormTest, SaveIntoAMissingFolderSaysSo)
{
    piece("x");
    m_files.path = m_dir.filePath(QStringLiteral("missing/log.txt"));
    QTest::mouseClick(button(&form(), "SaveLOGButton"), Qt::LeftButton);
    // Exactly one message box is expected, and its text begins with the warning title.
    ASSERT_EQ(m_prompts.shown().size(), 1);
    EXPECT_TRUE(m_prompts.shown().first().startsWith(kWarningTitle));
}

TEST_F(LogFormTest, CancelledSaveWritesNothing)
{
    piece("x");
    // An empty answer stands for a cancelled dialog: no message is shown and no Log_data file
    // appears.
    m_files.path.clear();
    QTest::mouseClick(button(&form(), "SaveLOGButton"), Qt::LeftButton);
    EXPECT_TRUE(m_prompts.shown().isEmpty());
    EXPECT_TRUE(QDir(m_dir.path()).entryList(QDir::Files).filter(QStringLiteral("Log_data")).isEmpty());
}

} // namespace
} // namespace orbel::guitest
