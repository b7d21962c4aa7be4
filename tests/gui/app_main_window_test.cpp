/*
 * Checks the standalone main window against a simulated terminal: its autonomous state before any
 * connection, fixed menu flags, connecting and disconnecting, the search dialog and settings file,
 * unplugging, and smaller behaviours such as IMEI copying, the hidden memo click counter, the busy
 * lock, the debug window and accessible names. Each test gets a new fixture, so it gets a new
 * temporary directory, simulator and session. Tests that need an identity call connectTerminal()
 * first and then read labels, actions and messages from the form.
 */
#include "app_gui_fixture.h"

#include "core/ProgramVersion.h"
#include "link/ui/TDebugForm.h"
#include "link/ui/TStartForm.h"

#include <QAccessible>
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

namespace orbel::guitest {
namespace {

// Window titles are compared whole; the two differ only in the mode suffix, and the tests use them
// to tell whether a terminal is connected.
const QString kAutonomous = QStringLiteral("Программа конфигуратора v2.3.55c - Автономный режим работы");
const QString kInteractive = QStringLiteral("Программа конфигуратора v2.3.55c - Интерактивный режим работы");

// Items that need a terminal: the first test expects all of them disabled before connecting, and
// the connect test expects all of them enabled afterwards.
constexpr const char* kTerminalItems[] = {
    "ReadConfigItem", "WriteConfigItem", "TelemetriaItem", "ViewLogItem", "RequestBalanceItem",
    "ClearEventLogItem", "ClearBasket1Item", "UpdateSoftwareMenu", "RestartDeviceItem",
    "RestartGnssItem", "FormatFlashItem", "ReadDataMenu", "FuelLimitsMenu",
};

using MainWindowTest = MainWindowFixture;

TEST_F(MainWindowTest, StartsAutonomousWithTheSearchOverIt)
{
    // These checks run before start(), so a freshly built form already shows the autonomous state.
    EXPECT_EQ(m_main->windowTitle(), kAutonomous);
    for (const char* name : {"labelTip", "labelIdent", "labelAppar", "labelTerm", "labelGNSS", "labelGSM", "labelIMEI", "labelTC"})
        EXPECT_EQ(label(name), QStringLiteral("---")) << name;
    for (const char* name : kTerminalItems)
        EXPECT_FALSE(action(name)->isEnabled()) << name;
    EXPECT_EQ(button(m_main.get(), "StartButton")->text(), QStringLiteral("Подключить устройство"));

    // start() alone opens the search; no click is simulated.
    m_main->start();
    EXPECT_TRUE(m_main->isVisible());
    EXPECT_TRUE(m_main->startForm()->isVisible()) << "the search opens without any user action";
    EXPECT_TRUE(m_main->startForm()->isModal());
    EXPECT_EQ(m_main->startForm()->windowTitle(), QStringLiteral("Найденные устройства"));
    // The confirm button stays disabled while the search has listed nothing.
    EXPECT_FALSE(button(m_main->startForm(), "OkButton")->isEnabled());
}

TEST_F(MainWindowTest, FixedMenuStates)
{
    struct Case {
        const char* name;
        bool enabled;
        bool visible;
    };
    const Case cases[] = {
        {"ClearBasket2Item", false, true},
        {"TrajectoryProfileItem", false, true},
        {"SystemFormatItem", false, false},
        {"DebugButton", false, false}, // Qt disables a hidden action
        {"CSDItem", true, true},
        {"StyleItem", true, true},
        {"Help1", true, true},
    };
    // Each action is checked for both flags; DebugButton is expected disabled only because it is
    // hidden.
    for (const Case& c : cases) {
        EXPECT_EQ(action(c.name)->isEnabled(), c.enabled) << c.name;
        EXPECT_EQ(action(c.name)->isVisible(), c.visible) << c.name;
    }
}

TEST_F(MainWindowTest, ConnectShowsIdentityAndReadsTheConfiguration)
{
    // The form is shown first so the panel has a laid-out size to compare against.
    m_main->show();
    QWidget* panel = m_main->findChild<QWidget*>(QStringLiteral("InfoPanel"));
    const QSize before = panel->size();
    connectTerminal();
    // Pending layout events run before the size is compared again.
    QCoreApplication::processEvents();
    EXPECT_EQ(panel->size(), before) << "the information panel keeps its size";
    EXPECT_EQ(m_main->windowTitle(), kInteractive);
    EXPECT_FALSE(m_main->startForm()->isVisible());
    EXPECT_TRUE(m_main->messages().contains(QStringLiteral("устройство подключено")));
    EXPECT_EQ(button(m_main.get(), "StartButton")->text(), QStringLiteral("Отключить устройство"));
    EXPECT_EQ(label("labelTip"), QStringLiteral("2611"));
    // 256 is the identifier set in defaultTerminalOptions.
    EXPECT_EQ(label("labelIdent"), QStringLiteral("256"));
    EXPECT_EQ(label("labelAppar"), QStringLiteral("2.1"));
    EXPECT_EQ(label("labelIMEI"), QStringLiteral("861234567890123"));
    for (const char* name : kTerminalItems)
        EXPECT_TRUE(action(name)->isEnabled()) << name;

    // The configuration read is started by hand; until() advances the clock so that it can
    // complete.
    m_session->delayedConfigRead();
    ASSERT_TRUE(until([&] { return m_main->messages().contains(QStringLiteral("файл конфигурации считан")); }));
}

TEST_F(MainWindowTest, DisconnectRestoresTheAutonomousView)
{
    connectTerminal();
    // While connected, the start button disconnects, and the checks follow at once with no
    // waiting.
    QTest::mouseClick(button(m_main.get(), "StartButton"), Qt::LeftButton);
    EXPECT_EQ(m_main->windowTitle(), kAutonomous);
    EXPECT_EQ(label("labelIMEI"), QStringLiteral("---"));
    EXPECT_TRUE(m_main->messages().contains(QStringLiteral("устройство отключено")));
    EXPECT_EQ(button(m_main.get(), "StartButton")->text(), QStringLiteral("Подключить устройство"));
    EXPECT_FALSE(action("ReadConfigItem")->isEnabled());
    EXPECT_TRUE(action("UpdateRtkItem")->isVisible()) << "the general view is back";

    // The same button, now disconnected, opens the search again.
    QTest::mouseClick(button(m_main.get(), "StartButton"), Qt::LeftButton);
    EXPECT_TRUE(m_main->startForm()->isVisible()) << "the button searches again";
}

TEST_F(MainWindowTest, CancelledSearchStaysAutonomousAndCreatesTheSettingsFile)
{
    const QString ini = m_dir.filePath(QStringLiteral("SettingsUpdate.ini"));
    m_main->start();
    QTest::mouseClick(button(m_main->startForm(), "ChancelButton"), Qt::LeftButton);
    EXPECT_FALSE(m_main->startForm()->isVisible());
    EXPECT_EQ(m_main->windowTitle(), kAutonomous);
    QFile file(ini);
    // Cancelling the search writes the file with the default values, including Style=Windows and
    // AutoUpdate=1.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "written with the current values";
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("Style=Windows"));
    EXPECT_TRUE(text.contains("AutoUpdate=1"));
}

TEST_F(MainWindowTest, StoredStyleIsTakenOverWhenTheSearchCloses)
{
    QFile file(m_dir.filePath(QStringLiteral("SettingsUpdate.ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Form]\nStyle=NoSuchStyle\n");
    file.close();
    // A second form on the stack, built over the fixture's session after the file exists, so it is
    // the one that reads the stored style.
    app::TMainForm main(*m_session, m_prompts, m_files, file.fileName());
    // Until the search closes, the form reports the default style rather than the stored one.
    EXPECT_EQ(main.styleName(), QStringLiteral("Windows")) << "reset holds the default until the full read";
    main.start();
    QTest::mouseClick(button(main.startForm(), "ChancelButton"), Qt::LeftButton);
    EXPECT_EQ(main.styleName(), QStringLiteral("NoSuchStyle")) << "an unknown name is kept";
}

// The port reports the unplugged terminal: no polling ticks are waited for.
TEST_F(MainWindowTest, UnpluggedTerminalIsDisconnectedAtOnce)
{
    connectTerminal();
    // Destroying the simulator takes its port away; until() keeps the event loop running so the
    // session can see that.
    m_sim.reset();
    ASSERT_TRUE(until([&] { return m_main->windowTitle() == kAutonomous; }));
    EXPECT_TRUE(m_main->messages().contains(QStringLiteral("устройство отключено")));
    EXPECT_EQ(label("labelTip"), QStringLiteral("---"));
}

TEST_F(MainWindowTest, ImeiClickCopiesTheLabel)
{
    auto* imei = m_main->findChild<QLabel*>(QStringLiteral("labelIMEI"));
    // Before any identity the placeholder is what the label shows and copies.
    QTest::mouseClick(imei, Qt::LeftButton);
    EXPECT_EQ(m_clipboard.text, QStringLiteral("---"));
    connectTerminal();
    // The tooltip is checked only after connecting.
    EXPECT_EQ(imei->toolTip(), QStringLiteral("Для копирования IMEI в буфер обмена, кликните мышкой на IMEI "));
    QTest::mouseClick(imei, Qt::LeftButton);
    EXPECT_EQ(m_clipboard.text, QStringLiteral("861234567890123"));
    EXPECT_TRUE(m_main->messages().contains(QStringLiteral("IMEI скопирован в буфер обмена")));
}

TEST_F(MainWindowTest, NinthMemoClickRevealsCalibrationOnce)
{
    QSignalSpy reveal(m_main.get(), &app::TMainForm::calibrationControlsRequested);
    auto* memo = m_main->findChild<QPlainTextEdit*>(QStringLiteral("MainMemo"));
    // Eight clicks emit nothing, the ninth emits once, and a tenth adds nothing, so the reveal
    // happens once per form.
    for (int i = 0; i < 8; ++i)
        QTest::mouseClick(memo->viewport(), Qt::LeftButton);
    EXPECT_EQ(reveal.count(), 0);
    QTest::mouseClick(memo->viewport(), Qt::LeftButton);
    EXPECT_EQ(reveal.count(), 1);
    QTest::mouseClick(memo->viewport(), Qt::LeftButton);
    EXPECT_EQ(reveal.count(), 1);
}

TEST_F(MainWindowTest, BusyLockFreezesPanelAndMenus)
{
    connectTerminal();
    // false locks and true unlocks: after false the panel and menus are disabled, after true the
    // menus are enabled again.
    m_main->setBusyLock(false);
    EXPECT_FALSE(m_main->findChild<QWidget*>(QStringLiteral("MainPanel"))->isEnabled());
    for (const char* name : {"FileConfig", "ControlMenu", "ReadDataMenu", "AnalysisMenu", "SettingsMenu", "FuelLimitsMenu"})
        EXPECT_FALSE(action(name)->isEnabled()) << name;
    m_main->setBusyLock(true);
    for (const char* name : {"FileConfig", "ControlMenu", "ReadDataMenu", "AnalysisMenu", "SettingsMenu", "FuelLimitsMenu"})
        EXPECT_TRUE(action(name)->isEnabled()) << name;
}

TEST_F(MainWindowTest, DebugWindowShowsTheLinesSoFar)
{
    m_main->show();
    connectTerminal();
    auto* shortcut = m_main->findChild<QShortcut*>();
    ASSERT_NE(shortcut, nullptr);
    EXPECT_EQ(shortcut->key(), QKeySequence(QStringLiteral("Ctrl+Shift+D")));
    // Emitting activated directly skips key handling; only the handler's effect is tested.
    emit shortcut->activated();
    TDebugForm* debug = m_main->debugForm();
    ASSERT_TRUE(debug->isVisible());
    EXPECT_EQ(debug->windowTitle(), QStringLiteral("Debug"));
    // The request line was logged during the connect, before the debug window existed, so it shows
    // that the log keeps earlier lines.
    EXPECT_TRUE(debug->log().lines().contains(QStringLiteral("Send (id 0x1  request 0x81  cmd 0x1)")))
        << debug->log().lines().join(QLatin1Char('\n')).toStdString();
    auto* memo = debug->findChild<QPlainTextEdit*>(QStringLiteral("DebugMemo"));
    EXPECT_TRUE(memo->toPlainText().contains(QStringLiteral("request 0x81"))) << "lines from before the window opened";
}

TEST_F(MainWindowTest, EveryControlHasAnAccessibleName)
{
    for (QWidget* w : m_main->findChildren<QWidget*>()) {
        // Only buttons, plain text edits and tab widgets count as named controls.
        const bool named = qobject_cast<QAbstractButton*>(w) || qobject_cast<QPlainTextEdit*>(w)
            || qobject_cast<QTabWidget*>(w);
        // Controls hidden relative to the main window are skipped.
        if (!named || !w->isVisibleTo(m_main.get()))
            continue;
        // With no accessible name set, a button's text counts as its name; other kinds of control
        // have no fallback.
        const QString name = w->accessibleName().isEmpty() ? qobject_cast<QAbstractButton*>(w) ? qobject_cast<QAbstractButton*>(w)->text() : QString()
                                                            : w->accessibleName();
        EXPECT_FALSE(name.isEmpty()) << w->objectName().toStdString();
    }
}

// A screen reader on an identity label hears the value, and the caption
// through the label relation.
TEST_F(MainWindowTest, IdentityLabelsReadOutTheirValues)
{
    connectTerminal();
    struct Case {
        const char* label;
        const char* caption;
        const char* value;
    };
    const Case cases[] = {{"labelTip", "Тип устройства:", "2611"},
                          {"labelAppar", "Версия аппаратной платформы:", "2.1"},
                          {"labelIMEI", "Номер IMEI:", "861234567890123"}};
    for (const Case& c : cases) {
        QAccessibleInterface* value = QAccessible::queryAccessibleInterface(
            m_main->findChild<QLabel*>(QString::fromLatin1(c.label)));
        // ASSERT ends the test at the first label without an accessible interface.
        ASSERT_NE(value, nullptr) << c.label;
        EXPECT_EQ(value->text(QAccessible::Name), QString::fromUtf8(c.value)) << c.label;
        QStringList captions;
        // Each relation pair holds the other interface and the relation kind; only the other
        // interface's name is collected, and exactly one caption is expected.
        for (const auto& [other, relation] : value->relations(QAccessible::Label))
            captions << other->text(QAccessible::Name);
        EXPECT_EQ(captions, QStringList{QString::fromUtf8(c.caption)}) << c.label;
    }
}

} // namespace
} // namespace orbel::guitest
