#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

namespace orbel {

class TerminalSession;

// A terminal that answered the search.
struct FoundTerminal {
    QString name; // IMEI text, or the device type text when it is empty
    QString type; // device type text (the model)
    QString port;
    QString imei; // as the terminal sent it (may be empty)
};

// The search for terminals: each candidate port in turn gets the identity
// query and until the next probe step to answer; a pass that found any
// terminal lists them. While the list is shown the ports are watched: a
// terminal whose port vanished leaves the list, a new port is probed and its
// terminal added, and an empty list starts the search again.
class PortSearch {
public:
    // Steps without any port before the window asks for a terminal on USB.
    static constexpr int kNoPortSteps = 6;
    // Steps between two looks at the ports while the list is shown.
    static constexpr int kWatchSteps = 2;

    explicit PortSearch(TerminalSession& session);

    void start();
    void step();
    void stop() { m_active = false; }
    bool active() const { return m_active; }
    // An identity reply arrived on the port being probed.
    void recordAnswer(const QString& imei, const QString& type, const QString& port);

    const std::vector<FoundTerminal>& found() const { return m_found; }
    QStringList foundEntries() const;

private:
    void enumerate();
    void probe();
    void watch();
    void finishPass();
    void noteOpenFailure(const QString& port);

    TerminalSession& m_session;
    bool m_active = false;
    bool m_listed = false;
    QStringList m_ports; // every candidate of the last look
    QStringList m_candidates; // those this pass probes
    int m_probeIndex = 0;
    bool m_foundFlag = false;
    int m_emptySteps = 0;
    int m_watchSteps = 0;
    QSet<QString> m_denied;
    std::vector<FoundTerminal> m_found;
};

} // namespace orbel
