#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QSerialPort;

namespace orbel {

// A terminal or modem serial line: 8 data bits, no parity, one stop bit, no
// flow control, DTR and RTS off, queues purged on open. Received bytes come
// as blocks in arrival order on the owner's thread; nothing arrives after
// close(). Writes are queued and never block the caller.
class SerialComm : public QObject {
    Q_OBJECT
public:
    // Why the last open() failed.
    enum class OpenError { None, NotFound, PermissionDenied, Busy, Refused };

    explicit SerialComm(QObject* parent = nullptr);
    ~SerialComm() override;

    // Opens the device exclusively; false (port closed) when it does not exist,
    // is busy or refuses the line settings.
    bool open(const QString& port, qint32 baudRate);
    OpenError lastOpenError() const { return m_openError; }
    // False when the port was not open.
    bool close();
    bool isOpen() const;

    // Stored, and applied at once to an open port.
    void setBaudRate(qint32 baudRate);
    qint32 baudRate() const { return m_baudRate; }
    QString portName() const { return m_portName; }

    // Queues the block; does nothing on a closed port. Returns the bytes queued.
    qint64 write(const QByteArray& data);

signals:
    void dataAvailable(const QByteArray& block);
    // A line or device error. A device that vanished is closed first, so the
    // error is reported once and delivery stops.
    void errorOccurred();

private:
    void onReadyRead();
    void onError(int error);

    QSerialPort* m_port;
    QString m_portName;
    qint32 m_baudRate = 9600;
    OpenError m_openError = OpenError::None;
};

// What the user can do about a port the system does not let this user open.
QString PortPermissionHint(const QString& port);

} // namespace orbel
