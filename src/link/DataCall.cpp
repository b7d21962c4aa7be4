/*
 * Dials a terminal over a serial modem and, once connected, passes the modem's bytes on as
 * terminal data. connectCall opens the port and sends AT; onModemData splits replies into lines,
 * and handleLine steps through AT, AT\Q0 and the dial, redialling on NO CARRIER up to the attempt
 * limit. tick ends the dialogue after m_tickLimit ticks with no data, since each received block
 * resets the count; without realTimer no timer exists and tick runs only when called. reset is the
 * way back to idle: the timer out, failures, hangUp and sayGoodbye all end there.
 */
#include "link/DataCall.h"

#include "core/Prompts.h"
#include "link/LinkLog.h"
#include "link/SerialComm.h"

#include <QSerialPort>
#include <QSerialPortInfo>
#include <QTimer>

namespace orbel {

namespace {

// Bytes past this length are dropped until the line's terminator.
constexpr qsizetype kLineBuffer = 99;

// The modem line is driven directly: its last commands ("ATH", "+++",
// "end_connect") must be on the wire before the port closes.
bool OpenModemLine(QSerialPort& port, const QString& name, qint32 baud)
{
    port.setPortName(name);
    if (!port.open(QIODevice::ReadWrite)) {
        qCDebug(lcLink) << "modem port open failed" << name << port.errorString();
        return false;
    }
    // If any setting fails, the port is closed again, so the caller never holds a half-configured
    // open port.
    if (!(port.setBaudRate(baud) && port.setDataBits(QSerialPort::Data8) && port.setParity(QSerialPort::NoParity)
          && port.setStopBits(QSerialPort::OneStop) && port.setFlowControl(QSerialPort::NoFlowControl))) {
        port.close();
        return false;
    }
    // Stale bytes in both directions and any earlier error are dropped before the first AT.
    port.clear(QSerialPort::AllDirections);
    port.clearError();
    return true;
}

void CloseModemLine(QSerialPort& port)
{
    if (!port.isOpen())
        return;
    // flush pushes out what is still buffered before close.
    port.flush();
    port.close();
}

} // namespace

DataCall::DataCall(bool realTimer, QObject* parent)
    : QObject(parent)
    , m_port(new QSerialPort(this))
{
    connect(m_port, &QSerialPort::readyRead, this, [this] { onModemData(m_port->readAll()); });
    if (realTimer) {
        m_timer = new QTimer(this);
        m_timer->setInterval(1000);
        connect(m_timer, &QTimer::timeout, this, &DataCall::tick);
    }
}

DataCall::~DataCall() = default;

QStringList DataCall::modemPorts()
{
    QStringList ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        // Bluetooth serial links are never modems.
        if (info.portName().contains(QLatin1String("rfcomm")) || info.portName().contains(QLatin1String("bth"), Qt::CaseInsensitive))
            continue;
        // A port is listed only if it opens at 9600; it is closed again at once.
        SerialComm probe;
        if (probe.open(info.systemLocation(), 9600)) {
            probe.close();
            ports.append(info.systemLocation());
        }
    }
    return ports;
}

QStringList DataCall::baudRates()
{
    return {QStringLiteral("4800"), QStringLiteral("9600"), QStringLiteral("19200"), QStringLiteral("38400"),
            QStringLiteral("57600"), QStringLiteral("115200"), QStringLiteral("230400"), QStringLiteral("460800"),
            QStringLiteral("921600")};
}

// Keeps ASCII digits and a plus sign that comes before any digit, then ensures a leading plus: "8
// (912) 345-67-89" becomes "+89123456789".
QString DataCall::normalizedNumber(const QString& typed)
{
    QString number;
    for (const QChar c : typed) {
        if (c.isDigit() && c.unicode() < 128)
            number.append(c);
        else if (c == QLatin1Char('+') && number.isEmpty())
            number.append(c);
    }
    if (!number.isEmpty() && !number.startsWith(QLatin1Char('+')))
        number.prepend(QLatin1Char('+'));
    // The 15 characters include the plus.
    return number.left(15);
}

