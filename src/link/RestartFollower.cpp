#include "link/RestartFollower.h"

#include "link/Identity.h"
#include "link/Requests.h"
#include "link/TerminalSession.h"

namespace orbel {

RestartFollower::RestartFollower(TerminalSession& session, QObject* parent)
    : QObject(parent)
    , m_session(session)
{
    connect(&session, &TerminalSession::identityReceived, this, &RestartFollower::onIdentity);
    connect(&session, &TerminalSession::portDataArrived, this, &RestartFollower::onData);
}

void RestartFollower::followTerminal(int answeringLimit)
{
    m_phase = Phase::AwaitSilence;
    m_ticks = 0;
    m_polls = 0;
    m_answeringLimit = answeringLimit;
}

void RestartFollower::followModule(int firstRead, int limit)
{
    m_phase = Phase::ModuleVersion;
    m_polls = 0;
    m_firstRead = firstRead;
    m_limit = limit;
    m_moduleVersion.clear();
}

void RestartFollower::stop()
{
    m_phase = Phase::Idle;
}

void RestartFollower::abandon()
{
    if (active())
        finish(false);
}

void RestartFollower::sendIdentityQuery() { m_session.sendPacket(QueryRequest(kReplyIdent)); }

void RestartFollower::onIdentity()
{
    // A tick passes between a poll and the next; two mean one went unanswered.
    constexpr int kUnansweredPoll = 2;
    if (m_phase == Phase::AwaitSilence && m_answeringLimit == 0 && m_ticks >= kUnansweredPoll)
        finish(true);
    else if (m_phase == Phase::AwaitSilence)
        m_ticks = 0;
    else if (m_phase == Phase::Reconnect)
        finish(true);
}

void RestartFollower::onData()
{
    if (m_phase != Phase::Reconnect)
        return;
    m_session.m_flags.portOpen = true;
    finish(true);
}

void RestartFollower::tick()
{
    switch (m_phase) {
    case Phase::Idle:
        return;
    case Phase::AwaitSilence:
        if (m_ticks >= kSilentTicks) {
            m_ticks = 0;
            m_phase = Phase::Reconnect;
            // Over a data call the modem link stays up: only the terminal's
            // own port is closed and reopened.
            if (!m_session.dataCallUp())
                m_session.closeTerminalPort();
        } else if (m_answeringLimit > 0 && m_polls >= m_answeringLimit) {
            finish(true);
            return;
        } else {
            m_session.addDebugLine(QStringLiteral("ждет закрытия - send81"));
            ++m_polls;
            sendIdentityQuery();
        }
        break;
    case Phase::ModuleVersion:
        if (m_polls > m_firstRead)
            m_moduleVersion = IdentityShownText(m_session.replies().ident, IdentityField::Gnss);
        if (m_moduleVersion.isEmpty()) {
            ++m_polls;
            sendIdentityQuery();
            if (m_polls <= m_limit)
                return;
        }
        finish(!m_moduleVersion.isEmpty());
        return;
    case Phase::Reconnect:
        break;
    }
    if (m_phase == Phase::Reconnect) {
        m_session.addDebugLine(QStringLiteral("попытка открыть порт - %1 из %2").arg(m_ticks).arg(kReconnectTicks));
        if (m_ticks >= kReconnectTicks) {
            m_ticks = 0;
            finish(false);
            return;
        }
        if (m_session.dataCallUp()) {
            sendIdentityQuery();
        } else if (m_session.openTerminalPort(m_session.portName())) {
            m_session.addDebugLine(QStringLiteral("open send81"));
            sendIdentityQuery();
        }
    }
    ++m_ticks;
}

void RestartFollower::finish(bool ok)
{
    m_phase = Phase::Idle;
    emit finished(ok);
}

} // namespace orbel
