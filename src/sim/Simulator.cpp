#include "sim/Simulator.h"

#include "sim/PacedWriter.h"
#include "sim/SimLog.h"
#include "sim/TerminalDevice.h"

#include <QSocketNotifier>

#include <cerrno>
#include <unistd.h>

namespace orbel::sim {

Simulator::Simulator(const TerminalOptions& options, Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , m_device(std::make_unique<TerminalDevice>(options, scheduler))
{
    m_writer = new PacedWriter(m_pty.masterFd(), scheduler, this);
    m_writer->setBitRate(options.baud);
    m_writer->setByteLimit(options.faults.silenceAfterBytes);
    m_device->setSink(m_writer);
    if (m_pty.isOpen()) {
        m_readable = new QSocketNotifier(m_pty.masterFd(), QSocketNotifier::Read, this);
        connect(m_readable, &QSocketNotifier::activated, this, &Simulator::readPending);
    }
    qCDebug(lcSim) << "terminal" << options.model << "on" << m_pty.slavePath();
}

Simulator::~Simulator()
{
    // Notifiers go before the pty closes their descriptor.
    m_device->setSink(nullptr);
    delete m_readable;
    delete m_writer;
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
    if (!m_pty.isOpen())
        return;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_pty.masterFd(), buffer, sizeof buffer);
        if (n > 0) {
            m_device->receive(QByteArray(buffer, n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        return;
    }
}

} // namespace orbel::sim
