/*
 * Decodes the terminal's telemetry replies into one view and signals after each decode. The open
 * state is the session's telemetry flag, not a field of this object. Module information replies
 * are dropped while that flag is off, while live state replies are decoded either way. A
 * disconnection turns the flag off and is reported with closedByLink.
 */
#include "eventlog/Telemetry.h"

#include "eventlog/TelemetryDecoding.h"
#include "link/ReplyDispatch.h"
#include "link/TerminalSession.h"

#include <algorithm>

namespace orbel::eventlog {
namespace {

template <std::size_t N>
std::span<const std::uint8_t> Filed(const std::array<std::uint8_t, N>& slot, int length)
{
    // Clamps the reply's length into 0..N: a length of 80 for a 64-byte slot gives 64 bytes, and
    // -1 gives none.
    return std::span<const std::uint8_t>(slot.data(), std::size_t(std::clamp<int>(length, 0, int(N))));
}

} // namespace

Telemetry::Telemetry(TerminalSession& session, QObject* parent)
    : QObject(parent)
    , m_session(session)
{
    // Routes live as long as the session; they look at this engine through a
    // guarded pointer.
    QPointer<Telemetry> self(this);
    session.dispatch().addRoute(kReplyTelemetry1, [self] {
        if (!self || !self->isOpen())
            return;
        const ReplyRecord& r = self->m_session.replies();
        DecodeModuleInfo(Filed(r.telemetry1, r.telemetry1Length), self->m_view);
        emit self->moduleInfoReceived();
    });
    session.dispatch().addRoute(kReplyTelemetry2, [self] {
        if (!self)
            return;
        const ReplyRecord& r = self->m_session.replies();
        DecodeLiveState(Filed(r.telemetry2, r.telemetry2Length), self->m_view);
        emit self->liveStateReceived();
    });
    connect(&session, &TerminalSession::disconnected, this, [this] {
        if (!isOpen())
            return;
        close();
        emit closedByLink();
    });
}

Telemetry::~Telemetry()
{
    close();
}

bool Telemetry::isOpen() const
{
    return m_session.telemetryVisible();
}

void Telemetry::open()
{
    if (isOpen())
        return;
    // The view is reset before the flag turns on, because module replies are accepted from that
    // moment.
    ResetOneWireGroup(m_view);
    m_view.rs232Picture = -1;
    m_session.setTelemetryVisible(true);
}

void Telemetry::close()
{
    m_session.setTelemetryVisible(false);
}

} // namespace orbel::eventlog
