/*
 * Turns on one simulator fault at a time through TerminalOptions::faults and checks what reaches
 * the PC's end: noise between packets, corrupted checksums, silence or unplugging after a byte
 * count, a repeated chunk, and delayed answers or acknowledgements.
 */
#include "sim/SimTestLink.h"

#include <gtest/gtest.h>

namespace orbel::sim::test {
namespace {

TEST(Faults, NoiseBetweenPacketsLeavesEveryReplyReadable)
{
    TerminalOptions options = TestOptions();
    options.faults.noiseBytes = 37;
    SimTestLink link(options);
    const QList<QByteArray> chunks = link.exchange(Hex("02 01"));
    EXPECT_EQ(chunks.size(), 5);
    // The five chunks carry 4096 data bytes. Each packet adds its 2 header bytes, 8 more bytes,
    // and 37 bytes of noise: 4096 + 5 × 47 = 4331.
    EXPECT_EQ(link.rawReceived().size(), 4096 + 5 * (2 + 8 + 37));
}

TEST(Faults, CorruptedChecksumEveryNthPacket)
{
    struct Case {
        int every;
        int sent;
        int received;
    };
    // A value of N spoils every Nth reply: 0 spoils none, 1 spoils all six, 2 spoils three of the
    // six, and 4 spoils only the fourth, leaving five.
    const Case cases[] = {{0, 6, 6}, {1, 6, 0}, {2, 6, 3}, {4, 6, 5}};
    for (const Case& c : cases) {
        TerminalOptions options = TestOptions();
        options.faults.corruptCrcEvery = c.every;
        SimTestLink link(options);
        int received = 0;
        for (int i = 0; i < c.sent; ++i)
            received += static_cast<int>(link.exchange(Hex("01 81 01 00 00")).size());
        EXPECT_EQ(received, c.received) << "every " << c.every;
    }
}

TEST(Faults, SilenceAfterNBytes)
{
    TerminalOptions options = TestOptions();
    // The first reply takes 97 bytes, so the cutoff at 150 falls 53 bytes into the second reply.
    options.faults.silenceAfterBytes = 100 + 50;
    SimTestLink link(options);
    EXPECT_EQ(link.exchange(Hex("01 81 01 00 00")).size(), 1); // 97 bytes on the line
    EXPECT_TRUE(link.exchange(Hex("01 81 01 00 00")).isEmpty());
    EXPECT_TRUE(link.exchange(Hex("01 81 01 00 00")).isEmpty());
    EXPECT_EQ(link.rawReceived().size(), 150) << "cut in the middle of the second reply";
}

TEST(Faults, DuplicatedChunk)
{
    TerminalOptions options = TestOptions();
    options.faults.duplicateChunk = 2;
    SimTestLink link(options);
    EXPECT_EQ(link.exchange(Hex("01 81 01 00 00")).size(), 1); // not a chunk: not counted
    const QList<QByteArray> chunks = link.exchange(Hex("02 01"));
    // The configuration read gives five chunks. The second of them is sent twice, making six, with
    // the copies at indexes 1 and 2.
    ASSERT_EQ(chunks.size(), 6);
    EXPECT_EQ(chunks[1], chunks[2]);
    EXPECT_NE(chunks[0], chunks[1]);
}

TEST(Faults, UnplugAfterNBytes)
{
    TerminalOptions options = TestOptions();
    options.faults.unplugAfterBytes = 100 + 50;
    SimTestLink link(options);
    EXPECT_EQ(link.exchange(Hex("01 81 01 00 00")).size(), 1);
    EXPECT_TRUE(link.exchange(Hex("01 81 01 00 00")).isEmpty());
    EXPECT_EQ(link.rawReceived().size(), 150);
    // Unplugging cuts the line at the same byte as silence does, and it also closes the
    // simulator's end.
    EXPECT_FALSE(link.simulator().isOpen());
}

TEST(Faults, LateAnswersAndLateAcknowledgements)
{
    struct Case {
        const char* name;
        int answerDelay;
        int ackDelay;
        const char* request;
        int expectedDelay;
    };
    const Case cases[] = {
        {"identity answered after 600 ms", 600, 0, "01 81 01 00 00", 600},
        {"ack delay leaves other replies alone", 0, 800, "01 81 01 00 00", 0},
        {"delayed acknowledgement", 0, 800, "04 00 00", 800},
        {"both delays add up", 100, 800, "04 00 00", 900},
    };
    for (const Case& c : cases) {
        TerminalOptions options = TestOptions();
        options.faults.answerDelayMs = c.answerDelay;
        options.faults.ackDelayMs = c.ackDelay;
        SimTestLink link(options);
        link.send(Hex(c.request));
        // A delayed reply must be absent one millisecond early and present exactly at the delay.
        // With both delays set, the acknowledgement comes at 100 + 800 = 900 ms.
        if (c.expectedDelay > 0) {
            EXPECT_TRUE(link.collect().isEmpty()) << c.name;
            EXPECT_TRUE(link.advance(c.expectedDelay - 1).isEmpty()) << c.name;
            EXPECT_EQ(link.advance(1).size(), 1) << c.name;
        } else {
            EXPECT_EQ(link.collect().size(), 1) << c.name;
        }
    }
}

} // namespace
} // namespace orbel::sim::test
