#include "common/LinkTraffic.h"

#include "common/WaitFor.h"

#include "link/DebugLog.h"
#include "link/TerminalSession.h"
#include "sim/Simulator.h"
#include "sim/TerminalDevice.h"

namespace orbel::test {

LinkTraffic::LinkTraffic(TerminalSession& session)
    : m_session(session)
{
    // Every packet the session writes is logged as sent; nothing else starts so.
    const QString sendLine = SendDebugLine({}).section(QLatin1Char(' '), 0, 1);
    QObject::connect(&session, &TerminalSession::debugLine, [this, sendLine](const QString& line) {
        if (line.startsWith(sendLine))
            ++sent;
    });
}

void LinkTraffic::watch(sim::Simulator& terminal)
{
    m_terminal = &terminal;
    sim::TerminalDevice& device = terminal.device();
    QObject::connect(&device, &sim::TerminalDevice::requestReceived, [this, &device](const QByteArray& payload) {
        ++requests;
        if (payload.startsWith('\x03'))
            parts.append(payload);
        if (payload == kIdentQuery && !device.silent())
            ++identityExpected;
    });
}

void LinkTraffic::reset()
{
    sent = requests = identityExpected = 0;
    parts.clear();
}

bool LinkTraffic::settled() const
{
    // A session that closed its port reads no more answers.
    return requests == sent && (!m_session.flags().portOpen || !m_terminal || m_terminal->outputDrained());
}

bool LinkTraffic::step()
{
    m_session.tick();
    return WaitFor([this] { return settled(); });
}

} // namespace orbel::test
