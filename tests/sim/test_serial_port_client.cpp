#include "link/Packet.h"
#include "sim/RequestDeframer.h"
#include "sim/SimTestLink.h"

#include <QCoreApplication>
#include <QSerialPort>

#include <gtest/gtest.h>

namespace orbel::sim::test {
namespace {

// The configurator opens the pty as a serial port, closes it and opens it
// again (the port search, a firmware restart); every open must work and get
// answers.
TEST(SerialPortClient, OpensAgainAndAgainAndGetsAnswers)
{
    Scheduler clock(Scheduler::Clock::Manual);
    Simulator sim(TestOptions(), clock);
    for (int round = 0; round < 3; ++round) {
        QSerialPort port(sim.slavePath());
        port.setBaudRate(115200);
        ASSERT_TRUE(port.open(QIODevice::ReadWrite)) << "round " << round << ": " << port.errorString().toStdString();
        port.clear();
        port.write(FramePacket(QByteArray::fromHex("0181010000")));
        port.flush();
        RequestDeframer replies;
        QList<QByteArray> payloads;
        // Bounded by I/O readiness only: the simulator answers at once.
        for (int i = 0; i < 200 && payloads.isEmpty(); ++i) {
            QCoreApplication::processEvents();
            sim.readPending();
            if (port.bytesAvailable() > 0 || port.waitForReadyRead(10))
                payloads += replies.feed(port.readAll());
        }
        ASSERT_EQ(payloads.size(), 1) << "round " << round;
        EXPECT_EQ(static_cast<std::uint8_t>(payloads[0][0]), 0x81);
        port.close();
    }
}

} // namespace
} // namespace orbel::sim::test
