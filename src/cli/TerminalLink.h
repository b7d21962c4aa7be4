#pragma once

#include <QMetaObject>
#include <QString>

namespace orbel {
class TerminalSession;
}

namespace orbel::cli {

// A command's way to its terminal: the terminal's own port, or the data call
// the command line gave in its place (GivenCall), dialled by the data call
// window's engine and hung up when the link ends, however the command ends.
class TerminalLink {
public:
    // Quiet time on the line before "+++", so a modem takes it as its escape
    // and not as data for the terminal.
    static constexpr int kEscapeGuardMs = 1000;

    explicit TerminalLink(TerminalSession& session);
    ~TerminalLink();
    TerminalLink(const TerminalLink&) = delete;
    TerminalLink& operator=(const TerminalLink&) = delete;

    // Opens `port`, or, when it is empty and a call was given, dials it. The
    // modem's messages go to stderr as the window lists them. False when the
    // port does not open, the call cannot be made or a signal stopped the dial
    // (the modem is then put on-hook); the reason has been shown.
    bool open(const QString& port);
    bool interrupted() const { return m_interrupted; }
    // Ends the call: the terminal's streams are stopped, the line kept quiet
    // for the escape guard, then "+++" and "ATH" as the window's "Отключить"
    // sends them. A dial still in progress gets "ATH". Nothing without a call.
    void hangUp();

private:
    bool dial();

    TerminalSession& m_session;
    bool m_interrupted = false;
    QMetaObject::Connection m_memo;
    QMetaObject::Connection m_guard;
};

} // namespace orbel::cli
