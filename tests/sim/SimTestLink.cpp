#include "sim/SimTestLink.h"

#include "common/WaitFor.h"

#include "link/Packet.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace orbel::sim::test {

bool ReadUntilQuiet(int fd, const std::function<void()>& readPeer, const PacedWriter& writer,
                    const std::function<void(const QByteArray&)>& received)
{
    // Generous: a long unpaced transfer settles only once all of it is read.
    constexpr int kHangMs = 30000;
    return orbel::test::WaitFor(
        [&] {
            readPeer();
            // poll moves bytes still on their way in the kernel into the queue read() sees.
            pollfd p{fd, POLLIN, 0};
            ::poll(&p, 1, 0);
            char buffer[4096];
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0) {
                received(QByteArray(buffer, n));
                return false;
            }
            // A writer waiting for room writes again once the event loop runs.
            return !writer.waitingForReader();
        },
        kHangMs);
}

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
    const bool quiet = ReadUntilQuiet(m_fd, [this] { m_sim->readPending(); }, m_sim->writer(), [&](const QByteArray& bytes) {
        m_raw.append(bytes);
        // The configurator's parser decides what counts as a reply; the payload
        // is taken whole from the stream, since a slot keeps only part of some
        // replies (nothing of a chunk without data).
        QList<int> codes;
        for (const char byte : bytes) {
            const int code = m_parser.parseByte(static_cast<std::uint8_t>(byte));
            if (code != 0)
                codes.append(code);
        }
        const QList<QByteArray> whole = m_deframer.feed(bytes);
        EXPECT_EQ(whole.size(), codes.size()) << "the configurator's parser and the plain deframer disagree";
        for (qsizetype i = 0; i < whole.size() && i < codes.size(); ++i) {
            EXPECT_EQ(static_cast<std::uint8_t>(whole[i][0]), codes[i]);
            replies.append(whole[i]);
        }
    });
    EXPECT_TRUE(quiet) << "the line never went quiet";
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
