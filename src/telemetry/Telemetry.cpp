/*
 * Drives telemetry polling over a TerminalSession. The constructor registers reply routes that
 * decode into m_view and installs the session's poll hook. open() sends both queries at once.
 * After that, each tick's poll sends the live-state query, and on every tenth poll the module
 * query goes out first, with the live-state query following after a pause. close() only stops
 * polling; the routes stay.
 */
#include "telemetry/Telemetry.h"

#include "telemetry/TelemetryDecoding.h"
#include "link/ReplyDispatch.h"
#include "link/Requests.h"
#include "link/TerminalSession.h"

#include <QTimer>

#include <algorithm>

namespace orbel::telemetry {
namespace {

// Clamps the stored reply length into [0, N], so a negative or oversized length never reads past
// the fixed array.
template <std::size_t N>
std::span<const std::uint8_t> Filed(const std::array<std::uint8_t, N>& slot, int length)
{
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
    // The QPointer turns into null once the engine is destroyed, so a reply arriving after that is
    // ignored.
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
    // The hook captures a raw this; the destructor clears the hook before the engine goes away.
    session.setPollHook([this] { return poll(); });
    connect(&session, &TerminalSession::disconnected, this, [this] {
        if (!isOpen())
            return;
        close();
        emit closedByLink();
    });
}

Telemetry::~Telemetry()
{
    m_session.setPollHook({});
}

void Telemetry::open()
{
    if (m_open)
        return;
    ResetOneWireGroup(m_view);
    m_view.rs232Picture = -1;
    m_open = true;
    m_ticks = 0;
    sendQueries(true);
}

void Telemetry::close()
{
    m_open = false;
}

bool Telemetry::poll()
{
    if (!m_open)
        return false;
    // open() sets m_ticks to 0, so polls 1 to 10 raise it to 10. The 11th poll sees 10 and sends
    // the module query, then resets to 1. After that, module information follows every 10th poll.
    const bool moduleInfo = m_ticks >= kModuleInfoTicks;
    if (moduleInfo)
        m_ticks = 0;
    ++m_ticks;
    sendQueries(moduleInfo);
    return true;
}

void Telemetry::sendQueries(bool moduleInfo)
{
    if (!moduleInfo) {
        m_session.sendPacket(QueryRequest(kReplyTelemetry2));
        return;
    }
    m_session.sendPacket(QueryRequest(kReplyTelemetry1));
    // The terminal needs a pause after the module query; it is taken without
    // blocking the event loop, and a transfer started meanwhile goes first.
    QTimer::singleShot(kPauseMs, this, [this] {
        if (m_open && !m_session.stallWatched())
            m_session.sendPacket(QueryRequest(kReplyTelemetry2));
    });
}

} // namespace orbel::telemetry
