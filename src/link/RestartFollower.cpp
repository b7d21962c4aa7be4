/*
 * Advances a restart follow one step per tick() as a small state machine, while onIdentity() and
 * onData() report what arrived in between. In AwaitSilence each answer zeroes m_ticks, so the
 * count measures ticks since the last answer; after kSilentTicks the follow moves to Reconnect,
 * which reopens and polls each tick until an answer or data ends it. A module follow only polls
 * and reads the GNSS version from the shared reply record.
 */
#include "link/RestartFollower.h"

#include "link/Identity.h"
#include "link/ReplyRecord.h"

namespace orbel {

RestartFollower::RestartFollower(Link link, const ReplyRecord& replies, QObject* parent)
    : QObject(parent)
    , m_link(std::move(link))
    , m_replies(replies)
{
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

void RestartFollower::onIdentity()
{
    // A tick passes between a poll and the next; two mean one went unanswered.
    constexpr int kUnansweredPoll = 2;
    // With no answering limit, an answer arriving once m_ticks has reached 2 ends the follow as
    // back; otherwise an answer only restarts the silence count.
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
    m_link.portAlive();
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
            // The first reopen attempt falls through to the Reconnect block below in this same
            // tick, with m_ticks at 0.
            m_phase = Phase::Reconnect;
            // Over a data call the modem link stays up: only the terminal's
            // own port is closed and reopened.
            if (!m_link.callUp())
                m_link.closePort();
        } else if (m_answeringLimit > 0 && m_polls >= m_answeringLimit) {
            finish(true);
            return;
        } else {
            emit debugLine(QStringLiteral("ждет закрытия - send81"));
            ++m_polls;
            m_link.askIdentity();
        }
        break;
    case Phase::ModuleVersion:
        // With firstRead 2 the record is first read on the tick that starts with m_polls at 3.
        if (m_polls > m_firstRead)
            m_moduleVersion = IdentityShownText(m_replies.ident, IdentityField::Gnss);
        if (m_moduleVersion.isEmpty()) {
            ++m_polls;
            m_link.askIdentity();
            if (m_polls <= m_limit)
                return;
        }
        finish(!m_moduleVersion.isEmpty());
        return;
    case Phase::Reconnect:
        break;
    }
    if (m_phase == Phase::Reconnect) {
        emit debugLine(QStringLiteral("попытка открыть порт - %1 из %2").arg(m_ticks).arg(kReconnectTicks));
        // Attempts run at m_ticks 0 to 29, so at most thirty are made before the follow fails.
        if (m_ticks >= kReconnectTicks) {
            m_ticks = 0;
            finish(false);
            return;
        }
        if (m_link.callUp()) {
            m_link.askIdentity();
        } else if (m_link.reopenPort()) {
            emit debugLine(QStringLiteral("open send81"));
            m_link.askIdentity();
        }
    }
    ++m_ticks;
}

void RestartFollower::finish(bool ok)
{
    // Idle is set before the signal, so a slot that starts a new follow from finished keeps its
    // new phase.
    m_phase = Phase::Idle;
    emit finished(ok);
}

} // namespace orbel
