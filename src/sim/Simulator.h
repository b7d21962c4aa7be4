#pragma once

#include "sim/PseudoTerminal.h"
#include "sim/SimOptions.h"

#include <QObject>
#include <QString>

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

private:
    PseudoTerminal m_pty;
    std::unique_ptr<TerminalDevice> m_device;
    PacedWriter* m_writer = nullptr;
    QSocketNotifier* m_readable = nullptr;
};

} // namespace orbel::sim
