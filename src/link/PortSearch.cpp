/*
 * Runs the search for terminals one step per call to step. Each step opens one candidate port and
 * sends the identity query; an answer arriving through recordAnswer before the next step adds the
 * terminal. A pass that found anything lists the terminals and switches to watching, re-reading
 * the ports every kWatchSteps steps; an empty pass reads the ports again and counts the passes
 * without any port.
 */
#include "link/PortSearch.h"

#include "link/PortCandidates.h"

#include <algorithm>

namespace orbel {

PortSearch::PortSearch(Port port, QObject* parent)
    : QObject(parent)
    , m_port(std::move(port))
    , m_candidatesOf([] { return PortCandidates(); })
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
    // A new search withdraws any earlier request to plug in a terminal.
    emit portsMissing(false);
    enumerate();
}

void PortSearch::enumerate()
{
    m_port.close();
    m_ports = m_candidatesOf ? m_candidatesOf() : QStringList{};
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
    m_port.close();
    // The index moves on before opening, so a port that fails is not tried again in this pass.
    const QString port = m_candidates.at(m_probeIndex++);
    if (m_port.open(port))
        m_port.askIdentity();
    else
        noteOpenFailure(port);
}

void PortSearch::noteOpenFailure(const QString& port)
{
    // Only refusals of access are reported, once per port until it vanishes.
    if (!m_port.lastOpenDenied() || m_denied.contains(port))
        return;
    m_denied.insert(port);
    emit portDenied(port);
}

void PortSearch::finishPass()
{
    m_probeIndex = 0;
    // m_foundFlag is set by any answer during the pass.
    if (m_foundFlag) {
        m_port.close();
        m_listed = true;
        m_watchSteps = 0;
        emit listed(foundEntries());
        return;
    }
    emit passEmpty();
    enumerate();
    // Without any port for a while, the window asks for a terminal.
    m_emptySteps = m_ports.isEmpty() ? m_emptySteps + 1 : 0;
    if (m_emptySteps == kNoPortSteps)
        emit portsMissing(true);
    else if (m_emptySteps == 0)
        emit portsMissing(false);
}

// Hot-plug while the list is shown: the ports are looked at every
// kWatchSteps steps and the list follows them.
void PortSearch::watch()
{
    // With kWatchSteps at 2, the ports are read every second step.
    if (++m_watchSteps < kWatchSteps)
        return;
    m_watchSteps = 0;
    const QStringList before = m_ports;
    m_ports = m_candidatesOf ? m_candidatesOf() : QStringList{};
    // Terminals whose port vanished leave the list.
    const bool dropped = std::erase_if(m_found, [&](const FoundTerminal& f) { return !m_ports.contains(f.port); }) > 0;
    m_candidates.clear();
    for (const QString& port : m_ports)
        if (!before.contains(port))
            m_candidates << port;
    // A port that went away may report a refused access again when it comes back.
    for (const QString& port : before)
        if (!m_ports.contains(port))
            m_denied.remove(port);
    if (m_found.empty() && (dropped || !m_candidates.isEmpty())) {
        // Nothing left to offer: search every port again.
        emit restarted();
        start();
        return;
    }
    if (dropped)
        emit listed(foundEntries());
    if (!m_candidates.isEmpty()) {
        // New ports are probed while the list stays shown.
        m_listed = false;
        m_probeIndex = 0;
        probe();
    }
}

void PortSearch::recordAnswer(const QString& imei, const QString& type, const QString& port)
{
    // One entry per port, however many answers arrive on it.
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
