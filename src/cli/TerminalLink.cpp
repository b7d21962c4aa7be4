/*
 * Opens a command's link to its terminal, either the serial port or a dialled data call, and takes
 * the call down on destruction. The constructor makes two connections: one routes the call's memo
 * lines to stderr. The other, when the session is about to disconnect an active call, first holds
 * the line quiet for kEscapeGuardMs.
 */
#include "cli/TerminalLink.h"

#include "cli/CallOptions.h"
#include "cli/InterruptWatch.h"

#include "link/DataCall.h"
#include "link/TerminalSession.h"

#include <QEventLoop>
#include <QTextStream>
#include <QTimer>

namespace orbel::cli {

namespace {

// The line stays quiet (no polls) for the guard time; a signal meanwhile
// does not cut the hang-up short.
void KeepQuiet(TerminalSession& session)
{
    session.stopMainTimer();
    QEventLoop quiet;
    // A no-op stop arms the watch, so a first signal here ends neither the process nor the quiet
    // wait; a second signal still ends the process at once.
    const StopOnInterrupt ignore([] {});
    QTimer::singleShot(TerminalLink::kEscapeGuardMs, &quiet, &QEventLoop::quit);
    quiet.exec();
}

} // namespace

TerminalLink::TerminalLink(TerminalSession& session)
    : m_session(session)
{
    m_memo = QObject::connect(&session.dataCall(), &DataCall::memoLine,
                              [](const QString& line) { QTextStream(stderr) << line << '\n'; });
    // Every way the session drops a call (link loss, the end of the command)
    // passes here before its "+++".
    m_guard = QObject::connect(&session, &TerminalSession::disconnecting, [this] {
        if (m_session.dataCallUp())
            KeepQuiet(m_session);
    });
}

TerminalLink::~TerminalLink()
{
    // hangUp runs while m_guard is still connected, so a call that is up still gets its quiet
    // time.
    hangUp();
    QObject::disconnect(m_memo);
    QObject::disconnect(m_guard);
}

bool TerminalLink::open(const QString& port)
{
    if (port.isEmpty() && GivenCall())
        return dial();
    return m_session.connectToPort(port);
}

bool TerminalLink::dial()
{
    const CallTarget& target = *GivenCall();
    DataCall& call = m_session.dataCall();
    call.setPortName(target.modem);
    call.setBaudRate(target.baud);
    call.setAttemptLimit(target.attempts);
    call.setNumber(target.number);

    QEventLoop loop;
    QTimer ticker;
    ticker.setInterval(1000);
    QObject::connect(&ticker, &QTimer::timeout, &call, &DataCall::tick);
    QObject::connect(&call, &DataCall::stateChanged, &loop, [&] {
        if (call.callUp() || !call.busy())
            loop.quit();
    });
    const StopOnInterrupt stop([&] {
        m_interrupted = true;
        loop.quit();
    });
    call.connectCall();
    // connectCall may settle the call by itself, so the loop runs only while the call is busy and
    // not yet up.
    if (call.busy() && !call.callUp()) {
        ticker.start();
        loop.exec();
    }
    if (m_interrupted) {
        hangUp();
        return false;
    }
    return call.callUp();
}

void TerminalLink::hangUp()
{
    DataCall& call = m_session.dataCall();
    // A call that is up goes through the session's own disconnect, which passes the guard; a call
    // still dialling is simply hung up.
    if (m_session.dataCallUp())
        m_session.disconnectByUser();
    else if (call.busy())
        call.hangUp();
}

} // namespace orbel::cli
