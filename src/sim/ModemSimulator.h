#pragma once

#include "sim/PacedWriter.h"
#include "sim/PseudoTerminal.h"
#include "sim/Scheduler.h"
#include "sim/SimOptions.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QSocketNotifier;

namespace orbel::sim {

class TerminalDevice;

// A GSM modem on its own pseudo-terminal with a terminal at the far end of its
// data calls. In command mode it answers AT commands line by line; a dial
// brings "CONNECT <speed>" (or "NO CARRIER") after a delay, and from then on
// bytes pass both ways between the PC and the terminal until "+++" and "ATH",
// or the PC's "end_connect", end the call.
class ModemSimulator : public QObject, private ByteSink {
    Q_OBJECT
public:
    enum class Mode { Command, Dialling, Data, Escaped };

    ModemSimulator(const ModemOptions& options, Scheduler& scheduler, QObject* parent = nullptr);
    ~ModemSimulator() override;

    bool isOpen() const { return m_pty.isOpen(); }
    QString slavePath() const { return m_pty.slavePath(); }
    TerminalDevice& terminal() { return *m_terminal; }
    PacedWriter& writer() { return *m_writer; }
    Mode mode() const { return m_mode; }
    bool callUp() const { return m_mode == Mode::Data || m_mode == Mode::Escaped; }
    int dialAttempts() const { return m_attempts; }
    QString lastDialledNumber() const { return m_number; }
    // The command lines received, in order, with "+++" for each escape taken.
    const QStringList& commandLog() const { return m_commandLog; }

    void readPending();
    // Bytes from the PC, as read from the pty.
    void receive(const QByteArray& bytes);

signals:
    void callStarted();
    void callEnded();

private:
    // ByteSink: the terminal's replies reach the PC only through a call.
    void send(const QByteArray& bytes, int tag) override;
    void dropQueued(int tag) override;

    void commandByte(char c);
    void commandLine(const QByteArray& line);
    void dial(const QString& number);
    void dataByte(char c);
    void relayToTerminal(const QByteArray& bytes);
    void say(const char* text);
    void endCall();

    ModemOptions m_options;
    Scheduler& m_scheduler;
    PseudoTerminal m_pty;
    PacedWriter* m_writer = nullptr;
    QSocketNotifier* m_readable = nullptr;
    std::unique_ptr<TerminalDevice> m_terminal;
    Mode m_mode = Mode::Command;
    bool m_echo = true;
    QByteArray m_line;
    int m_attempts = 0;
    QString m_number;
    Scheduler::Id m_dialEvent = 0;
    // Escape detection in data mode.
    qint64 m_lastDataUs = -1;
    int m_plusCount = 0;
    QByteArray m_recent; // last bytes of the call, to spot "end_connect"
    qint64 m_callBytes = 0; // reached the PC in this call
    QStringList m_commandLog;
};

} // namespace orbel::sim
