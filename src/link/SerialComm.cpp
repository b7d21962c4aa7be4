#include "link/SerialComm.h"

#include "link/LinkLog.h"

#include <QFile>
#include <QSerialPort>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace orbel {

SerialComm::SerialComm(QObject* parent)
    : QObject(parent)
    , m_port(new QSerialPort(this))
{
    connect(m_port, &QSerialPort::readyRead, this, &SerialComm::onReadyRead);
    connect(m_port, &QSerialPort::errorOccurred, this,
            [this](QSerialPort::SerialPortError error) { onError(int(error)); });
}

namespace {

// Whether the device itself refuses this user, as open() decides (file
// system identity included); otherwise the port is missing or taken.
SerialComm::OpenError DeviceAccessError(const QString& port)
{
    const int fd = ::open(QFile::encodeName(port).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return SerialComm::OpenError::Busy;
    }
    return errno == EACCES || errno == EPERM ? SerialComm::OpenError::PermissionDenied : SerialComm::OpenError::NotFound;
}

} // namespace

SerialComm::~SerialComm() = default;

bool SerialComm::open(const QString& port, qint32 baudRate)
{
    m_portName = port;
    m_baudRate = baudRate;
    m_port->setPortName(port);
    m_openError = OpenError::None;
    if (!m_port->open(QIODevice::ReadWrite)) {
        qCDebug(lcLink) << "port open failed" << port << m_port->errorString();
        switch (m_port->error()) {
        case QSerialPort::DeviceNotFoundError:
            m_openError = OpenError::NotFound;
            break;
        case QSerialPort::PermissionError:
            // Qt reports a lock held by another program the same way: only a
            // device this user may not open is a matter of access rights.
            m_openError = DeviceAccessError(port);
            break;
        default:
            m_openError = OpenError::Refused;
            break;
        }
        m_port->clearError();
        return false;
    }
    // The port's own lock goes by the name, so the same device under another
    // name (a by-id link) would open twice. The device's inode decides.
    if (::flock(int(m_port->handle()), LOCK_EX | LOCK_NB) != 0) {
        qCDebug(lcLink) << "port in use by another client" << port;
        m_openError = OpenError::Busy;
        m_port->close();
        m_port->clearError();
        return false;
    }
    const bool configured = m_port->setBaudRate(baudRate) && m_port->setDataBits(QSerialPort::Data8)
        && m_port->setParity(QSerialPort::NoParity) && m_port->setStopBits(QSerialPort::OneStop)
        && m_port->setFlowControl(QSerialPort::NoFlowControl);
    if (!configured) {
        qCDebug(lcLink) << "port settings refused" << port << m_port->errorString();
        m_openError = OpenError::Refused;
        m_port->close();
        m_port->clearError();
        return false;
    }
    // Lines without modem control (pseudo-terminals, some adapters) refuse
    // these; the terminal does not need them, so that is no reason to fail.
    m_port->setDataTerminalReady(false);
    m_port->setRequestToSend(false);
    m_port->clear(QSerialPort::AllDirections);
    m_port->clearError();
    qCDebug(lcLink) << "port open" << port << baudRate;
    return true;
}

bool SerialComm::close()
{
    if (!m_port->isOpen())
        return false;
    // Requests sent just before closing (stop queries) must still reach the line.
    m_port->flush();
    m_port->close();
    m_port->clearError();
    qCDebug(lcLink) << "port close" << m_portName;
    return true;
}

bool SerialComm::isOpen() const
{
    return m_port->isOpen();
}

void SerialComm::setBaudRate(qint32 baudRate)
{
    m_baudRate = baudRate;
    if (m_port->isOpen())
        m_port->setBaudRate(baudRate);
}

qint64 SerialComm::write(const QByteArray& data)
{
    if (!m_port->isOpen())
        return 0;
    return m_port->write(data);
}

void SerialComm::onReadyRead()
{
    const QByteArray block = m_port->readAll();
    if (!block.isEmpty())
        emit dataAvailable(block);
}

void SerialComm::onError(int error)
{
    switch (QSerialPort::SerialPortError(error)) {
    case QSerialPort::NoError:
        return;
    case QSerialPort::DeviceNotFoundError:
    case QSerialPort::PermissionError:
    case QSerialPort::OpenError:
    case QSerialPort::NotOpenError:
        // Failures of open() and of calls on a closed port are return values.
        return;
    case QSerialPort::UnsupportedOperationError:
        // A setting the line lacks (modem control on a pseudo-terminal).
        m_port->clearError();
        return;
    case QSerialPort::ReadError:
    case QSerialPort::ResourceError:
        // The device went away: its reads would fail on every wake-up.
        qCDebug(lcLink) << "port lost" << m_portName;
        m_port->close();
        break;
    default:
        qCDebug(lcLink) << "SerialComm error" << error << m_port->errorString();
        break;
    }
    m_port->clearError();
    emit errorOccurred();
}

QString PortPermissionHint(const QString& port)
{
    return QStringLiteral("Нет доступа к порту %1. Добавьте пользователя в группу dialout "
                          "(sudo usermod -aG dialout $USER) и войдите в систему заново.")
        .arg(port);
}

} // namespace orbel
