/*
 * Tests PacedWriter and Scheduler against a manual clock. A nonblocking pipe stands for the line:
 * the writer moves queued chunks into the pipe's write end only as far as clock advances allow at
 * the set bit rate, and drain() reads out and counts whatever arrived. The cases cover rate
 * limits, unpaced writes, no saved-up credit after idle time, dropping queued chunks by tag, the
 * byte limit, and the Scheduler's event order.
 */
#include "sim/PacedWriter.h"
#include "sim/Scheduler.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace orbel::sim {
namespace {

// A pipe stands in for the line; the manual clock decides what may leave.
class PacingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The read end is nonblocking so drain() stops once the pipe is empty instead of hanging.
        // The 1 MiB pipe size leaves room for the 100000-byte sends below.
        ASSERT_EQ(::pipe2(m_pipe, O_NONBLOCK), 0);
        ::fcntl(m_pipe[0], F_SETPIPE_SZ, 1 << 20);
    }
    void TearDown() override
    {
        ::close(m_pipe[0]);
        ::close(m_pipe[1]);
    }
    qint64 drain()
    {
        char buffer[65536];
        qint64 total = 0;
        ssize_t n = 0;
        // The loop ends on 0 or on -1, which a nonblocking read returns once no data is left.
        while ((n = ::read(m_pipe[0], buffer, sizeof buffer)) > 0)
            total += n;
        return total;
    }

    int m_pipe[2] = {-1, -1};
    Scheduler m_clock{Scheduler::Clock::Manual};
};

TEST_F(PacingTest, BytesLeaveNoFasterThanTheLineRate)
{
    struct Case {
        int baud;
        qint64 afterMs;
        qint64 expected; // ten bits per byte
    };
    // Expected bytes are baud / 10 per second times the elapsed time. For example, 9600 baud over
    // 100 ms gives 96 bytes, and 921600 baud over 10 ms gives 921.6, rounded down to 921.
    const Case cases[] = {{9600, 100, 96}, {9600, 1000, 960}, {115200, 500, 5760}, {921600, 10, 921}};
    for (const Case& c : cases) {
        // Each case uses its own clock, so every writer starts counting from time zero.
        Scheduler clock(Scheduler::Clock::Manual);
        PacedWriter writer(m_pipe[1], clock);
        writer.setBitRate(c.baud);
        writer.send(QByteArray(100000, 'x'), 0);
        clock.advanceMs(c.afterMs);
        const qint64 written = drain();
        EXPECT_LE(written, c.expected) << c.baud << " baud";
        // Allows up to 5% less than the exact line rate, but never more.
        EXPECT_GE(written, c.expected * 95 / 100) << c.baud << " baud";
        // Discards the rest of the 100000 bytes that is still queued.
        writer.clear();
    }
}

TEST_F(PacingTest, UnpacedWritesAtOnce)
{
    PacedWriter writer(m_pipe[1], m_clock);
    writer.setBitRate(0);
    writer.send(QByteArray(5000, 'x'), 0);
    EXPECT_EQ(drain(), 5000);
}

TEST_F(PacingTest, IdleLineStartsAfresh)
{
    PacedWriter writer(m_pipe[1], m_clock);
    writer.setBitRate(9600);
    writer.send(QByteArray(10, 'x'), 0);
    m_clock.advanceMs(5000);
    // 10 bytes need only about 10 ms at 9600 baud, so all of them are out long before the 5000 ms
    // pass.
    EXPECT_EQ(drain(), 10);
    // No credit saved up from the idle seconds: the next burst is paced again.
    writer.send(QByteArray(1000, 'y'), 0);
    m_clock.advanceMs(100);
    // At 960 bytes per second, 100 ms allow at most 96 of the 1000 bytes.
    EXPECT_LE(drain(), 96);
}

TEST_F(PacingTest, DroppingATagKeepsTheChunkOnTheLine)
{
    PacedWriter writer(m_pipe[1], m_clock);
    writer.setBitRate(9600);
    writer.send(QByteArray(100, 'a'), 1);
    writer.send(QByteArray(100, 'b'), 1);
    writer.send(QByteArray(100, 'c'), 2);
    m_clock.advanceMs(50); // 48 bytes of the first chunk are out
    writer.dropQueued(1);
    m_clock.advanceMs(10000);
    const qint64 total = drain();
    // The 100 'a' bytes and the 100 'c' bytes make 200.
    EXPECT_EQ(total, 200) << "the started chunk finishes, the second is dropped, the other tag stays";
    EXPECT_EQ(writer.queuedBytes(), 0);
}

TEST_F(PacingTest, ByteLimitSilencesTheLine)
{
    PacedWriter writer(m_pipe[1], m_clock);
    writer.setByteLimit(250);
    writer.send(QByteArray(200, 'a'), 0);
    writer.send(QByteArray(200, 'b'), 0);
    writer.send(QByteArray(200, 'c'), 0);
    // The first 200-byte chunk and 50 bytes of the second reach the 250-byte limit; everything
    // after that is discarded rather than kept queued.
    EXPECT_EQ(drain(), 250);
    EXPECT_EQ(writer.queuedBytes(), 0);
}

TEST(SchedulerTest, ManualClockRunsEventsInTimeOrder)
{
    Scheduler clock(Scheduler::Clock::Manual);
    QList<int> order;
    QList<qint64> times;
    clock.callAfter(3000, [&] { order << 3; times << clock.nowUs(); });
    clock.callAfter(1000, [&] {
        order << 1;
        times << clock.nowUs();
        // An event scheduled from inside a callback at 1000 falls due at 1500 and still runs
        // within the same advance call.
        clock.callAfter(500, [&] { order << 2; times << clock.nowUs(); });
    });
    const Scheduler::Id cancelled = clock.callAfter(2000, [&] { order << 99; });
    clock.cancel(cancelled);
    // Events at or before 2999 run, including the one added during the advance, and the event at
    // 3000 waits for the next step. Delays, steps and nowUs all use the same unit.
    clock.advance(2999);
    EXPECT_EQ(order, (QList<int>{1, 2}));
    clock.advance(1);
    EXPECT_EQ(order, (QList<int>{1, 2, 3}));
    EXPECT_EQ(times, (QList<qint64>{1000, 1500, 3000}));
    EXPECT_EQ(clock.nowUs(), 3000);
}

} // namespace
} // namespace orbel::sim
