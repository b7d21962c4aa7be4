#pragma once

#include "cli/CliSupport.h"

#include "link/TerminalSession.h"

#include <QEventLoop>
#include <QString>
#include <QStringList>
#include <QTimer>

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
// goes to stderr when it is a terminal.
class TransferRun {
public:
    explicit TransferRun(const QString& port, CliPrompts::Answer answer = CliPrompts::Answer::No);

    TerminalSession& session() { return m_session; }
    CountingPrompts& prompts() { return m_prompts; }
    // The main message list lines since identification.
    const QStringList& lines() const { return m_lines; }

    // Opens the port and waits for the first identity reply.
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

private:
    QString m_port;
    CountingPrompts m_prompts;
    TerminalSession m_session{m_prompts, false};
    QTimer m_ticker;
    QEventLoop m_loop;
    QStringList m_lines;
    bool m_done = false;
    bool m_ok = false;
};

} // namespace orbel::cli
