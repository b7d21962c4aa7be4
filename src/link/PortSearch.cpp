#include "link/PortSearch.h"

#include "link/Requests.h"
#include "link/SerialComm.h"
#include "link/TerminalSession.h"

#include <algorithm>

namespace orbel {

PortSearch::PortSearch(TerminalSession& session)
    : m_session(session)
{
}

void PortSearch::start()
{
    m_active = true;
    m_listed = false;
    m_found.clear();
    m_denied.clear();
    m_probeIndex = 0;
    m_foundFlag = false;
    m_emptySteps = 0;
    emit m_session.searchPortsMissing(false);
    enumerate();
}

void PortSearch::enumerate()
{
    m_session.closeTerminalPort();
    m_ports = m_session.m_portCandidates ? m_session.m_portCandidates() : QStringList{};
    m_candidates = m_ports;
}

void PortSearch::step()
{
    if (!m_active)
        return;
    if (m_listed) {
        watch();
        return;
    }
    if (m_probeIndex >= m_candidates.size()) {
        finishPass();
        return;
    }
    probe();
}

void PortSearch::probe()
{
    m_session.closeTerminalPort();
    const QString port = m_candidates.at(m_probeIndex++);
    if (m_session.openTerminalPort(port))
        m_session.sendPacket(QueryRequest(kReplyIdent));
    else
        noteOpenFailure(port);
}

void PortSearch::noteOpenFailure(const QString& port)
{
    if (m_session.m_port->lastOpenError() != SerialComm::OpenError::PermissionDenied || m_denied.contains(port))
        return;
    m_denied.insert(port);
    emit m_session.searchPortDenied(port);
}

void PortSearch::finishPass()
{
    m_probeIndex = 0;
    if (m_foundFlag) {
        m_session.closeTerminalPort();
        m_listed = true;
        m_watchSteps = 0;
        emit m_session.searchFinished(foundEntries());
        return;
    }
    emit m_session.searchPassEmpty();
    enumerate();
    // Without any port for a while, the window asks for a terminal.
    m_emptySteps = m_ports.isEmpty() ? m_emptySteps + 1 : 0;
    if (m_emptySteps == kNoPortSteps)
        emit m_session.searchPortsMissing(true);
    else if (m_emptySteps == 0)
        emit m_session.searchPortsMissing(false);
}

// Hot-plug while the list is shown: the ports are looked at every
// kWatchSteps steps and the list follows them.
void PortSearch::watch()
{
    if (++m_watchSteps < kWatchSteps)
        return;
    m_watchSteps = 0;
    const QStringList before = m_ports;
    m_ports = m_session.m_portCandidates ? m_session.m_portCandidates() : QStringList{};
    const bool dropped = std::erase_if(m_found, [&](const FoundTerminal& f) { return !m_ports.contains(f.port); }) > 0;
    m_candidates.clear();
    for (const QString& port : m_ports)
        if (!before.contains(port))
            m_candidates << port;
    for (const QString& port : before)
        if (!m_ports.contains(port))
            m_denied.remove(port);
    if (m_found.empty() && (dropped || !m_candidates.isEmpty())) {
        // Nothing left to offer: search every port again.
        emit m_session.searchRestarted();
        start();
        return;
    }
    if (dropped)
        emit m_session.searchFinished(foundEntries());
    if (!m_candidates.isEmpty()) {
        // New ports are probed while the list stays shown.
        m_listed = false;
        m_probeIndex = 0;
        probe();
    }
}

void PortSearch::recordAnswer(const QString& imei, const QString& type, const QString& port)
{
    const bool known = std::any_of(m_found.begin(), m_found.end(), [&](const FoundTerminal& f) { return f.port == port; });
    if (!known)
        m_found.push_back({imei.isEmpty() ? type : imei, type, port, imei});
    m_foundFlag = true;
}

QStringList PortSearch::foundEntries() const
{
    QStringList entries;
    for (const FoundTerminal& f : m_found)
        entries.append(f.name + QLatin1Char('=') + f.port);
    return entries;
}

} // namespace orbel
