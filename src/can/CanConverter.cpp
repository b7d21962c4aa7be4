#include "can/CanConverter.h"

#include "link/ReplyDispatch.h"
#include "link/TerminalSession.h"

#include <QPointer>

#include <algorithm>

namespace orbel::can {

CanConverter::CanConverter(TerminalSession& session, QObject* parent)
    : QObject(parent)
    , m_session(session)
{
    // Routes live as long as the session; they reach this engine through a guarded pointer.
    QPointer<CanConverter> self(this);
    session.dispatch().addRoute(kReplyCanValues, [self] {
        if (!self)
            return;
        const ReplyRecord& r = self->m_session.replies();
        const auto length = std::size_t(std::clamp<int>(r.canValuesLength, 0, int(r.canValues.size())));
        DecodeConverterReport(std::span<const std::uint8_t>(r.canValues.data(), length), self->m_view);
        self->m_asksUnanswered = 0;
        emit self->reportReceived();
    });
}

void CanConverter::tick()
{
    // The terminal is reached through its port or through a data call.
    if (!m_session.flags().portOpen && !m_session.dataCallUp())
        return;
    m_session.sendPacket(ConverterRequest());
    ++m_asksUnanswered;
}

bool CanConverter::silent() const
{
    return m_asksUnanswered > m_session.lossLimit();
}

void CanConverter::sendProgramNumber(std::uint16_t number) { m_session.sendPacket(ProgramNumberRequest(number)); }

} // namespace orbel::can
