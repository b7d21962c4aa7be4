#pragma once

#include <QByteArray>
#include <QList>

namespace orbel {
class TerminalSession;
namespace sim {
class TerminalDevice;
}
} // namespace orbel

namespace orbel::test {

// The identity query the session polls a terminal with.
inline const QByteArray kIdentQuery = QByteArray::fromHex("0181010000");

// The packets a session sent to the terminal and, for a simulated one, the
// identity answers it read back, counted so that a test waits for exactly
// the traffic a tick caused instead of for a while.
class LinkTraffic {
public:
    explicit LinkTraffic(TerminalSession& session);

    // Counts what this simulated terminal receives from now on.
    void watch(sim::TerminalDevice& device);
    // Starts the counts again (a new terminal, or after a connect).
    void reset();
    // Every packet sent has arrived and every identity query the terminal
    // answered has been read by the session (unless it closed the port).
    bool settled() const;
    // One main-timer tick, then waits until its traffic has settled.
    [[nodiscard]] bool step();

    int sent = 0;     // packets the session put on the line
    int requests = 0; // requests the terminal received
    int identityExpected = 0;
    int identityAnswered = 0;
    QList<QByteArray> parts; // firmware parts received

private:
    TerminalSession& m_session;
};

} // namespace orbel::test
