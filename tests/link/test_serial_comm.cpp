/*
 * Runs SerialComm against pseudo-terminals, writing and reading through the master side while the
 * port opens the slave path. The tests cover open failures, exclusive use of a device under any
 * name and the line settings. They also cover ordered delivery through dataAvailable, purging on
 * open, silence after close, writes and a vanished device. Checks poll with WaitFor until a
 * condition holds or it gives up.
 */
#include "link/SerialComm.h"
#include "sim/PseudoTerminal.h"
#include "common/WaitFor.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <functional>

namespace orbel {
namespace {

using test::WaitFor;

// Writes everything to a non-blocking master, letting the port drain the pty.
void WriteAll(int fd, const QByteArray& data)
{
    // A full pty makes write take nothing, so the loop keeps retrying from where it stopped until
    // every byte is out, giving the port time to read.
    qsizetype done = 0;
    ASSERT_TRUE(WaitFor([&] {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n > 0)
            done += n;
        return done == data.size();
    }));
}

struct Received {
    QByteArray bytes;
    int blocks = 0;
};

void Collect(SerialComm& port, Received& into)
{
    // Each dataAvailable block is appended and counted, so tests see both the byte order and how
    // the data was split.
    QObject::connect(&port, &SerialComm::dataAvailable, [&into](const QByteArray& block) {
        into.bytes += block;
        ++into.blocks;
    });
}

TEST(SerialComm, OpenFailsForAMissingDevice)
{
    SerialComm port;
    // A failed open leaves the port closed, and closing it then returns false.
    EXPECT_FALSE(port.open(QStringLiteral("/dev/ttyDOESNOTEXIST9"), 115200));
    EXPECT_FALSE(port.isOpen());
    EXPECT_FALSE(port.close());
}

// The device counts, not its name: a link to it (as /dev/serial/by-id/...) is
// the same port, and closing the first client frees it.
TEST(SerialComm, SecondOpenOfABusyPortFailsUnderAnyName)
{
    sim::PseudoTerminal pty;
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("by-id-terminal"));
    // A symlink plays the part of a /dev/serial/by-id name for the same device.
    ASSERT_TRUE(QFile::link(pty.slavePath(), link));
    for (const QString& secondName : {pty.slavePath(), link}) {
        SCOPED_TRACE(secondName.toStdString());
        SerialComm first;
        SerialComm second;
        ASSERT_TRUE(first.open(pty.slavePath(), 115200));
        // The second open fails while the first holds the device, whether by the same path or by
        // the link.
        EXPECT_FALSE(second.open(secondName, 115200));
        EXPECT_FALSE(second.isOpen());
        EXPECT_TRUE(first.isOpen());
        first.close();
        // After the first client closes, the same name opens.
        EXPECT_TRUE(second.open(secondName, 115200));
    }
}

TEST(SerialComm, AppliesTheLineSettings)
{
    sim::PseudoTerminal pty;
    ASSERT_TRUE(pty.isOpen());
    SerialComm port;
    ASSERT_TRUE(port.open(pty.slavePath(), 115200));
    termios tio{};
    // Settings are read back from the master side, where the pty shows what the port set on the
    // slave.
    ASSERT_EQ(::tcgetattr(pty.masterFd(), &tio), 0);
    EXPECT_EQ(tio.c_cflag & CSIZE, tcflag_t(CS8));
    // 8 data bits, no parity, one stop bit, no hardware or software flow control.
    EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ(tio.c_iflag & (IXON | IXOFF), 0u);
    EXPECT_EQ(cfgetispeed(&tio), speed_t(B115200));
    // Changing the rate on an open port reapplies it to the line.
    port.setBaudRate(9600);
    ASSERT_EQ(::tcgetattr(pty.masterFd(), &tio), 0);
    EXPECT_EQ(cfgetospeed(&tio), speed_t(B9600));
    EXPECT_EQ(port.baudRate(), 9600);
}

