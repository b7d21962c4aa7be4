#pragma once

#include "common/GivenFiles.h"
#include "common/LinkTraffic.h"
#include "common/RecordingPrompts.h"
#include "common/WaitFor.h"

#include "app/Application.h"
#include "app/TMainForm.h"
#include "core/Clipboard.h"
#include "link/TerminalSession.h"
#include "sim/Scheduler.h"
#include "sim/Simulator.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QPushButton;

namespace orbel::guitest {

class RecordingClipboard : public Clipboard {
public:
    void setText(const QString& value) override { text = value; }
    QString text;
};

// The main window over a session driven by the test (tick() by hand) and a
// simulated terminal on a pseudo-terminal; with Whole::Program, every window
// of the program as it starts, the test's dialogs in place of the desktop's.
class MainWindowFixture : public ::testing::Test {
public:
    // Unpaced replies.
    static sim::TerminalOptions defaultTerminalOptions();
    enum class Whole { MainWindow, Program };

protected:
    explicit MainWindowFixture(sim::TerminalOptions options = defaultTerminalOptions(),
                               Whole whole = Whole::MainWindow);
    ~MainWindowFixture() override;

    // Start-up, search pass, "Подключиться" on the first entry, first identity.
    void connectTerminal();
    // One main-timer tick, then whatever the terminal answers.
    void tickAndSettle();
    // Runs what the event loop holds, then waits until the link is quiet:
    // every request has reached the terminal and every answer has been read.
    void settle();
    // Runs the simulator's clock and the event loop until the condition holds.
    bool until(const std::function<bool()>& condition, int timeoutMs = 5000);

    QAction* action(const char* name) const;
    QString label(const char* name) const;
    QPushButton* button(QWidget* window, const char* name) const;

    QTemporaryDir m_dir;
    test::RecordingPrompts m_prompts;
    test::GivenFiles m_files;
    RecordingClipboard m_clipboard;
    sim::Scheduler m_clock{sim::Scheduler::Clock::Manual};
    std::unique_ptr<sim::Simulator> m_sim;
    std::unique_ptr<app::Application> m_app;
    // Owned by the fixture, or by m_app for the whole program.
    template <typename T>
    using Held = std::unique_ptr<T, void (*)(T*)>;
    Held<TerminalSession> m_session{nullptr, [](TerminalSession*) {}};
    Held<app::TMainForm> m_main{nullptr, [](app::TMainForm*) {}};
    // The session's traffic with m_sim, counted from the connect on.
    std::optional<test::LinkTraffic> m_traffic;
};

} // namespace orbel::guitest
