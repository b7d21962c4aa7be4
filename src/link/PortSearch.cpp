#include "link/PortSearch.h"

#include "link/TerminalSession.h"

namespace orbel {

PortSearch::PortSearch(TerminalSession& session)
    : m_session(session)
{
}

void PortSearch::start()
{
    m_active = true;
    m_found.clear();
    m_probeIndex = 0;
    m_foundFlag = false;
    enumerate();
}

void PortSearch::enumerate()
{
    m_session.closeTerminalPort();
    m_candidates = m_session.m_portCandidates ? m_session.m_portCandidates() : QStringList{};
}

void PortSearch::step()
{
    if (!m_active)
        return;
    if (m_probeIndex >= m_candidates.size()) {
        m_probeIndex = 0;
        if (m_foundFlag) {
            m_session.stopSearchTimer();
            m_session.closeTerminalPort();
            emit m_session.searchFinished(foundEntries());
        } else {
            enumerate();
        }
        return;
    }
    m_session.closeTerminalPort();
    const QString port = m_candidates.at(m_probeIndex++);
    if (m_session.openTerminalPort(port))
        m_session.sendPacket({0x01, 0x81, 0x01, 0x00, 0x00});
}

void PortSearch::recordAnswer(const QString& name, const QString& port)
{
    m_found.push_back({name, port});
    m_foundFlag = true;
}

QStringList PortSearch::foundEntries() const
{
    QStringList entries;
    for (const Found& f : m_found)
        entries.append(f.name + QLatin1Char('=') + f.port);
    return entries;
}

} // namespace orbel
