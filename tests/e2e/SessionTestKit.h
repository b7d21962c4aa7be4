#pragma once

#include "common/RecordingPrompts.h"
#include "common/WaitFor.h"

#include "link/TerminalSession.h"
#include "sim/PseudoTerminal.h"
#include "sim/RequestDeframer.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <ostream>
#include <optional>

QT_BEGIN_NAMESPACE
// Readable values in test failures.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& list, std::ostream* out) { *out << '[' << list.join(" | ").toStdString() << ']'; }
inline void PrintTo(const QByteArray& bytes, std::ostream* out) { *out << bytes.toHex(' ').toStdString(); }
QT_END_NAMESPACE

namespace orbel::test {

// The far end of a pseudo-terminal driven by the test itself: it records the
// request payloads the session sends and writes whatever the test scripts,
// including replies no real terminal would send.
class ScriptedPeer : public QObject {
    Q_OBJECT
public:
    ScriptedPeer();

    QString path() const { return m_pty.slavePath(); }
    void reply(const QByteArray& payload);
    void writeRaw(const QByteArray& bytes);
    // The session has read everything written to it.
    bool drained() const { return !m_pty.clientHasUnread(); }

    // Request payloads and raw bytes received so far.
    QList<QByteArray> requests;
    QByteArray raw;
    // Called for every request payload (to answer it at once).
    std::function<void(const QByteArray&)> onRequest;
    // Called for every block of raw bytes (a modem's command lines).
    std::function<void(const QByteArray&)> onRaw;

private:
    void readAll();

    sim::PseudoTerminal m_pty;
    sim::RequestDeframer m_deframer;
    QSocketNotifier* m_notifier = nullptr;
};

// Records the session's main message list lines and debug lines.
struct SessionLog {
    explicit SessionLog(TerminalSession& session);
    QStringList messages;
    QStringList debug;
};

// Payload builders for replies the scripted peer sends.
QByteArray FileChunkReply(std::uint8_t type, const QByteArray& data);
QByteArray ProfileChunkReply(std::uint8_t type, std::uint8_t number, const QByteArray& data);
QByteArray IdentityReply(const QString& type, const QString& imei);
QByteArray AckReply(std::uint8_t group, std::uint8_t result);

struct SlowWriteResult {
    std::optional<bool> finished; // configWriteFinished, if it came
    int chunks = 0;               // write chunks the peer received
};
// Writes an image through the session and acknowledges each chunk only after
// ticksPerChunk main-timer ticks, for at most 5 * ticksPerChunk ticks.
SlowWriteResult SlowConfigWrite(TerminalSession& session, ScriptedPeer& peer, int ticksPerChunk);

// A 4096-byte image with signature, the program's version, varied content
// and a valid CRC.
QByteArray ValidConfigImage(std::uint8_t seed = 7);

} // namespace orbel::test
