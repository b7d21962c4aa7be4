#pragma once

#include "cli/CliSupport.h"
#include "cli/InterruptWatch.h"
#include "cli/TerminalLink.h"

#include "link/TerminalSession.h"

#include <QEventLoop>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace orbel::cli {

// Message boxes go to stderr as usual; the run remembers that one was shown.
class CountingPrompts : public CliPrompts {
public:
    using CliPrompts::CliPrompts;
    void warning(const QString& title, const QString& text) override;
    void information(const QString& title, const QString& text) override;
    int shown = 0;
};

// One connection for one transfer: the same session the window uses, its
// main timer ticking every second, the terminal identified first. Progress
// goes to stderr when it is a terminal. A signal stops it as closing the
// window does: the command's own engine step, "Отмена" where the transfer
// has one (the terminal's stop query), the stop queries of closing, then the
// disconnection that ends every transfer still running as failed.
class TransferRun {
public:
    // An empty port: the data call given on the command line (TerminalLink).
    explicit TransferRun(const QString& port, CliPrompts::Answer answer = CliPrompts::Answer::No);

    TerminalSession& session() { return m_session; }
    CountingPrompts& prompts() { return m_prompts; }
    // The main message list lines since identification.
    const QStringList& lines() const { return m_lines; }

    // Opens the port (or makes the call) and waits for the first identity
    // reply. False with the program's message in *error, or *error empty when
    // a signal stopped it.
    bool identify(QString* error);
    // The same, the failure reported on stderr unless the session showed it.
    bool identify();
    // Runs the event loop until finish() is called.
    bool run();
    void finish(bool ok);
    // The session's last report line, or the given text when it neither
    // reported a line nor showed a message.
    bool reportFailure(const QString& fallback);
    // "bytes / total" on a terminal's stderr, rewritten in place.
    static void showProgress(qint64 bytes, qint64 total);
    // The given text unless the session has shown its own message.
    bool reportTimeOut(const QString& message);
    void close();
    // Ends the run with `ok` after `ticks` more main ticks; ranOut() then
    // says so (a wait with a limit, or a command that runs for a while).
    void finishAfterTicks(int ticks, bool ok);
    bool ranOut() const { return m_ranOut; }
    // What the command's engine does first when a signal stops the run.
    void setInterruptStep(std::function<void()> step) { m_interruptStep = std::move(step); }
    bool interrupted() const { return m_interrupted; }

private:
    void interrupt();

    QString m_port;
    CountingPrompts m_prompts;
    TerminalSession m_session{m_prompts, false};
    TerminalLink m_link{m_session};
    QTimer m_ticker;
    QEventLoop m_loop;
    QStringList m_lines;
    bool m_done = false;
    bool m_ok = false;
    bool m_interrupted = false;
    int m_ticksLeft = 0;
    bool m_ticksEndWith = false;
    bool m_ranOut = false;
    std::function<void()> m_interruptStep;
    StopOnInterrupt m_stop{[this] { interrupt(); }};
};

} // namespace orbel::cli
