/*
 * End-to-end tests of the telemetry window against a simulated terminal that runs on a manual
 * clock. The window title and the item texts follow the simulated vehicle state as time advances.
 * A second test uses a ScriptedPeer that goes silent after one reply. In that test, the session's
 * link-loss watch ends the connection and closes the window through closedByLink, while the last
 * values stay on show.
 */
#include "e2e/SessionTestKit.h"

#include "telemetry/Telemetry.h"
#include "sim/Scheduler.h"
#include "sim/Simulator.h"
#include "sim/StatusReplies.h"
#include "sim/VehicleMotion.h"

#include <gtest/gtest.h>

namespace orbel::test {
namespace {

using telemetry::Telemetry;
using I = telemetry::TelemetryItem;

// The simulated terminal's start time, in Unix seconds. The window title shows it, and the title
// advances with the clock.
constexpr std::int64_t kStart = 1765584000; // 13.12.2025 00:00:00 UTC

class TelemetryTest : public ::testing::Test {
protected:
    TelemetryTest()
    {
        options.baud = 0;
        options.startTime = kStart;
        options.model = QStringLiteral("2614");
    }

    void connect()
    {
        // The simulator is created here, after the constructor has filled in options, and uses the
        // manual clock. The counters are connected before connecting to the port, so no reply is
        // missed.
        simulator = std::make_unique<sim::Simulator>(options, clock);
        QObject::connect(&telemetry, &Telemetry::liveStateReceived, [this] { ++liveStates; });
        QObject::connect(&telemetry, &Telemetry::moduleInfoReceived, [this] { ++moduleInfos; });
        ASSERT_TRUE(session.connectToPort(simulator->slavePath()));
        // The window is opened only after the model has been identified as 2614.
        ASSERT_TRUE(WaitFor([&] { return session.flags().model == TerminalModel::M2614; }));
    }

    QString text(I item) const { return telemetry.view()[item].text; }

    sim::TerminalOptions options;
    sim::Scheduler clock{sim::Scheduler::Clock::Manual};
    std::unique_ptr<sim::Simulator> simulator;
    RecordingPrompts prompts{false};
    TerminalSession session{prompts, false};
    Telemetry telemetry{session};
    int liveStates = 0;
    int moduleInfos = 0;
};

TEST_F(TelemetryTest, OpeningShowsTheSimulatedTerminalsState)
{
    connect();
    telemetry.open();
    ASSERT_TRUE(WaitFor([&] { return liveStates == 1 && moduleInfos == 1; }));
    // The expected supply text is derived from the same motion model the simulator uses at time
    // zero.
    const sim::VehicleState vehicle = sim::VehicleMotion::at(0);
    EXPECT_EQ(telemetry.view().title, QStringLiteral("Телеметрия  13.12.2025 00:00:00"));
    EXPECT_EQ(text(I::Supply), QString::asprintf("%.1f В", vehicle.supplyMv * 0.001));
    EXPECT_EQ(text(I::Latitude), QStringLiteral("55° 45.0720N"));
    EXPECT_EQ(text(I::ModemImei), options.imei);
    EXPECT_EQ(text(I::GnssVersion), QStringLiteral("01.23.45 от 12.11.2026"));
    EXPECT_EQ(text(I::FixStatus), QStringLiteral("RTK FIX"));
    EXPECT_EQ(text(I::Motion), QStringLiteral("стоп"));

    // A minute on, the vehicle cruises; the window shows it on the next tick.
    clock.advance(60'000'000);
    session.tick();
    // After the tick, only the live-state count is awaited. That reply carries the new speed,
    // motion and time.
    ASSERT_TRUE(WaitFor([&] { return liveStates == 2; }));
    EXPECT_EQ(text(I::Speed), QStringLiteral("60.0 км/ч"));
    EXPECT_EQ(text(I::Motion), QStringLiteral("движение"));
    EXPECT_EQ(telemetry.view().title, QStringLiteral("Телеметрия  13.12.2025 00:01:00"));
}

// A terminal that falls silent: the window keeps its last values, and the link
// watch, not the window, ends the connection and closes it.
TEST(TelemetryLinkTest, LastValuesStayUntilTheLinkDropCloses)
{
    RecordingPrompts prompts{false};
    TerminalSession session(prompts, false);
    Telemetry telemetry(session);
    ScriptedPeer peer;
    int closed = 0;
    QObject::connect(&telemetry, &Telemetry::closedByLink, [&] { ++closed; });
    ASSERT_TRUE(session.connectToPort(peer.path()));
    // The window is opened on the plain peer. The test waits for the block-two request and answers
    // it with one live-state reply.
    telemetry.open();
    ASSERT_TRUE(WaitFor([&] { return peer.requests.contains(QByteArray::fromHex("0184010000")); }));
    sim::VehicleState vehicle = sim::VehicleMotion::at(100);
    // The live state is taken from the motion model at 100, where the vehicle is moving, so the
    // speed text can be checked.
    peer.reply(sim::LiveStateReply(vehicle, kStart, false));
    ASSERT_TRUE(WaitFor([&] { return telemetry.view()[I::Speed].text == QStringLiteral("60.0 км/ч"); }));
    const QString latitude = telemetry.view()[I::Latitude].text;
    for (int tick = 1; tick <= 3; ++tick)
        session.tick();
    // Three silent ticks leave the window open with its values unchanged.
    EXPECT_TRUE(telemetry.isOpen());
    EXPECT_EQ(telemetry.view()[I::Latitude].text, latitude);
    // The fourth silent tick drops the link. The window closes once through closedByLink and keeps
    // the last latitude.
    session.tick();
    EXPECT_EQ(session.connectionState(), ConnectionState::Disconnected);
    EXPECT_FALSE(telemetry.isOpen());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(telemetry.view()[I::Latitude].text, latitude);
}

} // namespace
} // namespace orbel::test