QByteArray DataCall::dialCommand(const QString& number)
{
    // The number is cut or padded with spaces to exactly kNumberField bytes, then ends with CR and
    // NUL.
    QByteArray field = number.toLatin1().left(kNumberField);
    field.append(QByteArray(kNumberField - field.size(), ' '));
    QByteArray command = QByteArrayLiteral("ATD") + field;
    command.append('\r');
    command.append('\0');
    return command;
}

void DataCall::addMemo(const QString& line)
{
    m_memo.append(line);
    emit memoLine(line);
}

void DataCall::sendCommand(const QByteArray& text)
{
    QByteArray bytes = text;
    // The "+++" escape goes without CR; every command ends with NUL.
    if (text != "+++")
        bytes.append('\r');
    bytes.append('\0');
    write(bytes);
}

void DataCall::write(const QByteArray& bytes)
{
    // Bytes written while the port is closed are dropped.
    if (m_port->isOpen())
        m_port->write(bytes);
}

void DataCall::connectCall()
{
    // An empty number only warns; the state is left as it was.
    if (m_number.isEmpty()) {
        emit notice(Notice::warning(QStringLiteral("Введите телефонный номер!")));
        return;
    }
    m_tickLimit = kStartTickLimit;
    // Only the reply naming the chosen speed counts, e.g. "CONNECT 9600".
    m_expectedConnect = QStringLiteral("CONNECT ") + m_baudText;
    m_dial = dialCommand(m_number);
    // A port that will not open resets, which also emits stateChanged.
    if (!OpenModemLine(*m_port, m_portName, m_baudText.toInt())) {
        addMemo(QStringLiteral("Не открывется порт модема..."));
        reset();
        return;
    }
    m_line.clear();
    m_tickCount = 0;
    m_attempts = 0;
    m_portOpened = true;
    m_step = Step::AwaitAtReply;
    sendCommand("AT");
    emit debugLine(QStringLiteral("CSD_AT"));
    addMemo(QStringLiteral("Подключение..."));
    // The flag, not the timer, gates tick, so the steps also work when no timer exists.
    m_timerActive = true;
    if (m_timer)
        m_timer->start();
    emit stateChanged();
}

void DataCall::onModemData(const QByteArray& block)
{
    // Once the call is up, every block is terminal data, not modem lines.
    if (m_callUp) {
        emit terminalData(block);
        return;
    }
    // Any modem data restarts the count of silent ticks.
    m_tickCount = 0;
    for (const char byte : block) {
        // CR, LF and NUL all end a line; the empty line between CR and LF is skipped.
        if (byte == '\r' || byte == '\n' || byte == '\0') {
            if (!m_line.isEmpty()) {
                const QString line = QString::fromLatin1(m_line);
                m_line.clear();
                handleLine(line);
                // A handled line may have ended the dialogue or brought the call up.
                if (m_callUp || !m_portOpened)
                    return;
            }
            continue;
        }
        // An over-long line is cut at the buffer's size.
        if (m_line.size() < kLineBuffer)
            m_line.append(byte);
    }
}

