#include "common/LinkTraffic.h"
#include "e2e/SessionTestKit.h"

#include "link/RestartFollower.h"
#include "sim/Scheduler.h"
#include "sim/Simulator.h"
#include "sim/TerminalDevice.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace orbel::test {
namespace {

// Silence awaited, then the reopening attempts.
constexpr int kRestartLimit = RestartFollower::kSilentTicks + RestartFollower::kReconnectTicks + 1;

// A stored configuration or "Перезапуск устройства" restarts the terminal,
// which then stays silent for longer than the link-loss limit of 4 ticks. The
// session waits for it to answer again instead of ending the connection, and
// the next command works; a terminal that never comes back ends the connection
// at the restart limit; one that never restarts counts as back after its answers.
TEST(SessionRestart, AWriteOrARestartWaitsForTheTerminalToAnswerAgain)
{
    struct Case {
        const char* name;
        int silenceMs;
        bool back;
    };
    const Case cases[] = {{"back after 8 s", 8000, true}, {"never back", 3'600'000, false}, {"no restart", 0, true}};
    for (const bool byWrite : {true, false})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (byWrite ? " after a write" : " after the restart command"));
            sim::Scheduler clock(sim::Scheduler::Clock::Manual);
            sim::TerminalOptions options;
            options.baud = 0;
            options.restartSilenceMs = c.silenceMs;
            sim::Simulator simulator(options, clock);
            RecordingPrompts prompts{false};
            TerminalSession session(prompts, false);
            SessionLog log(session);
            LinkTraffic traffic(session);
            traffic.watch(simulator);
            ASSERT_TRUE(session.connectToPort(simulator.slavePath()));
            ASSERT_TRUE(WaitFor([&] { return !session.flags().firstIdentPending; }));

            bool restarted = false;
            bool disconnected = false;
            std::optional<bool> written;
            QObject::connect(&session, &TerminalSession::restartAfterWriteFinished,
                             [&](bool back) { restarted = back; });
            QObject::connect(&session, &TerminalSession::disconnected, [&] { disconnected = true; });
            QObject::connect(&session, &TerminalSession::configWriteFinished, [&](bool ok) { written = ok; });
            const QByteArray image = byWrite ? ValidConfigImage(5) : simulator.device().configImage();
            if (byWrite) {
                session.writeConfig(image);
                ASSERT_TRUE(WaitFor([&] { return written.has_value(); }));
                ASSERT_TRUE(*written);
            } else {
                prompts.answers = {true};
                session.serviceCommand(ServiceCommand::RestartTerminal);
            }
            EXPECT_TRUE(session.followingWriteRestart());

            int ticks = 0;
            while (!restarted && !disconnected && ticks < kRestartLimit + 5) {
                clock.advanceMs(1000);
                ASSERT_TRUE(traffic.step());
                ++ticks;
            }
            if (c.back) {
                EXPECT_TRUE(restarted);
                EXPECT_FALSE(disconnected);
                EXPECT_GE(ticks, c.silenceMs / 1000);
                EXPECT_EQ(log.messages.last(), QStringLiteral("устройство подключено"));
                EXPECT_FALSE(session.followingWriteRestart());
                EXPECT_TRUE(session.flags().linkReady);
                // The command right after the write.
                QByteArray read;
                QObject::connect(&session, &TerminalSession::configImageReceived,
                                 [&](const QByteArray& i) { read = i; });
                session.readConfig();
                ASSERT_TRUE(WaitFor([&] { return !read.isEmpty(); }));
                EXPECT_EQ(read, image);
            } else {
                EXPECT_FALSE(restarted);
                EXPECT_TRUE(disconnected);
                EXPECT_GE(ticks, RestartFollower::kReconnectTicks);
                EXPECT_LE(ticks, kRestartLimit);
                EXPECT_TRUE(log.messages.contains(QStringLiteral("устройство не ответило после перезагрузки")));
            }
        }
}

} // namespace
} // namespace orbel::test
