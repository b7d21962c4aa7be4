/*
 * Implements the end-to-end test helpers. ScriptedPeer reads the pseudo-terminal's master side as
 * data arrives, keeps the raw bytes and the deframed request payloads, and writes framed or raw
 * replies back. SessionLog collects the session's message and debug lines. The reply builders put
 * a leading type byte before their fields. SlowConfigWrite drives a configuration write through
 * the session's tick, holding back each acknowledgement for a set number of ticks.
 */
#include "e2e/SessionTestKit.h"

#include "config/io/ConfigImage.h"
#include "link/Packet.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <unistd.h>

namespace orbel::test {

ScriptedPeer::ScriptedPeer()
{
    // The notifier is a child of the peer, so Qt deletes it with the peer. It calls readAll
    // whenever the master side becomes readable.
    m_notifier = new QSocketNotifier(m_pty.masterFd(), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ScriptedPeer::readAll);
}

void ScriptedPeer::readAll()
{
    // An empty read changes nothing and calls no callback.
    const QByteArray bytes = m_pty.readAvailable();
    if (bytes.isEmpty())
        return;
    raw.append(bytes);
    if (onRaw)
        onRaw(bytes);
    // feed returns a list, so one read can complete several payloads; each is recorded and passed
    // to onRequest in order.
    for (const QByteArray& payload : m_deframer.feed(bytes)) {
        requests.append(payload);
        if (onRequest)
            onRequest(payload);
    }
}

void ScriptedPeer::writeRaw(const QByteArray& bytes)
{
    qsizetype done = 0;
    // Partial writes are continued from where they stopped. When nothing is written, events are
    // pumped for up to 5 ms so the session can read and make room.
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_pty.masterFd(), bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0)
            done += n;
        else
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

void ScriptedPeer::reply(const QByteArray& payload)
{
    writeRaw(FramePacket(payload));
}

SessionLog::SessionLog(TerminalSession& session)
{
    QObject::connect(&session, &TerminalSession::message, [this](const QString& line) { messages.append(line); });
    QObject::connect(&session, &TerminalSession::debugLine, [this](const QString& line) { debug.append(line); });
}

QByteArray FileChunkReply(std::uint8_t type, const QByteArray& data)
{
    return QByteArray(1, char(0x82)) + char(type) + data;
}

QByteArray ProfileChunkReply(std::uint8_t type, std::uint8_t number, const QByteArray& data)
{
    return QByteArray(1, char(0x90)) + char(type) + char(number) + data;
}

QByteArray IdentityReply(const QString& type, const QString& imei)
{
    // The slot is 88 bytes: type text from offset 0, the identifier from offset 68 for at most 16
    // bytes, and zeros elsewhere.
    QByteArray slot(88, '\0');
    // A type of more than four characters runs on into the identifier field.
    slot.replace(0, qMin<qsizetype>(type.size(), 68), type.toLatin1().left(68));
    slot.replace(68, qMin<qsizetype>(imei.size(), 16), imei.toLatin1().left(16));
    return QByteArray(1, char(0x81)) + slot;
}

QByteArray AckReply(std::uint8_t group, std::uint8_t result)
{
    QByteArray payload(1, char(0x80));
    return payload + char(group) + char(result);
}

SlowWriteResult SlowConfigWrite(TerminalSession& session, ScriptedPeer& peer, int ticksPerChunk)
{
    SlowWriteResult result;
    // Payloads whose first byte is 3 are counted as write chunks.
    peer.onRequest = [&](const QByteArray& payload) {
        if (payload.startsWith('\x03'))
            ++result.chunks;
    };
    auto connection = QObject::connect(&session, &TerminalSession::configWriteFinished,
                                       [&](bool ok) { result.finished = ok; });
    session.writeConfig(ValidConfigImage());
    // The first chunk goes out without any acknowledgement, so the loop starts with one chunk
    // counted.
    EXPECT_TRUE(WaitFor([&] { return result.chunks == 1; }));
    // Each pass is one tick. On every ticksPerChunk-th tick, while the write still runs, one
    // acknowledgement goes out and the loop waits for the next chunk or the end. With
    // ticksPerChunk 3, acknowledgements go at ticks 3, 6, 9, 12 and 15.
    for (int tick = 1; tick <= 5 * ticksPerChunk && !result.finished; ++tick) {
        session.tick();
        if (tick % ticksPerChunk != 0 || !session.transfers().running(Transfer::ConfigWrite))
            continue;
        const int sent = result.chunks;
        peer.reply(AckReply(3, 0));
        EXPECT_TRUE(WaitFor([&] { return result.chunks > sent || result.finished.has_value(); }));
    }
    QObject::disconnect(connection);
    // Cleared because the handler refers to the local result, which goes out of scope on return.
    peer.onRequest = nullptr;
    return result;
}

QByteArray ValidConfigImage(std::uint8_t seed)
{
    config::ConfigImage image{};
    // Every seventh byte from 40 up to 4093 gets i × seed cut to a byte; with seed 7, i = 47 gives
    // 329, stored as 73.
    for (std::size_t i = 40; i < 4094; i += 7)
        image[i] = std::uint8_t(i * seed);
    config::WriteConfigHeader(image);
    config::SealConfigImage(image);
    return QByteArray(reinterpret_cast<const char*>(image.data()), qsizetype(image.size()));
}

} // namespace orbel::test
