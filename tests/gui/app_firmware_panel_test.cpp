/*
 * Tests the firmware update panel of the firmware desk over the simulated terminal. They cover
 * choosing a file per module kind, a terminal upload with progress, a backup of the configuration,
 * following the restart and checking the configuration afterwards. They also check that the panel
 * fits small screens and that cancel, disconnect or close asks first. The main timer advances only
 * through step() or settle(), and the simulator clock only through m_clock. While the panel is
 * open, a busy lock disables the configuration panel and four menus; expectLocked checks this.
 */
#include "app_gui_fixture.h"
#include "shown_whole.h"

#include "common/FirmwareBytes.h"
#include "common/LinkTraffic.h"
#include "common/WrittenFile.h"

#include "app/FirmwareDesk.h"
#include "history/ConfigBackup.h"
#include "firmware/FirmwareLoad.h"
#include "firmware/ui/FirmwareLoadPanel.h"
#include "telemetry/ui/TTelemetriaForm.h"
#include "update/ui/TCheckUpdateForm.h"
#include "sim/TerminalDevice.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <optional>

namespace orbel::guitest {
namespace {

using firmware::ui::FirmwareLoadPanel;
using test::FirmwareBytes;
using test::WaitFor;

// The question that cancel, disconnect and close all must ask while an upload runs.
const QString kCancelQuestion = QStringLiteral("Внимание!|Отменить обновление ПО?");

sim::TerminalOptions SlowAcknowledgements()
{
    sim::TerminalOptions options = MainWindowFixture::defaultTerminalOptions();
    // Each part's acknowledgement waits one simulated second, so a test can act while a part is
    // still in flight.
    options.faults.ackDelayMs = 1000;
    return options;
}

// The main window with its firmware desk over the simulated terminal. The
// main timer is ticked by hand; the simulator's clock only moves when a test
// moves it, so a silence lasts exactly as long as the test wants.
class FirmwarePanelTest : public MainWindowFixture {
protected:
    explicit FirmwarePanelTest(sim::TerminalOptions options = defaultTerminalOptions())
        : MainWindowFixture(options)
        , m_desk(*m_session, *m_main, m_prompts, m_files)
    {
        // Backups go into the test folder, so the saved-configuration path named in the message
        // can be checked.
        m_desk.load().backup().setHistory(ConfigHistory(m_dir.path()));
        // m_outcome stays empty until the load reports finished, which lets the restart loops stop
        // as soon as it does.
        QObject::connect(&m_desk.load(), &FirmwareLoad::finished, [this](bool ok) { m_outcome = ok; });
    }

    void connect()
    {
        connectTerminal();
        // Lets queued signals from the connection reach the window before the test goes on.
        settle();
    }

    // One main tick; waits for what it sends and for the answer, if any.
    void step()
    {
        // The traffic helper's step must report success; a false result fails the test.
        EXPECT_TRUE(m_traffic->step());
        // Delivers the signals that the tick and its answer queued.
        QCoreApplication::processEvents();
    }

    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        return test::WrittenFile(QDir(m_dir.path()).filePath(name), bytes);
    }

    FirmwareLoadPanel* panel() const { return m_desk.panel(); }

    // The object names of the panel's group boxes now shown.
    QStringList shownGroups() const
    {
        QStringList names;
        // The three groups stand for choosing, sending and the end; the tests expect exactly one
        // of them shown at a time.
        for (QGroupBox* group : {panel()->chooseGroup(), panel()->sendGroup(), panel()->endGroup()}) {
            if (group->isVisible())
                names << group->objectName();
        }
        return names;
    }

    // The configuration panel and the menus the busy lock freezes (those
    // that do not also wait for a connection).
    void expectLocked(bool locked) const
    {
        // The panel widget and the four menus that the busy lock disables.
        EXPECT_EQ(m_main->findChild<QWidget*>(QStringLiteral("MainPanel"))->isEnabled(), !locked);
        for (const char* menu : {"FileConfig", "ControlMenu", "AnalysisMenu", "SettingsMenu"})
            EXPECT_EQ(action(menu)->isEnabled(), !locked) << menu;
    }

