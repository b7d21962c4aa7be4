/*
 * Tests the start window that searches the ports for a terminal. listTheTerminal() first opens the
 * search. Its first tick asks for identification, then it waits for the ident reply, and its
 * second tick lists the single found terminal. The tests check the listed entry's text and the
 * default button: Enter connects a listed terminal, but never cancels a running search. They also
 * check that the "connect to USB" note appears after PortSearch::kNoPortSteps ticks without ports
 * and goes away once a port shows up.
 */
#include "app_gui_fixture.h"

#include "link/PortSearch.h"
#include "link/ui/TStartForm.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace orbel::guitest {
namespace {

class StartFormTest : public MainWindowFixture {
protected:
    TStartForm* form() const { return m_main->startForm(); }
    void listTheTerminal()
    {
        m_main->start();
        m_session->searchTick();
        // A nonzero first ident byte marks the reply as arrived. Only the next tick turns it into
        // a list entry.
        ASSERT_TRUE(until([&] { return m_session->replies().ident[0] != 0; }));
        m_session->searchTick();
        ASSERT_EQ(form()->listedEntries().size(), 1);
    }
};

TEST_F(StartFormTest, EnterConnectsTheListedTerminalShownWithItsModelAndPort)
{
    listTheTerminal();
    auto* radio = form()->findChild<QRadioButton*>(QStringLiteral("DeviceRadioButton1"));
    ASSERT_NE(radio, nullptr);
    // The entry reads IMEI, two spaces, then model and port in parentheses.
    EXPECT_EQ(radio->text(), QStringLiteral("861234567890123  (2611, %1)").arg(m_sim->slavePath()));
    EXPECT_TRUE(radio->isChecked());

    // Enter where the user is, on the list: the default button connects.
    QTest::keyClick(radio, Qt::Key_Return);
    // The window closes and the session is connected on the simulator's port.
    EXPECT_FALSE(form()->isVisible());
    EXPECT_EQ(m_session->connectionState(), ConnectionState::Connected);
    EXPECT_EQ(m_session->portName(), m_sim->slavePath());
}

TEST_F(StartFormTest, EnterDoesNothingWhileSearchingAndCancelIsNeverTheDefault)
{
    // No ports at all, so the search can only keep waiting.
    m_session->setPortCandidates([] { return QStringList{}; });
    m_main->start();
    auto* cancel = button(form(), "ChancelButton");
    cancel->setFocus();
    // Enter is pressed even with focus on the cancel button, and the search must keep running.
    QTest::keyClick(form(), Qt::Key_Return);
    EXPECT_TRUE(form()->isVisible()) << "Enter must not cancel the search";
    EXPECT_EQ(m_session->connectionState(), ConnectionState::Searching);

    EXPECT_TRUE(form()->noteText().isEmpty());
    // The note stays empty until exactly this many port-less ticks have passed.
    for (int step = 0; step < PortSearch::kNoPortSteps; ++step)
        m_session->searchTick();
    EXPECT_EQ(form()->noteText(), QStringLiteral("Подключите терминал к USB"));

    // Once a port appears, one tick is enough to clear the note.
    m_session->setPortCandidates([path = m_sim->slavePath()] { return QStringList{path}; });
    m_session->searchTick();
    EXPECT_TRUE(form()->noteText().isEmpty());
}

} // namespace
} // namespace orbel::guitest
