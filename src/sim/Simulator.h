#pragma once

#include "sim/PseudoTerminal.h"
#include "sim/SimOptions.h"

#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>

class QSocketNotifier;

namespace orbel::sim {

class PacedWriter;
class Scheduler;
class TerminalDevice;

// A simulated terminal on its own pseudo-terminal. The PC side opens
// slavePath() as a serial port. Runs on the thread that creates it: a socket
// notifier reads the PC's bytes, the scheduler paces the replies.
//
//     orbel::sim::Scheduler clock(orbel::sim::Scheduler::Clock::Manual);
//     orbel::sim::TerminalOptions options;
//     options.baud = 0;                       // unpaced
//     orbel::sim::Simulator sim(options, clock);
//     session.connectToPort(sim.slavePath());
//     clock.advanceMs(3000);                  // e.g. past a restart's silence
class Simulator : public QObject {
    Q_OBJECT
public:
    Simulator(const TerminalOptions& options, Scheduler& scheduler, QObject* parent = nullptr);
    ~Simulator() override;

    bool isOpen() const;
    QString slavePath() const;
    TerminalDevice& device() { return *m_device; }
    const TerminalDevice& device() const { return *m_device; }
    PacedWriter& writer() { return *m_writer; }

    // Reads whatever the PC has written so far (the notifier does this on its own
    // when the event loop runs).
    void readPending();
    // Everything the terminal has put on the line has been read by the PC:
    // nothing waits in the writer or unread in the pty. Replies still delayed
    // on the clock are not on the line yet.
    bool outputDrained() const;
    // Pulls the cable: the pty closes and its path goes away.
    void unplug();

private:
    void deliver(const QByteArray& bytes);

    PseudoTerminal m_pty;
    Scheduler& m_scheduler;
    int m_inputBaud = 0;
    // When the line from the PC is free again, and the deliveries still due.
    qint64 m_inputFreeUs = 0;
    QList<std::uint64_t> m_pendingInput;
    std::unique_ptr<TerminalDevice> m_device;
    PacedWriter* m_writer = nullptr;
    QSocketNotifier* m_readable = nullptr;
};

} // namespace orbel::sim
