#pragma once

#include <QByteArray>
#include <QString>

namespace orbel::sim {

// The master side of a raw-mode pseudo-terminal; the slave path is what a
// serial port client opens.
class PseudoTerminal {
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool isOpen() const { return m_master >= 0; }
    // Closes both sides: the slave path goes away, its client's reads fail.
    void close();
    int masterFd() const { return m_master; }
    // Everything the client has written so far (the master never blocks).
    QByteArray readAvailable();
    // Whether bytes written to the client are still waiting for it to read them.
    bool clientHasUnread() const;
    QString slavePath() const { return m_slavePath; }

private:
    int m_master = -1;
    int m_slave = -1; // kept open so the master never sees a hang-up between clients
    QString m_slavePath;
};

} // namespace orbel::sim
