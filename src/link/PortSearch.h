#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace orbel {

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
class PortSearch : public QObject {
    Q_OBJECT
public:
    // Steps without any port before the window asks for a terminal on USB.
    static constexpr int kNoPortSteps = 6;
    // Steps between two looks at the ports while the list is shown.
    static constexpr int kWatchSteps = 2;

    // What the search does with the terminal's port, which its owner keeps.
    struct Port {
        // Opens the named port in place of the open one; false when it does not open.
        std::function<bool(const QString& name)> open;
        std::function<void()> close;
        // Whether the last port that did not open refused this user.
        std::function<bool()> lastOpenDenied;
        // Sends the identity query on the open port.
        std::function<void()> askIdentity;
    };

    explicit PortSearch(Port port, QObject* parent = nullptr);

    // Where the candidate ports come from (USB serial ports by default).
    void setCandidates(std::function<QStringList()> candidates) { m_candidatesOf = std::move(candidates); }

    void start();
    void step();
    void stop() { m_active = false; }
    bool active() const { return m_active; }
    // An identity reply arrived on the port being probed.
    void recordAnswer(const QString& imei, const QString& type, const QString& port);

    const std::vector<FoundTerminal>& found() const { return m_found; }
    QStringList foundEntries() const;

signals:
    // A pass ended with answers, or the shown list changed: "name=port" entries.
    void listed(const QStringList& found);
    // The listed terminals all went away; the search runs again.
    void restarted();
    // A pass over the ports ended without an answer.
    void passEmpty();
    // No port at all for a while (true), or ports again (false).
    void portsMissing(bool missing);
    // A candidate port this user may not open.
    void portDenied(const QString& port);

private:
    void enumerate();
    void probe();
    void watch();
    void finishPass();
    void noteOpenFailure(const QString& port);

    Port m_port;
    std::function<QStringList()> m_candidatesOf;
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
