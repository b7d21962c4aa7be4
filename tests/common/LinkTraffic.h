#pragma once

#include <QByteArray>
#include <QList>

namespace orbel {
class TerminalSession;
namespace sim {
class Simulator;
}
} // namespace orbel

namespace orbel::test {

// The identity query the session polls a terminal with.
inline const QByteArray kIdentQuery = QByteArray::fromHex("0181010000");

// The packets a session sent to a simulated terminal, counted, and the
// terminal's side of the line, so that a test waits for exactly the traffic
// a tick caused instead of for a while.
class LinkTraffic {
public:
    explicit LinkTraffic(TerminalSession& session);

    // Counts what this simulated terminal receives from now on and watches
    // its line.
    void watch(sim::Simulator& terminal);
    // Starts the counts again (a new terminal, or after a connect).
    void reset();
    // Every packet sent has arrived and everything the terminal put on the
    // line has been read by the session (unless it closed the port). Replies
    // the terminal delays on its clock come once the test moves the clock.
    bool settled() const;
    // One main-timer tick, then waits until its traffic has settled.
    [[nodiscard]] bool step();

    int sent = 0;     // packets the session put on the line
    int requests = 0; // requests the terminal received
    int identityExpected = 0; // identity queries the terminal answers
    QList<QByteArray> parts; // firmware parts received

private:
    TerminalSession& m_session;
    const sim::Simulator* m_terminal = nullptr;
};

} // namespace orbel::test
