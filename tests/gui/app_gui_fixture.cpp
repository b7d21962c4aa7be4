#include "app_gui_fixture.h"

#include "link/ui/TStartForm.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace orbel::guitest {

sim::TerminalOptions MainWindowFixture::defaultTerminalOptions()
{
    sim::TerminalOptions options;
    options.baud = 0;
    // A zero low byte ends the four-character type text at its field.
    options.identifier = 256;
    return options;
}

MainWindowFixture::MainWindowFixture(sim::TerminalOptions options)
    : m_sim(std::make_unique<sim::Simulator>(options, m_clock))
    , m_session(std::make_unique<TerminalSession>(m_prompts, false))
{
    m_session->setClipboard(&m_clipboard);
    m_session->setWorkingDirectory(m_dir.path());
    m_session->setPortCandidates([path = m_sim->slavePath()] { return QStringList{path}; });
    m_main = std::make_unique<app::TMainForm>(*m_session, m_prompts, m_files,
                                              m_dir.filePath(QStringLiteral("SettingsUpdate.ini")));
}

MainWindowFixture::~MainWindowFixture()
{
    m_main.reset();
    m_session.reset();
}

void MainWindowFixture::settle(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        m_clock.advanceMs(10);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

bool MainWindowFixture::until(const std::function<bool()>& condition, int timeoutMs)
{
    return test::WaitFor([&] {
        m_clock.advanceMs(10);
        return condition();
    }, timeoutMs);
}

void MainWindowFixture::tickAndSettle()
{
    m_session->tick();
    settle();
}

void MainWindowFixture::connectTerminal()
{
    m_main->start();
    ASSERT_TRUE(m_main->startForm()->isVisible());
    m_session->searchTick(); // probe the simulator's port
    // The answer must be in before the pass ends, however busy the machine.
    ASSERT_TRUE(until([&] { return m_session->replies().ident[0] != 0; }));
    m_session->searchTick(); // the pass ends with an answer
    ASSERT_EQ(m_main->startForm()->listedEntries().size(), 1);
    QTest::mouseClick(button(m_main->startForm(), "OkButton"), Qt::LeftButton);
    ASSERT_TRUE(until([&] { return label("labelIMEI") != QStringLiteral("---"); }));
}

QAction* MainWindowFixture::action(const char* name) const
{
    QAction* a = m_main->menuAction(QLatin1String(name));
    EXPECT_NE(a, nullptr) << name;
    return a;
}

QString MainWindowFixture::label(const char* name) const
{
    auto* l = m_main->findChild<QLabel*>(QLatin1String(name));
    EXPECT_NE(l, nullptr) << name;
    return l ? l->text() : QString();
}

QPushButton* MainWindowFixture::button(QWidget* window, const char* name) const
{
    auto* b = window->findChild<QPushButton*>(QLatin1String(name));
    EXPECT_NE(b, nullptr) << name;
    return b;
}

} // namespace orbel::guitest