    // Opens the panel for the item's kind and chooses the file through the dialog.
    void choose(const char* item, const QString& path)
    {
        action(item)->trigger();
        // The path is set after the panel opens and before browsing, so the recorded dialog
        // returns it.
        m_files.path = path;
        QTest::mouseClick(panel()->browseButton(), Qt::LeftButton);
    }

    app::FirmwareDesk m_desk;
    std::optional<bool> m_outcome;
};

TEST_F(FirmwarePanelTest, TerminalUploadShownThroughTheRestart)
{
    connect();
    // The telemetry and update-settings windows are opened so the test can check that sending
    // closes them.
    action("TelemetriaItem")->trigger();
    ASSERT_TRUE(m_main->telemetryForm()->isVisible());
    action("UpdateSettingsItem")->trigger();
    ASSERT_TRUE(m_main->checkUpdateForm()->isVisible());

    action("UpdateTerminalItem")->trigger();
    ASSERT_TRUE(panel()->isVisible());
    EXPECT_EQ(panel()->captionLabel()->text(), QStringLiteral("Обновление ПО терминала"));
    EXPECT_EQ(shownGroups(), QStringList{QStringLiteral("FirmLoadGroupBox1")});
    EXPECT_FALSE(panel()->updateButton()->isEnabled()) << "no file chosen yet";
    // Opening the panel is already enough to lock the rest of the window.
    expectLocked(true);
    EXPECT_TRUE(panel()->isEnabled()) << "the panel itself stays usable";

    // A 2048-byte image whose identity text leads to the 01.09 version the prompt and labelTerm
    // show later.
    const QByteArray file = FirmwareBytes(2048, 44, "d:2611swv:01.09hwv:2.1");
    m_files.path = writeFile(QStringLiteral("fw.bin"), file);
    QTest::mouseClick(panel()->browseButton(), Qt::LeftButton);
    // The filter is checked on the recorded dialog, which also returns the chosen path.
    EXPECT_EQ(m_files.lastFilter, QStringLiteral("firmware file (*.bin *.tfw)"));
    EXPECT_EQ(panel()->fileEdit()->text(), m_files.path);
    EXPECT_TRUE(panel()->updateButton()->isEnabled());

    QList<int> shown;
    // Counts progress values only while the send group is shown.
    QObject::connect(panel()->progressBar(), &QProgressBar::valueChanged, [&](int percent) {
        if (panel()->sendGroup()->isVisible())
            shown << percent;
    });
    QTest::mouseClick(panel()->updateButton(), Qt::LeftButton);
    // Runs events until every part is acknowledged and the load waits for the terminal to restart.
    ASSERT_TRUE(WaitFor([&] { return m_desk.load().phase() == FirmwareLoad::Phase::Restarting; }));
    EXPECT_TRUE(m_prompts.shown().value(0).startsWith(
        QStringLiteral("Внимание!|Обновить прошивку терминала версии 01.07 на версию 01.09?")));

    // Three parts; the bar shows each acknowledged one.
    EXPECT_EQ(m_traffic->parts.size(), 3);
    // Three parts give 1/3 → 33, 2/3 → 66 (truncated) and 3/3 → 100.
    EXPECT_EQ(shown, (QList<int>{33, 66, 100}));
    EXPECT_EQ(panel()->progressBar()->accessibleDescription(), QStringLiteral("100 %"));
    EXPECT_EQ(m_sim->device().lastFirmware().size(), 2056);
    EXPECT_FALSE(m_main->telemetryForm()->isVisible()) << "closed when sending started";
    EXPECT_FALSE(m_main->checkUpdateForm()->isVisible()) << "closed when sending started";
    // The configuration is backed up before sending, and the message names the backup file.
    EXPECT_TRUE(m_main->messages().contains(QStringLiteral("конфигурация терминала сохранена: ")
                                            + m_desk.load().backup().path()));

    // After the last part: the status and the blinking warning, read aloud.
    EXPECT_EQ(shownGroups(), QStringList{QStringLiteral("FirmLoadGroupBox3")});
    const QString waiting = QStringLiteral("Идет обновление ПО, пожалуйста ожидайте...");
    EXPECT_EQ(panel()->statusLabel()->text(), waiting);
    EXPECT_EQ(panel()->statusLabel()->accessibleName(), waiting);
    EXPECT_EQ(panel()->blinkingLabel()->accessibleName(), QStringLiteral("Не отключайте терминал!"));
    EXPECT_TRUE(panel()->blinkTimer()->isActive());
    EXPECT_TRUE(panel()->warningLit());
    // One blink turns the warning off; the label stays visible so the layout does not move.
    panel()->blink();
    EXPECT_FALSE(panel()->warningLit());
    EXPECT_TRUE(panel()->blinkingLabel()->isVisible()) << "it fades, it does not leave its place";
    expectLocked(true);

    // Silence, the port closed and reopened; then the terminal is back.
    for (int tick = 0; tick < 6; ++tick)
        step();
    EXPECT_EQ(m_desk.load().phase(), FirmwareLoad::Phase::Restarting);
    EXPECT_TRUE(panel()->isVisible());
    // Moves the clock past the terminal's silence so it answers again on the following ticks.
    m_clock.advanceMs(8000);
    // Steps at most ten times and stops as soon as the load has finished.
    for (int tick = 0; tick < 10 && !m_outcome; ++tick)
        step();
    ASSERT_TRUE(WaitFor([&] { return m_outcome.has_value(); }));
    EXPECT_TRUE(*m_outcome);
    ASSERT_TRUE(WaitFor([&] { return m_prompts.shown().contains(QStringLiteral("|Обновление ПО терминала успешно завершено!")); }));
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_FALSE(panel()->blinkTimer()->isActive());
    expectLocked(false);
    // The version label shows the firmware that was just loaded.
    EXPECT_EQ(label("labelTerm"), QStringLiteral("01.09"));
    // After the restart the configuration is read again and compared with the backup.
    EXPECT_TRUE(m_main->messages().contains(QStringLiteral("конфигурация терминала совпадает с сохранённой до обновления")));
    EXPECT_EQ(m_session->connectionState(), ConnectionState::Connected);
}

// At 1366 × 768 and at 1.5× scaling (its logical size) the panel shows its
// caption, its file row and each status whole.
TEST_F(FirmwarePanelTest, EveryTextIsWholeOnSmallScreens)
{
    connect();
    action("UpdateGnssItem")->trigger();
    ASSERT_TRUE(panel()->isVisible());
    // The second size is the first screen at 1.5× scaling, 1366·2/3 = 910 by 768·2/3 − 70 = 442,
    // less the same allowances.
    const QSize screens[] = {QSize(1366, 768 - 30), QSize(1366 * 2 / 3, 768 * 2 / 3 - 40 - 30)};
    const auto expectWhole = [&](const QSize& screen, const QString& status) {
        m_main->resize(screen);
        QCoreApplication::processEvents();
        int checked = 0;
        // CutLabels lists labels whose text does not fit and counts how many it looked at.
        const QStringList cut = CutLabels(panel(), &checked);
        EXPECT_TRUE(cut.isEmpty()) << screen.width() << " px: " << cut.join(u'\n').toStdString();
        // At least two labels must be checked, so an empty result cannot come from checking
        // nothing.
        EXPECT_GE(checked, 2) << screen.width() << " px " << status.toStdString();
    };
    for (const QSize& screen : screens)
        expectWhole(screen, {});
    for (const QString& status : {QStringLiteral("Идет обновление ПО, пожалуйста ожидайте..."),
                                  QStringLiteral("Для продолжения обновления ПО приемника отключите зажигание...")}) {
        // Emitting the signal puts each long status into the label without running an update.
        emit m_desk.load().statusChanged(status);
        ASSERT_EQ(panel()->statusLabel()->accessibleName(), status);
        for (const QSize& screen : screens)
            expectWhole(screen, status);
    }
}

TEST_F(FirmwarePanelTest, EachKindOpensWithItsCaptionAndFilter)
{
    connect();
    struct Case {
        const char* item;
        const char* caption;
        const char* filter;
    };
    const Case cases[] = {
        {"UpdateTerminalItem", "Обновление ПО терминала", "firmware file (*.bin *.tfw)"},
        {"UpdateGnssItem", "Обновление ПО модуля GNSS", "firmware file (*.bin *.nvp)"},
        {"UpdateRtkItem", "Обновление ПО модуля RTK", "firmware file (*.bin *.img)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // The same file name is rewritten for each kind; a 100-byte image is enough to enable
        // "Обновить".
        choose(c.item, writeFile(QStringLiteral("any.bin"), FirmwareBytes(100)));
        EXPECT_EQ(panel()->captionLabel()->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(panel()->captionLabel()->accessibleName(), QString::fromUtf8(c.caption));
        EXPECT_EQ(m_files.lastFilter, QString::fromUtf8(c.filter));
        EXPECT_TRUE(panel()->updateButton()->isEnabled());

        // A dialog closed without a file changes nothing; an emptied path disables "Обновить".
        m_files.path.clear();
        // A cancelled dialog keeps the file chosen earlier in the edit.
        QTest::mouseClick(panel()->browseButton(), Qt::LeftButton);
        EXPECT_FALSE(panel()->fileEdit()->text().isEmpty());
        panel()->fileEdit()->clear();
        EXPECT_FALSE(panel()->updateButton()->isEnabled());

        // Closing the panel before sending asks nothing and frees the window.
        m_prompts.boxes.clear();
        // Nothing has been sent yet, so closing asks nothing and releases the busy lock.
        QTest::mouseClick(panel()->closeButton(), Qt::LeftButton);
        EXPECT_TRUE(m_prompts.shown().isEmpty());
        EXPECT_FALSE(panel()->isVisible());
        expectLocked(false);
    }

    // A file for another model is refused: the notice, and the panel stays with the file.
    choose("UpdateTerminalItem", writeFile(QStringLiteral("other.bin"), FirmwareBytes(2048, 44, "d:2612swv:01.09hwv:2.1")));
    // The file's identity text names another model, so the load refuses it before sending.
    QTest::mouseClick(panel()->updateButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] {
        return m_prompts.shown().contains(QStringLiteral("Внимание!|Выбранный файл обновления не подходит для вашего устройства!"));
    }));
    EXPECT_EQ(shownGroups(), QStringList{QStringLiteral("FirmLoadGroupBox1")});
    EXPECT_FALSE(panel()->fileEdit()->text().isEmpty());
    expectLocked(true);
    // No part went out, and the panel stays open and locked with the file still chosen.
    EXPECT_TRUE(m_traffic->parts.isEmpty());
}

class FirmwareCancelTest : public FirmwarePanelTest {
protected:
    FirmwareCancelTest()
        : FirmwarePanelTest(SlowAcknowledgements())
    {
    }

