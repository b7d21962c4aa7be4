/*
 * Tests the CAN analysis window: both analysis buttons open it and it polls only while shown,
 * converter ticks fill its CAN-log column with accessible text and shade the program number, and
 * the program number edit is limited and sent. Each test gets a fresh ConfigurationDesk, which is
 * dropped at tear down. report advances the converter one tick and then waits for the expected
 * change on screen.
 */
#include "app_gui_fixture.h"

#include "app/ConfigurationDesk.h"
#include "can/CanConverter.h"
#include "can/ui/TCANForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace orbel::guitest {
namespace {

class CanWindowTest : public MainWindowFixture {
protected:
    void SetUp() override { m_desk = std::make_unique<app::ConfigurationDesk>(*m_session, *m_main, m_prompts, m_files); }
    void TearDown() override { m_desk.reset(); }

    // One tick of the window's timer, then the report.
    bool report(const std::function<bool()>& shown)
    {
        // Advances the converter by one tick, then until waits for the condition.
        m_desk->canConverter().tick();
        return until(shown);
    }

    std::unique_ptr<app::ConfigurationDesk> m_desk;
};

TEST_F(CanWindowTest, BothAnalysisButtonsOpenAWindowThatPollsWhileShown)
{
    can::ui::TCANForm& form = m_desk->canForm();
    // Both buttons must open the same form and start its polling, so each case starts with the
    // form hidden.
    for (const char* name : {"BitBtn1", "CANViewButton"}) {
        SCOPED_TRACE(name);
        auto* analyse = m_main->findChild<QPushButton*>(QLatin1String(name));
        ASSERT_NE(analyse, nullptr);
        EXPECT_EQ(analyse->text(), "Анализ");
        EXPECT_FALSE(form.isVisible());
        analyse->click();
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.windowTitle(), "CAN");
        EXPECT_TRUE(form.polling());
        form.close();
        // Closing the window stops the polling.
        EXPECT_FALSE(form.polling());
    }
}

TEST_F(CanWindowTest, ReportsFillTheCanLogColumnReadableByScreenReaders)
{
    connectTerminal();
    can::ui::TCANForm& form = m_desk->canForm();
    form.show();
    QLabel* distance = form.valueLabel(can::kDistance, can::kCanLog);
    QLabel* security = form.valueLabel(can::kSecurityFlags, can::kCanLog);
    // Distance in the CAN-log column ends with " км" once a report has arrived.
    ASSERT_TRUE(report([&] { return distance->text().endsWith(" км"); }));
    // The accessible description mirrors the shown value, so a screen reader reads the number and
    // not only the caption.
    EXPECT_EQ(distance->accessibleDescription(), distance->text());
    EXPECT_TRUE(security->text().startsWith('S'));
    // The other column of the same row stays empty.
    EXPECT_TRUE(form.valueLabel(can::kDistance, can::kCantec)->text().isEmpty());
    // The caption is the value's buddy.
    bool buddied = false;
    // Passes if any label with this caption has the distance value as its buddy.
    for (QLabel* caption : form.findChildren<QLabel*>())
        buddied |= caption->text() == "Общий пробег ТС" && caption->buddy() == distance;
    EXPECT_TRUE(buddied);
    EXPECT_EQ(form.programNumberLabel()->text(), "0");
    const QColor shade = form.programNumberLabel()->palette().color(QPalette::Window);
    // The program number's background colour must change after a later report.
    ASSERT_TRUE(report([&] { return form.programNumberLabel()->palette().color(QPalette::Window) != shade; }));
}

TEST_F(CanWindowTest, ProgramNumberIsValidatedAndSent)
{
    connectTerminal();
    can::ui::TCANForm& form = m_desk->canForm();
    form.show();
    QLineEdit* edit = form.programNumberEdit();
    struct Case {
        const char* typed;
        const char* shown;
    };
    // Typing 300 gives 255, the letter in "7a2" is refused, leaving 72, "1234" keeps its first
    // three digits, and an empty field reads 0.
    const Case cases[] = {{"300", "255"}, {"7a2", "72"}, {"1234", "123"}, {"", "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        edit->clear();
        QTest::keyClicks(edit, QString::fromLatin1(c.typed));
        // Emitted directly, because no focus change happens in the test to finish the edit.
        emit edit->editingFinished();
        EXPECT_EQ(edit->text(), c.shown);
    }
    edit->setText("42");
    form.findChild<QPushButton*>("SetNumbCANButton")->click();
    // The number counts as sent only when a later report shows it on the label.
    EXPECT_TRUE(report([&] { return form.programNumberLabel()->text() == "42"; }));
}

} // namespace
} // namespace orbel::guitest
