/*
 * Builds the window under test either on its own, with the fixture creating and deleting the
 * session and main form, or as the whole program, where the Application owns both and the Held
 * deleters do nothing. Each construction path then points the session at a fresh temporary
 * directory, offers only the simulator's port as a candidate, and starts counting link traffic.
 * The helpers drive the manual simulator clock and the event loop, and connectTerminal() runs the
 * start-up search through to a shown identity.
 */
#include "app_gui_fixture.h"

#include "link/ui/TStartForm.h"

#include <QAction>
#include <QApplication>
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

MainWindowFixture::MainWindowFixture(sim::TerminalOptions options, Whole whole)
    : m_sim(std::make_unique<sim::Simulator>(options, m_clock))
{
    // The settings file sits in the per-fixture temporary directory, so a test sees it only if the
    // program or the test writes it there.
    const QString settings = m_dir.filePath(QStringLiteral("SettingsUpdate.ini"));
    if (whole == Whole::Program) {
        app::LaunchOptions launch;
        launch.prompts = &m_prompts;
        launch.files = &m_files;
        launch.clipboard = &m_clipboard;
        launch.settingsPath = settings;
        launch.realTimers = false;
        m_app = std::make_unique<app::Application>(launch);
        // Application owns the session and main form here, so these handles get no-op deleters;
        // deleting through them would destroy objects the Application still deletes.
        m_session = {&m_app->session(), [](TerminalSession*) {}};
        m_main = {&m_app->mainForm(), [](app::TMainForm*) {}};
    } else {
        m_session = {new TerminalSession(m_prompts, false), [](TerminalSession* s) { delete s; }};
        m_main = {new app::TMainForm(*m_session, m_prompts, m_files, settings), [](app::TMainForm* w) { delete w; }};
    }
    m_main->setClipboard(&m_clipboard);
    m_session->setWorkingDirectory(m_dir.path());
    // The path is captured by value, so the candidate list still works after a test destroys
    // m_sim.
    m_session->setPortCandidates([path = m_sim->slavePath()] { return QStringList{path}; });
    // LinkTraffic is built only now because it needs a reference to the session created above.
    m_traffic.emplace(*m_session);
    m_traffic->watch(*m_sim);
}

MainWindowFixture::~MainWindowFixture()
{
    // The form was built over *m_session, so it goes first; m_app goes last because in Program
    // mode both handles point into it.
    m_main.reset();
    m_session.reset();
    m_app.reset();
}

void MainWindowFixture::settle()
{
    // A request the last action posts instead of sending goes out first.
    QCoreApplication::processEvents();
    // On timeout the failure message reports both counters, to show which side of the link is
    // behind.
    EXPECT_TRUE(test::WaitFor([&] { return m_traffic->settled(); }))
        << "sent " << m_traffic->sent << ", received " << m_traffic->requests;
}

bool MainWindowFixture::until(const std::function<bool()>& condition, int timeoutMs)
{
    return test::WaitFor([&] {
        // The manual clock moves only here, 10 ms per check, so timed simulator events progress
        // only while a test waits.
        m_clock.advanceMs(10);
        return condition();
    }, timeoutMs);
}

void MainWindowFixture::tickAndSettle()
{
    EXPECT_TRUE(m_traffic->step()) << "sent " << m_traffic->sent << ", received " << m_traffic->requests;
}

void MainWindowFixture::connectTerminal()
{
    // In Program mode start-up goes through the Application; otherwise the main form starts
    // itself.
    if (m_app)
        m_app->start();
    else
        m_main->start();
    ASSERT_TRUE(m_main->startForm()->isVisible());
    m_session->searchTick(); // probe the simulator's port
    // The answer must be in before the pass ends, however busy the machine.
    ASSERT_TRUE(until([&] { return m_session->replies().ident[0] != 0; }));
    m_session->searchTick(); // the pass ends with an answer
    ASSERT_EQ(m_main->startForm()->listedEntries().size(), 1);
    // The search probes through a port of its own, which the count leaves out.
    m_traffic->reset();
    QTest::mouseClick(button(m_main->startForm(), "OkButton"), Qt::LeftButton);
    // The connect counts as done once labelIMEI leaves its placeholder "---".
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
    // A missing label records a failure but yields an empty string, so the test can go on.
    return l ? l->text() : QString();
}

QPushButton* MainWindowFixture::button(QWidget* window, const char* name) const
{
    auto* b = window->findChild<QPushButton*>(QLatin1String(name));
    EXPECT_NE(b, nullptr) << name;
    return b;
}

} // namespace orbel::guitest