    // A GNSS upload of five parts, the first one sent and not yet acknowledged.
    void startUpload()
    {
        // 5000 bytes give five parts of 20 % each.
        choose("UpdateGnssItem", writeFile(QStringLiteral("g.nvp"), FirmwareBytes(5000)));
        QTest::mouseClick(panel()->updateButton(), Qt::LeftButton);
        // Waits for the first part only; its delayed acknowledgement keeps the upload in flight.
        ASSERT_TRUE(WaitFor([&] { return m_traffic->parts.size() == 1; }));
        ASSERT_EQ(shownGroups(), QStringList{QStringLiteral("FirmLoadGroupBox2")});
        EXPECT_EQ(panel()->sendingLabel()->text(), QStringLiteral("Идет загрузка файла обновления ПО в терминал...."));
        // Clears recorded prompts, so later checks see only the cancel question.
        m_prompts.boxes.clear();
    }

    // The action asks "Отменить обновление ПО?": "Нет" keeps the upload and
    // stops the action, "Да" ends the upload and lets the action happen.
    void expectAskedFirst(const std::function<void()>& act, const std::function<bool()>& done)
    {
        startUpload();
        m_prompts.answers = {false};
        // "Нет": the action must not happen, and the upload, panel and lock stay as they were.
        act();
        EXPECT_EQ(m_prompts.shown(), QStringList{kCancelQuestion});
        EXPECT_FALSE(done());
        EXPECT_TRUE(m_session->transfers().running(Transfer::Firmware));
        EXPECT_TRUE(panel()->isVisible());
        expectLocked(true);

        m_prompts.answers = {true};
        // "Да": the upload ends, the panel closes and the action completes.
        act();
        EXPECT_TRUE(done());
        EXPECT_FALSE(m_session->transfers().running(Transfer::Firmware));
        EXPECT_FALSE(panel()->isVisible());
        expectLocked(false);
        const qsizetype sent = m_traffic->parts.size();
        // One second covers the acknowledgement delay; any part still queued would go out now.
        m_clock.advanceMs(1000);
        settle();
        EXPECT_EQ(m_traffic->parts.size(), sent) << "nothing further is sent";
    }
};

TEST_F(FirmwareCancelTest, CancelAsksAndNoKeepsTheUploadGoing)
{
    connect();
    startUpload();

    m_prompts.answers = {false};
    QTest::mouseClick(panel()->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(m_prompts.shown(), QStringList{kCancelQuestion});
    EXPECT_TRUE(panel()->isVisible());
    expectLocked(true);
    m_clock.advanceMs(1000);
    // After "Нет" the first acknowledgement arrives and the second part is sent.
    ASSERT_TRUE(WaitFor([&] { return m_traffic->parts.size() == 2; })) << "\"Нет\" leaves the upload running";
    // One of five parts acknowledged gives 20 %.
    EXPECT_EQ(panel()->progressBar()->value(), 20);

    m_prompts.answers = {true};
    QTest::mouseClick(panel()->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(panel()->isVisible());
    expectLocked(false);
    EXPECT_FALSE(m_session->transfers().running(Transfer::Firmware));
    EXPECT_TRUE(m_session->flags().linkReady);
    m_clock.advanceMs(1000);
    // The acknowledgement that arrives after cancelling must start no further part.
    step();
    EXPECT_EQ(m_traffic->parts.size(), 2) << "the late acknowledgement sends nothing";
    // Cancelling the upload does not drop the connection.
    EXPECT_EQ(m_session->connectionState(), ConnectionState::Connected);
}

TEST_F(FirmwareCancelTest, DisconnectingDuringAnUploadAsksFirst)
{
    connect();
    // StartButton toggles the connection, so while connected it disconnects; done once the state
    // is Disconnected.
    expectAskedFirst([&] { QTest::mouseClick(button(m_main.get(), "StartButton"), Qt::LeftButton); },
                     [&] { return m_session->connectionState() == ConnectionState::Disconnected; });
}

TEST_F(FirmwareCancelTest, ClosingTheWindowDuringAnUploadAsksFirst)
{
    connect();
    // Closing is done when the window is no longer visible.
    expectAskedFirst([&] { m_main->close(); }, [&] { return !m_main->isVisible(); });
}

} // namespace
} // namespace orbel::guitest
