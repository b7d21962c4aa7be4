/*
 * Bytes read from the pty master go through receive, which routes each one by mode. In command
 * mode they build lines for commandLine; in data mode they pass through the escape detector to the
 * terminal. The terminal answers through this object's ByteSink side, which forwards to the
 * PacedWriter only while a call is up and can cut the call after a byte budget. A dial is a
 * scheduled event whose callback enters data mode. endCall returns to command mode and restores
 * the pacing rate.
 */
#include "sim/ModemSimulator.h"

#include "sim/SimLog.h"
#include "sim/TerminalDevice.h"

#include <QSocketNotifier>

namespace orbel::sim {

namespace {
constexpr qsizetype kMaxLine = 99;
const QByteArray kEndConnect("end_connect");
} // namespace

ModemSimulator::ModemSimulator(const ModemOptions& options, Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , m_options(options)
    , m_scheduler(scheduler)
    , m_terminal(std::make_unique<TerminalDevice>(options.terminal, scheduler))
    , m_echo(options.echo)
{
    // The writer paces output at the terminal's baud rate until a connect switches it to the
    // connect speed.
    m_writer = new PacedWriter(m_pty.masterFd(), scheduler, this);
    m_writer->setBitRate(options.terminal.baud);
    m_writer->setByteLimit(options.terminal.faults.silenceAfterBytes);
    // The terminal's replies come back through send, so they reach the PC only during a call.
    m_terminal->setSink(this);
    if (m_pty.isOpen()) {
        m_readable = new QSocketNotifier(m_pty.masterFd(), QSocketNotifier::Read, this);
        connect(m_readable, &QSocketNotifier::activated, this, &ModemSimulator::readPending);
    }
}

ModemSimulator::~ModemSimulator()
{
    // Detaching first keeps the terminal from calling into a modem that is being destroyed.
    m_terminal->setSink(nullptr);
    // The pending dial callback captures this and must not fire after destruction.
    if (m_dialEvent)
        m_scheduler.cancel(m_dialEvent);
    // These are deleted here rather than left to QObject, whose child cleanup runs only after the
    // pty and terminal members are gone.
    delete m_readable;
    delete m_writer;
}

void ModemSimulator::readPending()
{
    if (const QByteArray bytes = m_pty.readAvailable(); !bytes.isEmpty())
        receive(bytes);
}

void ModemSimulator::receive(const QByteArray& bytes)
{
    // Mode is checked for each byte because a byte can change it: after "+++", the rest of the
    // same read is parsed as commands.
    for (const char c : bytes) {
        if (m_mode == Mode::Data) {
            dataByte(c);
        } else {
            commandByte(c);
        }
    }
}

void ModemSimulator::send(const QByteArray& bytes, int tag)
{
    if (!callUp())
        return;
    const qint64 limit = m_options.dropCallAfterBytes;
    // A negative limit means no limit. With limit 100 and 90 bytes already sent, 20 more are cut
    // to 10, and a reply that lands exactly on the limit also ends the call.
    if (limit < 0 || m_callBytes + bytes.size() < limit) {
        m_callBytes += bytes.size();
        m_writer->send(bytes, tag);
        return;
    }
    // The carrier is lost part way through these bytes.
    m_writer->send(bytes.left(limit - m_callBytes), tag);
    say("NO CARRIER");
    endCall();
}

void ModemSimulator::dropQueued(int tag)
{
    m_writer->dropQueued(tag);
}

void ModemSimulator::say(const char* text)
{
    m_writer->send(QByteArray("\r\n") + text + "\r\n", kTagReply);
}

void ModemSimulator::commandByte(char c)
{
    // NUL and line feed are skipped, so both CR and CR LF line endings work.
    if (c == '\0' || c == '\n')
        return;
    if (c != '\r') {
        // Characters beyond 99 are dropped until the carriage return.
        if (m_line.size() < kMaxLine)
            m_line.append(c);
        return;
    }
    const QByteArray line = m_line;
    m_line.clear();
    // Blank lines are not logged, though they are still echoed.
    if (!line.trimmed().isEmpty())
        m_commandLog.append(QString::fromLatin1(line.trimmed()));
    // Silent and garbage modes still log the command; garbage answers every line with the same
    // fixed junk.
    if (m_options.silent)
        return;
    if (m_options.garbage) {
        m_writer->send(QByteArray("\r\n#\x7f~%0\xfe?!\r\n"), kTagReply);
        return;
    }
    // The echo uses the untrimmed line as received.
    if (m_echo)
        m_writer->send(line + "\r", kTagReply);
    commandLine(line.trimmed());
}

void ModemSimulator::commandLine(const QByteArray& line)
{
    // Lines that arrive while dialling get no answer until the dial event fires.
    if (line.isEmpty() || m_mode == Mode::Dialling)
        return;
    const QString command = QString::fromLatin1(line);
    const QString upper = command.toUpper();
    qCDebug(lcSim) << "modem command" << command;
    // Matching is case-insensitive, and lines not starting with AT get no reply.
    if (!upper.startsWith(QLatin1String("AT")))
        return;
    // An errorCommands entry must match the whole line, and when it does, ERROR wins over every
    // other handling.
    for (const QString& refused : m_options.errorCommands) {
        if (upper == refused.toUpper()) {
            say("ERROR");
            return;
        }
    }
    if (upper.startsWith(QLatin1String("ATD"))) {
        if (callUp())
            say("ERROR");
        else
            dial(command.mid(3));
        return;
    }
    if (upper == QLatin1String("ATH") || upper == QLatin1String("ATH0")) {
        // OK is sent before hanging up, and endCall itself sends no NO CARRIER.
        say("OK");
        if (callUp())
            endCall();
        return;
    }
    // ATO resumes only an escaped call; in any other mode it falls through to a plain OK, like any
    // other AT command.
    if (upper == QLatin1String("ATO") && m_mode == Mode::Escaped) {
        say("CONNECT");
        m_mode = Mode::Data;
        m_lastDataUs = m_scheduler.nowUs();
        return;
    }
    if (upper == QLatin1String("ATE0") || upper == QLatin1String("ATE1"))
        m_echo = upper.endsWith(QLatin1Char('1'));
    say("OK");
}

void ModemSimulator::dial(const QString& number)
{
    m_number = number;
    m_number.remove(QLatin1Char(' '));
    // Attempts are counted over the object's life: with noCarrierAttempts 2, the first two dials
    // fail and the third connects.
    ++m_attempts;
    const bool refused = m_options.noCarrierAlways || m_attempts <= m_options.noCarrierAttempts
                         || m_options.noCarrierNumbers.contains(m_number);
    m_mode = Mode::Dialling;
    // A negative delay counts as zero, and the delay in milliseconds becomes microseconds for the
    // scheduler.
    m_dialEvent = m_scheduler.callAfter(std::max(m_options.connectDelayMs, 0) * 1000LL, [this, refused] {
        m_dialEvent = 0;
        if (refused) {
            m_mode = Mode::Command;
            say("NO CARRIER");
            return;
        }
        m_writer->send(QByteArray("\r\nCONNECT ") + QByteArray::number(m_options.connectSpeed) + "\r\n", kTagReply);
        m_mode = Mode::Data;
        // Pacing moves to the connect speed only when the terminal's baud is positive.
        if (m_options.terminal.baud > 0)
            m_writer->setBitRate(m_options.connectSpeed);
        // Each call starts with fresh escape, end_connect and byte-budget state.
        m_lastDataUs = m_scheduler.nowUs();
        m_plusCount = 0;
        m_recent.clear();
        m_callBytes = 0;
        emit callStarted();
    });
}

void ModemSimulator::dataByte(char c)
{
    const qint64 now = m_scheduler.nowUs();
    // A '+' can begin an escape only after escapeGuardMs of silence, or before any data byte has
    // arrived; the pluses after it need no pause.
    const bool quietBefore = m_lastDataUs < 0 || now - m_lastDataUs >= m_options.escapeGuardMs * 1000LL;
    // Every byte, pluses included, restarts the quiet interval.
    m_lastDataUs = now;
    if (c == '+' && (m_plusCount > 0 || quietBefore)) {
        // The third plus switches to Escaped at once, with no guard time after it.
        if (++m_plusCount == 3) {
            m_plusCount = 0;
            m_mode = Mode::Escaped;
            m_commandLog.append(QStringLiteral("+++"));
            say("OK");
        }
        return;
    }
    // Held pluses that did not complete an escape go out ahead of this byte, so "++x" reaches the
    // terminal as "++x".
    QByteArray bytes(m_plusCount, '+');
    m_plusCount = 0;
    bytes.append(c);
    relayToTerminal(bytes);
}

void ModemSimulator::relayToTerminal(const QByteArray& bytes)
{
    m_terminal->receive(bytes);
    // Keeping only the last 11 bytes catches "end_connect" even when it arrives across several
    // reads. The terminal receives the bytes before the check.
    m_recent = (m_recent + bytes).right(kEndConnect.size());
    if (m_recent == kEndConnect) {
        // The terminal ends the call when the PC says goodbye.
        say("NO CARRIER");
        endCall();
    }
}

void ModemSimulator::endCall()
{
    // Returns to command mode with empty buffers and paces output at the terminal's baud again.
    m_mode = Mode::Command;
    m_line.clear();
    m_recent.clear();
    m_plusCount = 0;
    m_writer->setBitRate(m_options.terminal.baud);
    emit callEnded();
}

} // namespace orbel::sim
