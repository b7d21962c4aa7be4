#include "sim/SimTestLink.h"

#include "link/Packet.h"

#include <QCoreApplication>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace orbel::sim::test {

TerminalOptions TestOptions()
{
    TerminalOptions options;
    options.baud = 0;
    options.startTime = 1'765'540'800; // 2025-12-12 12:00:00 UTC
    options.records = 30;
    return options;
}

SimTestLink::SimTestLink(const TerminalOptions& options)
    : m_sim(std::make_unique<Simulator>(options, m_clock))
{
    m_fd = ::open(m_sim->slavePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_fd >= 0) {
        termios raw{};
        ::tcgetattr(m_fd, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(m_fd, TCSANOW, &raw);
    }
}

SimTestLink::~SimTestLink()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void SimTestLink::send(const QByteArray& payload)
{
    sendRaw(FramePacket(payload));
}

void SimTestLink::sendRaw(const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n > 0) {
            done += n;
            continue;
        }
        // The pty's buffer is full: let the simulator read some.
        QCoreApplication::processEvents();
        m_sim->readPending();
    }
}

QList<QByteArray> SimTestLink::collect()
{
    QList<QByteArray> replies;
    int quiet = 0;
    // Waits for readiness of the pty only; no time-out of the simulator depends on it.
    while (quiet < 3) {
        QCoreApplication::processEvents();
        m_sim->readPending();
        pollfd p{m_fd, POLLIN, 0};
        ::poll(&p, 1, 5);
        char buffer[4096];
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n <= 0) {
            ++quiet;
            continue;
        }
        quiet = 0;
        m_raw.append(buffer, n);
        for (ssize_t i = 0; i < n; ++i) {
            const int code = m_parser.parseByte(static_cast<std::uint8_t>(buffer[i]));
            if (code != 0)
                replies.append(payloadFromRecord(code));
        }
    }
    return replies;
}

QList<QByteArray> SimTestLink::advance(qint64 ms)
{
    QList<QByteArray> replies = collect();
    m_clock.advanceMs(ms);
    replies += collect();
    return replies;
}

QList<QByteArray> SimTestLink::exchange(const QByteArray& payload)
{
    send(payload);
    return collect();
}

QByteArray SimTestLink::payloadFromRecord(int code) const
{
    const auto slot = [code](const auto& array, int length) {
        QByteArray out(1, static_cast<char>(code));
        out.append(reinterpret_cast<const char*>(array.data()), length);
        return out;
    };
    const auto whole = [&slot](const auto& array) { return slot(array, static_cast<int>(array.size())); };
    switch (code) {
    case kReplyAck: return whole(m_record.ack);
    case kReplyIdent: return whole(m_record.ident);
    case kReplyTelemetry1: return whole(m_record.telemetry1);
    case kReplyTelemetry2: return whole(m_record.telemetry2);
    case kReplyKeyId: return whole(m_record.keyId);
    case kReplyBalance: return whole(m_record.balanceText);
    case kReplyCanValues: return whole(m_record.canValues);
    case kReplyFileChunk: return slot(m_record.fileChunk, 1 + m_record.fileChunkLength);
    case kReplyEventLogChunk: return slot(m_record.eventLogChunk, 13 + m_record.eventLogChunkLength);
    case kReplyProfileChunk: return slot(m_record.profileChunk, 2 + m_record.profileChunkLength);
    case kReplyLogText: return slot(m_record.logText, m_record.logTextLength);
    case kReplyCanScan: {
        QByteArray out(1, static_cast<char>(code));
        out.append(static_cast<char>(m_record.canScanCount));
        for (int i = 0; i < m_record.canScanCount && i < static_cast<int>(kCanScanMaxFrames); ++i) {
            const std::uint32_t id = m_record.canScanIds[static_cast<std::size_t>(i)];
            for (int b = 0; b < 4; ++b)
                out.append(static_cast<char>((id >> (8 * b)) & 0xFF));
            out.append(reinterpret_cast<const char*>(m_record.canScanData[static_cast<std::size_t>(i)].data()), 8);
        }
        return out;
    }
    default: return QByteArray(1, static_cast<char>(code));
    }
}

std::uint32_t U16(const QByteArray& bytes, int at)
{
    return static_cast<std::uint8_t>(bytes[at]) | (static_cast<std::uint8_t>(bytes[at + 1]) << 8);
}

std::uint32_t U32(const QByteArray& bytes, int at)
{
    return U16(bytes, at) | (U16(bytes, at + 2) << 16);
}

QByteArray Hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

} // namespace orbel::sim::test