TEST(SerialComm, BurstArrivesInOrderAsSeveralBlocks)
{
    sim::PseudoTerminal pty;
    SerialComm port;
    ASSERT_TRUE(port.open(pty.slavePath(), 115200));
    Received got;
    Collect(port, got);
    QByteArray burst;
    // Enough bytes that the port hands them over in more than one block, in a pattern that shifts
    // every 256 bytes.
    for (int i = 0; i < 40000; ++i)
        burst += char((i * 31 + i / 256) & 0xFF);
    WriteAll(pty.masterFd(), burst);
    ASSERT_TRUE(WaitFor([&] { return got.bytes.size() >= burst.size(); }));
    EXPECT_EQ(got.bytes, burst);
    EXPECT_GT(got.blocks, 1);
}

TEST(SerialComm, QueuedBytesArePurgedOnOpen)
{
    sim::PseudoTerminal pty;
    // Bytes written before open wait in the pty; open discards them, so only "fresh" arrives.
    WriteAll(pty.masterFd(), "stale");
    SerialComm port;
    ASSERT_TRUE(port.open(pty.slavePath(), 115200));
    Received got;
    Collect(port, got);
    WriteAll(pty.masterFd(), "fresh");
    ASSERT_TRUE(WaitFor([&] { return got.bytes.size() >= 5; }));
    EXPECT_EQ(got.bytes, "fresh");
}

TEST(SerialComm, NothingArrivesAfterClose)
{
    sim::PseudoTerminal pty;
    SerialComm port;
    ASSERT_TRUE(port.open(pty.slavePath(), 115200));
    Received got;
    Collect(port, got);
    WriteAll(pty.masterFd(), "late bytes");
    // The port closes right after the write, before the loop has had a chance to deliver.
    EXPECT_TRUE(port.close());
    EXPECT_FALSE(port.isOpen());
    // Once the bytes are readable, one pass of the loop would hand them to a
    // port still listening; they stay on the line instead.
    ASSERT_TRUE(WaitFor([&] { return pty.clientHasUnread(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(pty.clientHasUnread()) << "the closed port read the line";
    EXPECT_EQ(got.blocks, 0);
}

TEST(SerialComm, WritesReachTheLineAndAreIgnoredWhenClosed)
{
    sim::PseudoTerminal pty;
    SerialComm port;
    EXPECT_EQ(port.write("while closed"), 0);
    ASSERT_TRUE(port.open(pty.slavePath(), 115200));
    EXPECT_EQ(port.write("hello"), 5);
    QByteArray seen;
    ASSERT_TRUE(WaitFor([&] {
        seen += pty.readAvailable();
        return seen.size() >= 5;
    }));
    EXPECT_EQ(seen, "hello");
    port.close();
    EXPECT_EQ(port.write("after close"), 0);
}

TEST(SerialComm, VanishedDeviceIsReportedOnceAndClosed)
{
    int master = -1;
    int slave = -1;
    char name[256] = {};
    termios raw{};
    cfmakeraw(&raw);
    // openpty is called directly, outside PseudoTerminal, so the test can close both ends itself.
    ASSERT_EQ(::openpty(&master, &slave, name, &raw, nullptr), 0);
    SerialComm port;
    ASSERT_TRUE(port.open(QString::fromLocal8Bit(name), 115200));
    int errors = 0;
    QObject::connect(&port, &SerialComm::errorOccurred, [&errors] { ++errors; });
    // Unplugging: the other end goes away and the line hangs up.
    ::close(slave);
    ::close(master);
    ASSERT_TRUE(WaitFor([&] { return errors > 0; }));
    // The hang-up stays readable: a port still listening would report it again
    // in the next pass of the loop.
    QCoreApplication::processEvents();
    // One error, the port closed, and writes refused.
    EXPECT_EQ(errors, 1);
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(port.write("x"), 0);
}

} // namespace
} // namespace orbel
