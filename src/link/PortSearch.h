#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace orbel {

class TerminalSession;

// The search for terminals: each candidate port in turn gets the identity
// query and until the next probe step to answer; a pass that found any
// terminal ends the search.
class PortSearch {
public:
    struct Found {
        QString name; // IMEI text, or the device type text when it is empty
        QString port;
    };

    explicit PortSearch(TerminalSession& session);

    void start();
    void step();
    void stop() { m_active = false; }
    bool active() const { return m_active; }
    // An identity reply arrived on the port being probed.
    void recordAnswer(const QString& name, const QString& port);

    const std::vector<Found>& found() const { return m_found; }
    QStringList foundEntries() const;

private:
    void enumerate();

    TerminalSession& m_session;
    bool m_active = false;
    QStringList m_candidates;
    int m_probeIndex = 0;
    bool m_foundFlag = false;
    std::vector<Found> m_found;
};

} // namespace orbel
