/*
 * Tests the phone number field's typing rules and the CSD data call window against a modem
 * simulator. The fixture builds a simulator with a short connect delay and points the form's port
 * list at the simulator's slave path. Dialling through the form brings the call up in the session,
 * and an identity poll then runs over the call. Closing the main window ends the call, and the Off
 * button restores the controls. Other tests cover the one-digit attempts field and the notice
 * raised for an empty number.
 */
#include "app_gui_fixture.h"

#include "core/ProgramVersion.h"
#include "config/model/ModelViews.h"
#include "link/DataCall.h"
#include "link/ui/PhoneNumberEdit.h"
#include "link/ui/TCSDForm.h"
#include "sim/ModemSimulator.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace orbel::guitest {
namespace {

TEST(PhoneNumberEditTest, TypingFollowsTheNumberRules)
{
    struct Case {
        const char* typed;
        const char* shown;
    };
    // A leading + is always added. Letters, dashes and any later + are dropped. The number is cut
    // at 14 digits, so 17 typed digits keep only the first 14.
    const Case cases[] = {
        {"7", "+7"},
        {"+7", "+7"},
        {"79+1", "+791"},
        {"7a9-1", "+791"},
        {"12345678901234567", "+12345678901234"},
    };
    for (const Case& c : cases) {
        PhoneNumberEdit edit;
        QTest::keyClicks(&edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(edit.text(), QString::fromLatin1(c.shown)) << c.typed;
        // After each key the cursor must remain at the end of the text.
        EXPECT_EQ(edit.cursorPosition(), edit.text().size()) << c.typed;
    }
}

class DataCallWindowTest : public MainWindowFixture {
protected:
    DataCallWindowTest()
    {
        sim::ModemOptions options;
        options.connectDelayMs = 100;
        options.terminal = defaultTerminalOptions();
        m_modem = std::make_unique<sim::ModemSimulator>(options, m_clock);
        // The lister returns only the simulator's slave path, so the form can select no other
        // port.
        form().setPortLister([path = m_modem->slavePath()] { return QStringList{path}; });
    }

    TCSDForm& form() { return *m_main->csdForm(); }
    // Reads the CSDMemo log and splits it into lines, so tests can look for a whole line.
    QStringList memo() { return form().findChild<QPlainTextEdit*>(QStringLiteral("CSDMemo"))->toPlainText().split(QLatin1Char('\n')); }

    std::unique_ptr<sim::ModemSimulator> m_modem;
};

TEST_F(DataCallWindowTest, AttemptEditTakesOneDigit)
{
    auto* attempts = form().findChild<QLineEdit*>(QStringLiteral("numberCallEdit"));
    // Typing x then 5 keeps only the 5. A second digit is refused, and the value reaches the
    // session's attempt limit.
    attempts->clear();
    QTest::keyClicks(attempts, QStringLiteral("x5"));
    EXPECT_EQ(attempts->text(), QStringLiteral("5"));
    QTest::keyClicks(attempts, QStringLiteral("7"));
    EXPECT_EQ(attempts->text(), QStringLiteral("5"));
    EXPECT_EQ(m_session->dataCall().attemptLimit(), 5);
}

TEST_F(DataCallWindowTest, CallConnectsIdentifiesAndSaysGoodbyeOnClose)
{
    m_main->show();
    action("CSDItem")->trigger();
    ASSERT_TRUE(form().isVisible());
    EXPECT_EQ(form().windowTitle(), QStringLiteral("CSD Connect"));
    EXPECT_EQ(form().findChild<QComboBox*>(QStringLiteral("ComboBoxBaudRatePort"))->currentText(), QStringLiteral("9600"));
    EXPECT_FALSE(button(&form(), "OffButton")->isEnabled());

    QTest::keyClicks(form().findChild<QLineEdit*>(QStringLiteral("NomerEdit")), QStringLiteral("79001234567"));
    QTest::mouseClick(button(&form(), "ConnectButton"), Qt::LeftButton);
    // While the call is being dialled, Connect is disabled and Off is enabled. If the call never
    // comes up, the memo lines are printed with the failure.
    EXPECT_FALSE(button(&form(), "ConnectButton")->isEnabled());
    EXPECT_TRUE(button(&form(), "OffButton")->isEnabled());
    ASSERT_TRUE(until([&] { return m_session->dataCallUp(); })) << memo().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(memo().contains(QStringLiteral("Соединение установлено")));
    // The simulator receives the number with the + that the field added.
    EXPECT_EQ(m_modem->lastDialledNumber(), QStringLiteral("+79001234567"));

    m_session->tick(); // the identity poll goes through the call
    // The IMEI label leaves --- once the poll's reply has come back over the call.
    ASSERT_TRUE(until([&] { return label("labelIMEI") != QStringLiteral("---"); }));
    EXPECT_EQ(m_main->windowTitle(), captionBase() + config::kInteractiveSuffix);
    EXPECT_EQ(button(m_main.get(), "StartButton")->text(), QStringLiteral("Отключить устройство"));

    // Closing the main window must make the simulator see the call end and must hide the CSD form.
    m_main->close();
    ASSERT_TRUE(until([&] { return !m_modem->callUp(); })) << "end_connect ends the call";
    EXPECT_FALSE(form().isVisible());
}

TEST_F(DataCallWindowTest, EmptyNumberStartsNothing)
{
    action("CSDItem")->trigger();
    QTest::mouseClick(button(&form(), "ConnectButton"), Qt::LeftButton);
    // The notice is shown once the click has returned.
    ASSERT_TRUE(until([&] { return !m_prompts.shown().isEmpty(); }));
    // Each recorded notice is its title and text joined by |. The Connect button stays enabled
    // because nothing was started.
    EXPECT_EQ(m_prompts.shown(), QStringList{QStringLiteral("Внимание!|Введите телефонный номер!")});
    EXPECT_TRUE(button(&form(), "ConnectButton")->isEnabled());
}

TEST_F(DataCallWindowTest, HangUpRestoresTheSettings)
{
    action("CSDItem")->trigger();
    QTest::keyClicks(form().findChild<QLineEdit*>(QStringLiteral("NomerEdit")), QStringLiteral("79001234567"));
    QTest::mouseClick(button(&form(), "ConnectButton"), Qt::LeftButton);
    ASSERT_TRUE(until([&] { return m_session->dataCallUp(); }));
    // Hanging up takes effect before the click returns, so the state is checked right away. The
    // number field and Connect are re-enabled, and the main window logs the disconnect.
    QTest::mouseClick(button(&form(), "OffButton"), Qt::LeftButton);
    EXPECT_FALSE(m_session->dataCallUp());
    EXPECT_TRUE(button(&form(), "ConnectButton")->isEnabled());
    EXPECT_TRUE(form().findChild<QLineEdit*>(QStringLiteral("NomerEdit"))->isEnabled());
    EXPECT_TRUE(m_main->messages().contains(QStringLiteral("устройство отключено")));
    EXPECT_EQ(button(m_main.get(), "StartButton")->text(), QStringLiteral("Подключить устройство"));
}

} // namespace
} // namespace orbel::guitest
