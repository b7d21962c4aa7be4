#pragma once

#include "core/Prompts.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>


class QSerialPort;
class QTimer;

namespace orbel {

// The GSM data call: AT dialogue with a modem on another serial port, then
// every packet goes through that port until the call is hung up.
class DataCall : public QObject {
    Q_OBJECT
public:
    enum class Step { None, AwaitAtReply, AwaitQ0Reply, Dialling };

    static constexpr int kStartTickLimit = 5;
    static constexpr int kDialTickLimit = 60;
    static constexpr int kNumberField = 13;

    explicit DataCall(bool realTimer, QObject* parent = nullptr);
    ~DataCall() override;

    // Serial ports that a modem may sit on: every port but Bluetooth ones,
    // each opened and closed again to see that it can be used.
    static QStringList modemPorts();
    // The speeds offered for the modem port; "9600" is the default.
    static QStringList baudRates();
    // The number as the number edit keeps it: digits, a "+" in front, at
    // most 15 characters.
    static QString normalizedNumber(const QString& typed);
    // "ATD", the number cut or padded with blanks to 13 characters, CR, zero.
    static QByteArray dialCommand(const QString& number);

    void setPortName(const QString& name) { m_portName = name; }
    void setBaudRate(const QString& text) { m_baudText = text; }
    void setAttemptLimit(int limit) { m_attemptLimit = limit; }
    void setNumber(const QString& number) { m_number = number; }
    int attemptLimit() const { return m_attemptLimit; }

    // "Подключить": open the modem port and start the AT dialogue.
    void connectCall();
    // "Отключить": hang up ("+++" and "ATH" when the call is up).
    void hangUp();
    // One second of the dialling timer; nothing while it is off.
    void tick();

    bool callUp() const { return m_callUp; }
    bool busy() const { return m_portOpened; }
    Step step() const { return m_step; }
    int attempts() const { return m_attempts; }
    QStringList memo() const { return m_memo; }

    // Writes to the modem port (packets while the call is up, "end_connect").
    void write(const QByteArray& bytes);
    // Main window close during a call: "end_connect" through the call, then close.
    void sayGoodbye();

signals:
    void memoLine(const QString& line);
    void stateChanged();
    // A line for the debug window.
    void debugLine(const QString& line);
    void notice(const orbel::Notice& notice);
    // The modem connected: the terminal's bytes come through the call now.
    void callStarted();
    // Bytes from the terminal through the call.
    void terminalData(const QByteArray& block);
    // A call that was up is hung up.
    void callEnded();

private:
    void onModemData(const QByteArray& block);
    void handleLine(const QString& line);
    void sendCommand(const QByteArray& text);
    void addMemo(const QString& line);
    void reset();

    QSerialPort* m_port;
    QTimer* m_timer = nullptr;
    bool m_timerActive = false;

    QString m_portName;
    QString m_baudText = QStringLiteral("9600");
    QString m_number;
    int m_attemptLimit = 3;

    bool m_callUp = false;
    bool m_portOpened = false;
    Step m_step = Step::None;
    bool m_seenOk = false;
    bool m_seenNoCarrier = false;
    bool m_seenConnect = false;
    int m_tickCount = 0;
    int m_tickLimit = kStartTickLimit;
    int m_attempts = 0;
    QString m_expectedConnect;
    QByteArray m_dial;
    QByteArray m_line;
    QStringList m_memo;
};

} // namespace orbel
