/*
 * Connects a pseudo-terminal to a TerminalDevice. The master descriptor's read notifier calls
 * readPending, and deliver hands the PC's bytes to the device either at once or paced to the input
 * baud rate on the scheduler. The device's replies leave through a PacedWriter on the same
 * descriptor. The writer's byte limit can trigger unplug, and pending paced deliveries are kept by
 * id so the destructor can cancel them.
 */
#include "sim/Simulator.h"

#include "sim/PacedWriter.h"
#include "sim/Scheduler.h"
#include "sim/SimLog.h"
#include "sim/TerminalDevice.h"

#include <QSocketNotifier>

#include <algorithm>
#include <memory>

namespace orbel::sim {

Simulator::Simulator(const TerminalOptions& options, Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , m_scheduler(scheduler)
    , m_inputBaud(options.paceInput ? options.baud : 0)
    , m_device(std::make_unique<TerminalDevice>(options, scheduler))
{
    m_writer = new PacedWriter(m_pty.masterFd(), scheduler, this);
    m_writer->setBitRate(options.baud);
    const qint64 silence = options.faults.silenceAfterBytes;
    const qint64 unplug = options.faults.unplugAfterBytes;
    // The limit is whichever of unplug and silence comes first. Unplug counts only when it is set
    // and lower than silence. With silence 500 and unplug 200 the limit is 200; with silence -1
    // and unplug 300 it is 300.
    m_writer->setByteLimit(unplug >= 0 && (silence < 0 || unplug < silence) ? unplug : silence);
    if (unplug >= 0) {
        // Queued: the writer is still inside its write when it reports the limit.
        connect(m_writer, &PacedWriter::limitReached, this, &Simulator::unplug, Qt::QueuedConnection);
    }
    m_device->setSink(m_writer);
    if (m_pty.isOpen()) {
        m_readable = new QSocketNotifier(m_pty.masterFd(), QSocketNotifier::Read, this);
        connect(m_readable, &QSocketNotifier::activated, this, &Simulator::readPending);
    }
    qCDebug(lcSim) << "terminal" << options.model << "on" << m_pty.slavePath();
}

Simulator::~Simulator()
{
    // These are cancelled first, so no paced delivery can run against the device after it is
    // destroyed.
    for (const Scheduler::Id id : m_pendingInput)
        m_scheduler.cancel(id);
    // Notifiers go before the pty closes their descriptor.
    m_device->setSink(nullptr);
    delete m_readable;
    delete m_writer;
}

void Simulator::unplug()
{
    // Once the pty is closed, a second limit report or a repeated call does nothing.
    if (!m_pty.isOpen())
        return;
    delete m_readable;
    m_readable = nullptr;
    m_writer->detach();
    m_pty.close();
    qCDebug(lcSim) << "unplugged";
}

bool Simulator::isOpen() const
{
    return m_pty.isOpen();
}

QString Simulator::slavePath() const
{
    return m_pty.slavePath();
}

void Simulator::readPending()
{
    if (const QByteArray bytes = m_pty.readAvailable(); !bytes.isEmpty())
        deliver(bytes);
}

bool Simulator::outputDrained() const
{
    return m_writer->queuedBytes() == 0 && !m_pty.clientHasUnread();
}

void Simulator::deliver(const QByteArray& bytes)
{
    if (m_inputBaud <= 0) {
        m_device->receive(bytes);
        return;
    }
    // Small slices, each handed over when its last byte would have arrived.
    constexpr qsizetype kSlice = 16;
    // After an idle spell, the first slice is due from now rather than in the past. Otherwise it
    // queues behind the slices already due.
    m_inputFreeUs = std::max(m_inputFreeUs, m_scheduler.nowUs());
    for (qsizetype at = 0; at < bytes.size(); at += kSlice) {
        const QByteArray slice = bytes.mid(at, kSlice);
        // Each byte costs ten bit times. At 9600 baud a 16-byte slice adds 16 * 10,000,000 / 9600
        // = 16,666 microseconds.
        m_inputFreeUs += slice.size() * 10'000'000LL / m_inputBaud;
        // The id sits in a shared slot because the callback is built before callAt returns the id.
        // When the callback fires, it reads the slot to drop its own entry from the pending list.
        auto id = std::make_shared<Scheduler::Id>(0);
        *id = m_scheduler.callAt(m_inputFreeUs, [this, slice, id] {
            m_pendingInput.removeOne(*id);
            m_device->receive(slice);
        });
        m_pendingInput.append(*id);
    }
}

} // namespace orbel::sim