void DataCall::handleLine(const QString& line)
{
    emit debugLine(QStringLiteral("............") + line);
    // The flags stay set across lines until reset (or a redial for NO CARRIER); lines "AT" and
    // "ATQ0" set only the OK flag and never move the step.
    if (line == QLatin1String("OK"))
        m_seenOk = true;
    if (line == QLatin1String("AT") || line == QLatin1String("ATQ0"))
        return;
    if (line == m_expectedConnect)
        m_seenConnect = true;
    if (line == QLatin1String("NO CARRIER"))
        m_seenNoCarrier = true;

    switch (m_step) {
    case Step::AwaitAtReply:
        // The first other line decides: OK seen goes on, anything else, e.g. "ERROR", ends the
        // dialogue.
        if (m_seenOk) {
            m_tickLimit = kDialTickLimit;
            m_step = Step::AwaitQ0Reply;
            sendCommand("AT\\Q0");
            emit debugLine(QStringLiteral("atq"));
        } else {
            addMemo(QStringLiteral("На АТ не получено ОК"));
            reset();
        }
        break;
    case Step::AwaitQ0Reply:
        // Any line in this step moves on to the dial, OK or not.
        m_tickLimit = kDialTickLimit;
        m_step = Step::Dialling;
        addMemo(QStringLiteral("OK"));
        addMemo(QStringLiteral("-> Звонок..."));
        write(m_dial);
        emit debugLine(QStringLiteral("atd"));
        break;
    case Step::Dialling:
        // CONNECT is checked before NO CARRIER; other lines leave the step as it is.
        if (m_seenConnect) {
            m_timerActive = false;
            if (m_timer)
                m_timer->stop();
            m_tickCount = 0;
            m_step = Step::None;
            m_callUp = true;
            addMemo(QStringLiteral("Соединение установлено"));
            emit callStarted();
            emit stateChanged();
        } else if (m_seenNoCarrier) {
            ++m_attempts;
            // With a limit of 3, the third NO CARRIER gives up.
            if (m_attempts >= m_attemptLimit) {
                addMemo(QStringLiteral("Не удалось дозвониться"));
                reset();
            } else {
                addMemo(QStringLiteral("     Нет ответа"));
                addMemo(QStringLiteral("-> Звонок..."));
                // Only a fresh NO CARRIER ends the new attempt; the modem's
                // echo of the dial command must not count as one.
                m_seenNoCarrier = false;
                write(m_dial);
                emit debugLine(QStringLiteral("atd"));
                m_tickCount = 0;
            }
        }
        break;
    case Step::None:
        break;
    }
}

void DataCall::tick()
{
    if (!m_timerActive)
        return;
    ++m_tickCount;
    // The limit belongs to the step: the start limit for the AT reply, the dial limit after it.
    if (m_tickCount < m_tickLimit)
        return;
    // Past the AT step the modem is told to hang up before reset closes the port.
    if (m_step == Step::AwaitQ0Reply || m_step == Step::Dialling) {
        addMemo(QStringLiteral("Не пришел ответ на дозвон"));
        sendCommand("ATH");
        emit debugLine(QStringLiteral("CSD_ATH"));
    } else {
        addMemo(QStringLiteral("Модем не отвечает..."));
    }
    reset();
}

void DataCall::hangUp()
{
    addMemo(QStringLiteral("Отключение..."));
    const bool wasUp = m_callUp;
    if (wasUp) {
        // In a data call the "+++" escape brings the modem back to command mode so ATH is read as
        // a command.
        sendCommand("+++");
        emit debugLine(QStringLiteral("CSD_End"));
        sendCommand("ATH");
        emit debugLine(QStringLiteral("CSD_ATH"));
        addMemo(QStringLiteral("+++"));
    } else {
        sendCommand("ATH");
        emit debugLine(QStringLiteral("CSD_ATH"));
        addMemo(QStringLiteral("ath"));
    }
    // reset clears m_callUp, so it was saved first to decide on callEnded.
    reset();
    if (wasUp)
        emit callEnded();
}

void DataCall::sayGoodbye()
{
    // Without a live call nothing is sent and nothing is reset.
    if (!m_callUp)
        return;
    // Sent raw, without CR or NUL, as data for the terminal.
    write(QByteArrayLiteral("end_connect"));
    reset();
}

void DataCall::reset()
{
    m_timerActive = false;
    if (m_timer)
        m_timer->stop();
    m_tickCount = 0;
    m_attempts = 0;
    // CloseModemLine itself also skips a port that is not open.
    if (m_portOpened)
        CloseModemLine(*m_port);
    m_portOpened = false;
    m_callUp = false;
    m_step = Step::None;
    m_seenOk = false;
    m_seenNoCarrier = false;
    m_seenConnect = false;
    m_line.clear();
    // Emitted on every reset, even from idle.
    emit stateChanged();
}

} // namespace orbel
