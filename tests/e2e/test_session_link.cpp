/*
 * End-to-end tests that drive a TerminalSession against a ScriptedPeer or simulated terminals.
 * Each test calls tick() and searchTick() by hand, then checks the session's state, flags, message
 * boxes and signals. The fixture connects the peer and clears the first identity query, so each
 * test counts requests from zero. The tests cover link-loss timing, which poll each tick sends
 * while a transfer or telemetry runs, read time-outs, confirmed service commands and their
 * acknowledgements, balance expiry, identity parsing and port search. Replies and requests only
 * show up once a WaitFor condition holds, so most steps are followed by a WaitFor on their
 * expected effect.
 */
#include "common/NoticeSession.h"
#include "e2e/SessionTestKit.h"
#include "telemetry/Telemetry.h"
#include "link/PortSearch.h"
#include "link/ReplyDispatch.h"

#include "sim/Scheduler.h"
#include "sim/Simulator.h"
#include "sim/TerminalDevice.h"

#include <gtest/gtest.h>

namespace orbel::test {
namespace {

// The request the session sends on connecting and, with nothing else running, on each tick. The
// tests count its copies to count polls.
const QByteArray kIdentQuery = QByteArray::fromHex("0181010000");

// The members are built in declaration order: the session takes the prompts, and the log takes the
// session. Reordering them would pass references to objects not yet built.
class LinkTest : public ::testing::Test {
protected:
    // Opens the peer, waits for the identity query sent on connect, then drops it so that
    // pollsSeen counts only polls caused by later ticks. A failing ASSERT here returns from this
    // helper only, and the calling test keeps running.
    void connectPeer()
    {
        ASSERT_TRUE(session.connectToPort(peer.path()));
        ASSERT_TRUE(WaitFor([&] { return peer.requests.contains(kIdentQuery); }));
        peer.requests.clear();
    }

    // Counts the recorded requests equal to the identity query, so each poll is counted once.
    int pollsSeen() const { return int(peer.requests.count(kIdentQuery)); }

    // Records every message box the session shows. The tests read them through boxes and texts(),
    // and preset the answers to question boxes in answers.
    RecordingPrompts prompts{false};
    test::NoticeSession session{prompts};
    SessionLog log{session};
    ScriptedPeer peer;
};

// Nothing ever answers the polls, so this pins the link-loss limit: three silent ticks are
// tolerated, and the fourth ends the connection.
TEST_F(LinkTest, SilentTerminalIsDisconnectedOnTheFourthTick)
{
    connectPeer();
    for (int tick = 1; tick <= 3; ++tick) {
        session.tick();
        // The poll count must equal the tick number before the next tick. For example, after tick
        // 2 exactly two identity queries are recorded, which shows each tick polled once.
        ASSERT_TRUE(WaitFor([&] { return pollsSeen() == tick; }));
        EXPECT_EQ(session.connectionState(), ConnectionState::Connected) << "tick " << tick;
    }
    // The disconnect happens inside tick() itself, so the state is checked right away without
    // waiting.
    session.tick();
    EXPECT_EQ(session.connectionState(), ConnectionState::Disconnected);
    EXPECT_EQ(log.messages.last(), QStringLiteral("устройство отключено"));
    EXPECT_FALSE(session.flags().portOpen);
    EXPECT_FALSE(session.flags().linkReady);
    EXPECT_FALSE(session.mainTimerActive());
}

// Ten ticks is well past the four-tick limit. The link survives only because each byte resets the
// loss count.
TEST_F(LinkTest, AnyReceivedByteKeepsTheLink)
{
    connectPeer();
    for (int tick = 1; tick <= 10; ++tick) {
        session.tick();
        // A stray byte outside any packet still counts as life on the line.
        peer.writeRaw(QByteArray(1, '\x11'));
        // The tick just raised the loss count. Waiting for it to return to zero shows the stray
        // byte was read before the next tick.
        ASSERT_TRUE(WaitFor([&] { return session.linkLossCount() == 0; }));
    }
    EXPECT_EQ(session.connectionState(), ConnectionState::Connected);
}

TEST_F(LinkTest, NoPollAndNoDisconnectWhileATransferRuns)
{
    connectPeer();
    session.readConfig();
    // The transfer has to be under way before ticking, so the test waits for the request that
    // readConfig sends.
    ASSERT_TRUE(WaitFor([&] { return peer.requests.contains(QByteArray::fromHex("0201")); }));
    // Within the stall limit the link stays up without any poll.
    for (int tick = 1; tick <= 6; ++tick)
        session.tick();
    // This wait is expected to time out after 200 ms. That gives any poll time to arrive and shows
    // none was sent while the read runs.
    EXPECT_FALSE(WaitFor([&] { return pollsSeen() > 0; }, 200));
    EXPECT_EQ(session.connectionState(), ConnectionState::Connected);
    // Six ticks are still inside the stall limit, so no time-out box has appeared yet.
    EXPECT_TRUE(prompts.boxes.isEmpty());
    // The seventh tick ends the silent read with its time-out message.
    session.tick();
    // Once the read times out, its transfer ends and hands back both the link and the data-read
    // menu.
    EXPECT_TRUE(prompts.texts().contains(QStringLiteral("Ошибка при получении файла конфигурации!")));
    EXPECT_TRUE(session.flags().linkReady);
    EXPECT_FALSE(session.transfers().running(Transfer::ConfigRead));
    EXPECT_TRUE(session.dataReadMenuEnabled());
}

// While telemetry is open, polling switches from the identity query to the telemetry blocks, and
// block one is added on a fixed tick.
TEST_F(LinkTest, TelemetryWindowPollsBlockTwoAndEveryEleventhTickBlockOne)
{
    connectPeer();
    const QByteArray block1 = QByteArray::fromHex("0183010000");
    const QByteArray block2 = QByteArray::fromHex("0184010000");
    telemetry::Telemetry telemetry(session);
    // Opening asks for both at once, the module information first.
    telemetry.open();
    ASSERT_TRUE(WaitFor([&] { return peer.requests.size() == 2; }));
    // List equality also checks order: block one comes before block two.
    EXPECT_EQ(peer.requests, (QList<QByteArray>{block1, block2}));
    peer.requests.clear();
    for (int tick = 1; tick <= 12; ++tick) {
        SCOPED_TRACE(tick);
        session.tick();
        // Counting from tick 1, only the eleventh tick asks for both blocks. Tick 12 goes back to
        // block two alone.
        const bool both = tick == 11;
        ASSERT_TRUE(WaitFor([&] { return peer.requests.size() == (both ? 2 : 1); }));
        const QList<QByteArray> expected = both ? QList<QByteArray>{block1, block2} : QList<QByteArray>{block2};
        EXPECT_EQ(peer.requests, expected);
        peer.requests.clear();
        // An acknowledgement after each tick keeps the link alive through twelve ticks, past the
        // four-tick loss limit.
        peer.reply(AckReply(3, 3));
    }
    EXPECT_EQ(session.connectionState(), ConnectionState::Connected);
    // Closed, the poll is the identity query again.
    telemetry.close();
    // After close() the next tick sends the identity query again, not a telemetry block.
    session.tick();
    ASSERT_TRUE(WaitFor([&] { return !peer.requests.isEmpty(); }));
    EXPECT_EQ(peer.requests, QList<QByteArray>{kIdentQuery});
}

// The engine gives the poll back when it goes, open or not.
TEST_F(LinkTest, TelemetryGoneLeavesTheIdentityPoll)
{
    connectPeer();
    {
        // The window is still open when this scope ends and destroys it. The identity poll that
        // follows shows destruction alone hands polling back.
        telemetry::Telemetry telemetry(session);
        telemetry.open();
        ASSERT_TRUE(WaitFor([&] { return peer.requests.size() == 2; }));
    }
    peer.requests.clear();
    session.tick();
    ASSERT_TRUE(WaitFor([&] { return !peer.requests.isEmpty(); }));
    EXPECT_EQ(peer.requests, QList<QByteArray>{kIdentQuery});
}

// For each kind of file read, seven ticks with no chunk end the read with exactly one message, and
// both menus are re-enabled.
TEST_F(LinkTest, TimeOutMessagesOfEveryPendingRead)
{
    struct Case {
        const char* name;
        std::function<void(TerminalSession&)> start;
        const char* message;
    };
    const Case cases[] = {
        {"error log", [](TerminalSession& s) { s.readErrorLog(); }, "Ошибка при получении файла \"журнал ошибок\"!"},
        {"profiles", [](TerminalSession& s) { s.readAccelProfiles(); }, "Ошибка при получении файла профиля ускорения!"},
        {"raw", [](TerminalSession& s) { s.readRawMeasurements(); }, "Ошибка при получении файла сырых измерений!"},
        {"fuel limits", [](TerminalSession& s) { s.readFuelLimits(); }, "Ошибка при получении файла лимитов топлива!"},
        {"ephemerides", [](TerminalSession& s) { s.readEphemerides(); }, "Ошибка при получении файла эфемерид!"},
    };
    connectPeer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the boxes first means texts() below holds only this case's message.
        prompts.boxes.clear();
        c.start(session);
        // A running read disables both the data-read menu and the fuel-limits menu, whatever the
        // file.
        EXPECT_FALSE(session.dataReadMenuEnabled());
        EXPECT_FALSE(session.fuelLimitsMenuEnabled());
        for (int tick = 0; tick < 7; ++tick) {
            session.tick();
            peer.reply(AckReply(3, 3)); // keeps the link alive, is no chunk
            // The test waits for the peer to drain before the next tick, so every reply has been
            // delivered before the tick that follows it.
            ASSERT_TRUE(WaitFor([&] { return peer.drained(); }));
        }
        // Exactly one box is expected: the time-out message of the read that was started, and
        // nothing left from earlier cases.
        EXPECT_EQ(prompts.texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_TRUE(session.dataReadMenuEnabled());
        EXPECT_TRUE(session.fuelLimitsMenuEnabled());
        EXPECT_FALSE(session.stallWatched());
    }
}

// Declining a command still sends the request, only with a zero final byte. Compare the two
// FormatSdCard cases and the two ClearBasket1 cases.
TEST_F(LinkTest, ServiceCommandsSendTheirBitOnlyWhenConfirmed)
{
    struct Case {
        ServiceCommand command;
        bool yes;
        const char* payload;
    };
    const Case cases[] = {
        {ServiceCommand::FormatSdCard, true, "040040"},   {ServiceCommand::FormatSdCard, false, "040000"},
        {ServiceCommand::RestartTerminal, true, "040004"}, {ServiceCommand::FormatFlash, true, "040001"},
        {ServiceCommand::RestartGnss, true, "040002"},     {ServiceCommand::ClearEventLog, true, "040008"},
        {ServiceCommand::ClearBasket1, true, "040010"},    {ServiceCommand::ClearBasket1, false, "040000"},
    };
    connectPeer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload);
        peer.requests.clear();
        // Each command asks one question, so one queued answer covers it.
        prompts.answers = {c.yes};
        session.serviceCommand(c.command);
        ASSERT_TRUE(WaitFor([&] { return !peer.requests.isEmpty(); }));
        EXPECT_EQ(peer.requests.front().toHex(), QByteArray(c.payload));
        // The confirmation is a question box with the warning title.
        EXPECT_EQ(prompts.boxes.last().kind, QStringLiteral("question"));
        EXPECT_EQ(prompts.boxes.last().title, kWarningTitle);
    }
}

// One acknowledgement reports every pending clear command. Restart commands get no report and stay
// pending.
TEST_F(LinkTest, AcknowledgementsReportPendingCommandsInOrder)
{
    connectPeer();
    // One answer for each of the four confirmation questions.
    prompts.answers = {true, true, true, true};
    session.serviceCommand(ServiceCommand::ClearEventLog);
    session.serviceCommand(ServiceCommand::ClearBasket1);
    session.serviceCommand(ServiceCommand::RestartTerminal);
    session.serviceCommand(ServiceCommand::RestartGnss);
    // The four question boxes are removed, so only the reports remain to be checked.
    prompts.boxes.clear();
    QStringList reports;
    QList<int> acknowledged;
    QObject::connect(&session, &TerminalSession::serviceCommandReported, [&](int bit, bool ok, const QString& text) {
        reports << QStringLiteral("%1 %2 %3").arg(bit).arg(ok).arg(text);
    });
    QObject::connect(&session, &TerminalSession::serviceAcknowledged, [&](int result) { acknowledged << result; });
    peer.reply(AckReply(4, 0));
    ASSERT_TRUE(WaitFor([&] { return prompts.boxes.size() >= 2; }));
    // The basket clear (bit 16) is reported before the event-log clear (bit 8), even though it was
    // issued after it.
    EXPECT_EQ(prompts.texts(), (QStringList{QStringLiteral("Корзина сервера №1 очищена!"),
                                            QStringLiteral("Журнал событий очищен!")}));
    // The same reports for those who wait on a command (the command line),
    // each by its bit, then the acknowledgement itself.
    EXPECT_EQ(reports, (QStringList{QStringLiteral("16 1 Корзина сервера №1 очищена!"),
                                    QStringLiteral("8 1 Журнал событий очищен!")}));
    // The acknowledgement signal fires once, carrying the result from the reply.
    EXPECT_EQ(acknowledged, QList<int>{0});
    // Restarts are never reported and stay pending.
    EXPECT_TRUE(session.flags().rebootPending);
    EXPECT_TRUE(session.flags().gnssRestartPending);

    // A second acknowledgement has nothing left to report.
    prompts.boxes.clear();
    peer.reply(AckReply(4, 0));
    peer.reply(AckReply(9, 0));
    // The acknowledgement with first byte 9 is a marker. Once it is seen, the acknowledgement
    // before it has surely been handled, so an empty box list really means nothing was reported.
    ASSERT_TRUE(WaitFor([&] { return session.replies().ack[0] == 9; }));
    EXPECT_TRUE(prompts.boxes.isEmpty());
}

// An acknowledgement with result 4 reports a failed flash format. The SD-card format stays
// pending.
TEST_F(LinkTest, FailedFormatReportsTheFlashOnly)
{
    connectPeer();
    prompts.answers = {true, true};
    session.serviceCommand(ServiceCommand::FormatFlash);
    session.serviceCommand(ServiceCommand::FormatSdCard);
    prompts.boxes.clear();
    QList<bool> flashReports;
    QObject::connect(&session, &TerminalSession::serviceCommandReported, [&](int bit, bool ok, const QString&) {
        // This check runs inside the slot, so any report for a bit other than 0x01 fails the test.
        EXPECT_EQ(bit, 0x01);
        flashReports << ok;
    });
    peer.reply(AckReply(4, 4));
    ASSERT_TRUE(WaitFor([&] { return !prompts.boxes.isEmpty(); }));
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Ошибка форматирования")});
    EXPECT_EQ(flashReports, QList<bool>{false});
    EXPECT_TRUE(session.serviceCommandPending(ServiceCommand::FormatSdCard));
    // The failure report still clears the flash format's pending flag.
    EXPECT_FALSE(session.flags().formatFlashPending);
    EXPECT_TRUE(session.flags().formatSdPending);
}

TEST_F(LinkTest, BalanceAnswerIsShownOnlyWithinTwelveTicks)
{
    connectPeer();
    // The answer packet is a lead byte followed by NUL-terminated text. The box and the signal
    // show the text without the terminator.
    QByteArray answer = QByteArray(1, char(0x87)) + QByteArray("Balance 10,00");
    answer.append('\0');

    // Each tick is followed by an acknowledgement and a drain, so thirteen ticks in a row never
    // trip the four-tick link-loss limit.
    const auto tickAlive = [&] {
        session.tick();
        peer.reply(AckReply(3, 3));
        ASSERT_TRUE(WaitFor([&] { return peer.drained(); }));
    };
    QStringList received;
    int expired = 0;
    QObject::connect(&session, &TerminalSession::balanceReceived, [&](const QString& text) { received << text; });
    QObject::connect(&session, &TerminalSession::balanceExpired, [&] { ++expired; });
    session.requestBalance();
    EXPECT_TRUE(log.messages.contains(QStringLiteral("запрос лицевого счета")));
    for (int tick = 0; tick < 12; ++tick)
        tickAlive();
    // After twelve ticks the request is still pending, and an answer arriving now is still
    // accepted.
    EXPECT_TRUE(session.flags().balancePending);
    peer.reply(answer);
    ASSERT_TRUE(WaitFor([&] { return !prompts.boxes.isEmpty(); }));
    EXPECT_EQ(prompts.boxes.front().title, QStringLiteral("Баланс!"));
    EXPECT_EQ(prompts.boxes.front().text, QStringLiteral("Balance 10,00"));
    EXPECT_EQ(received, QStringList{QStringLiteral("Balance 10,00")});
    EXPECT_EQ(expired, 0);
    EXPECT_FALSE(session.flags().balancePending);
    // Showing the balance leaves the main timer running.
    EXPECT_TRUE(session.mainTimerActive());

    prompts.boxes.clear();
    session.requestBalance();
    for (int tick = 0; tick < 12; ++tick)
        tickAlive();
    EXPECT_EQ(expired, 0);
    // The thirteenth tick after the request expires it, exactly once.
    tickAlive();
    EXPECT_EQ(expired, 1);
    EXPECT_FALSE(session.flags().balancePending);
    peer.reply(answer);
    peer.reply(AckReply(9, 9));
    ASSERT_TRUE(WaitFor([&] { return session.replies().ack[0] == 9; }));
    // Reaching the marker acknowledgement with no box shown proves that the late answer was
    // dropped.
    EXPECT_TRUE(prompts.boxes.isEmpty());
    EXPECT_EQ(received.size(), 1);
}

// The type text must match exactly. A trailing space, as in "2612 ", already gives
// TerminalModel::Other.
TEST_F(LinkTest, IdentityDecidesTheModel)
{
    struct Case {
        const char* type;
        TerminalModel model;
    };
    const Case cases[] = {
        {"2611", TerminalModel::M2611},
        {"2612", TerminalModel::M2612},
        {"2614", TerminalModel::M2614},
        {"2612 ", TerminalModel::Other},
        {"9999", TerminalModel::Other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Each case reconnects, because the previous case ended with disconnectTerminal.
        connectPeer();
        EXPECT_EQ(session.imeiText(), QStringLiteral("---"));
        int detected = 0;
        // The connection is kept so it can be removed below. Otherwise the slot would outlive this
        // iteration's detected counter and fire into it during later cases.
        auto connection = QObject::connect(&session, &TerminalSession::modelDetected, [&] { ++detected; });
        peer.reply(IdentityReply(QString::fromLatin1(c.type), QStringLiteral("861234567890123")));
        ASSERT_TRUE(WaitFor([&] { return detected == 1; }));
        QObject::disconnect(connection);
        EXPECT_EQ(session.flags().model, c.model);
        EXPECT_FALSE(session.flags().firstIdentPending);
        session.disconnectTerminal();
        // Disconnecting resets the model to None, ready for the next case.
        EXPECT_EQ(session.flags().model, TerminalModel::None);
    }
}

TEST_F(LinkTest, ImeiTextIsThePlaceholderUntilTheFirstIdentity)
{
    EXPECT_EQ(session.imeiText(), QStringLiteral("---"));
    connectPeer();
    peer.reply(IdentityReply(QStringLiteral("2611"), QStringLiteral("861234567890123")));
    ASSERT_TRUE(WaitFor([&] { return session.imeiText() != QStringLiteral("---"); }));
    EXPECT_EQ(session.imeiText(), QStringLiteral("861234567890123"));
    session.disconnectTerminal();
    // Disconnecting brings the placeholder back.
    EXPECT_EQ(session.imeiText(), QStringLiteral("---"));
}

TEST_F(LinkTest, KeyIdentifierGoesToTheChosenEdit)
{
    connectPeer();
    std::vector<std::pair<int, QString>> keys;
    QObject::connect(&session, &TerminalSession::keyIdReceived,
                     [&](int target, const QString& hex) { keys.emplace_back(target, hex); });
    // The number passed to requestKeyId comes back as the target of keyIdReceived.
    session.requestKeyId(6);
    ASSERT_TRUE(WaitFor([&] { return peer.requests.contains(QByteArray::fromHex("0186010000")); }));
    // The eight bytes after the lead byte are reversed into upper-case hex: 01 02 … 08 becomes
    // 0807060504030201.
    peer.reply(QByteArray::fromHex("860102030405060708"));
    // With the target used up, a second identifier goes nowhere.
    peer.reply(QByteArray::fromHex("86aabbccddeeff0011"));
    peer.reply(AckReply(9, 9));
    ASSERT_TRUE(WaitFor([&] { return session.replies().ack[0] == 9; }));
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].first, 6);
    EXPECT_EQ(keys[0].second, QStringLiteral("0807060504030201"));

    // The command line asks for the text alone, with the same request.
    peer.requests.clear();
    // The text-only target sends the same request as a target edit does.
    session.requestKeyId(kKeyIdTextOnly);
    ASSERT_TRUE(WaitFor([&] { return peer.requests.contains(QByteArray::fromHex("0186010000")); }));
    peer.reply(QByteArray::fromHex("86aabbccddeeff0011"));
    ASSERT_TRUE(WaitFor([&] { return keys.size() == 2; }));
    EXPECT_EQ(keys[1].first, kKeyIdTextOnly);
    // The same reversal applies: aa bb … 11 becomes 1100FFEEDDCCBBAA.
    EXPECT_EQ(keys[1].second, QStringLiteral("1100FFEEDDCCBBAA"));
}

// --- port search ------------------------------------------------------------

sim::TerminalOptions Unpaced(const QString& imei)
{
    sim::TerminalOptions options;
    options.baud = 0;
    options.imei = imei;
    // A zero low byte ends the four-character type text inside its field.
    options.identifier = 0x00ABCD00;
    return options;
}

// Each searchTick probes the next candidate port. The tick after the last one ends the pass and
// emits the list of found terminals.
TEST_F(LinkTest, SearchListsAnsweringTerminalsInProbeOrder)
{
    sim::Scheduler clock;
    sim::Simulator first(Unpaced(QStringLiteral("111111111111111")), clock);
    sim::Simulator second(Unpaced(QString()), clock);
    session.setPortCandidates([&] { return QStringList{first.slavePath(), second.slavePath()}; });
    QStringList finished;
    QObject::connect(&session, &TerminalSession::searchFinished, [&](const QStringList& found) { finished = found; });

    session.startPortSearch();
    EXPECT_EQ(session.connectionState(), ConnectionState::Searching);
    // The first tick probes the first candidate. The found list grows only once that terminal
    // answers.
    session.searchTick();
    ASSERT_TRUE(WaitFor([&] { return session.foundDevices().size() == 1; }));
    session.searchTick();
    ASSERT_TRUE(WaitFor([&] { return session.foundDevices().size() == 2; }));
    EXPECT_TRUE(finished.isEmpty());
    // With no candidates left, this tick finishes the search, and finished is filled
    // synchronously.
    session.searchTick();
    // An empty IMEI lists the terminal by its device type.
    EXPECT_EQ(finished, (QStringList{QStringLiteral("111111111111111=") + first.slavePath(),
                                     QStringLiteral("2611=") + second.slavePath()}));
    // The IMEI as sent, also when empty (the command line prints it apart from the name).
    ASSERT_EQ(session.foundTerminals().size(), 2u);
    EXPECT_EQ(session.foundTerminals()[0].imei, QStringLiteral("111111111111111"));
    EXPECT_EQ(session.foundTerminals()[1].imei, QString());
    EXPECT_EQ(session.foundTerminals()[1].type, QStringLiteral("2611"));
    // The search closes each port it probed, so none is open afterwards.
    EXPECT_FALSE(session.flags().portOpen);

    // Index 0 is the first terminal found, which is the first one probed.
    ASSERT_TRUE(session.connectFound(0));
    EXPECT_EQ(session.portName(), first.slavePath());
    EXPECT_EQ(session.connectionState(), ConnectionState::Connected);
    EXPECT_TRUE(log.messages.contains(QStringLiteral("устройство подключено")));
    ASSERT_TRUE(WaitFor([&] { return session.flags().model == TerminalModel::M2611; }));
}

// The late terminal answers 600 ms after its probe. The next searchTick moves on after only 500
// ms, so its answer is missed in this pass.
TEST_F(LinkTest, LateAnswerIsNotFoundInThatPass)
{
    // Only the late terminal runs on a manual clock, so its delay passes only when the test
    // advances that clock.
    sim::Scheduler lateClock(sim::Scheduler::Clock::Manual);
    sim::Scheduler clock;
    sim::TerminalOptions lateOptions = Unpaced(QStringLiteral("222222222222222"));
    lateOptions.faults.answerDelayMs = 600;
    sim::Simulator late(lateOptions, lateClock);
    sim::Simulator prompt(Unpaced(QStringLiteral("333333333333333")), clock);
    session.setPortCandidates([&] { return QStringList{late.slavePath(), prompt.slavePath()}; });
    QStringList finished;
    QObject::connect(&session, &TerminalSession::searchFinished, [&](const QStringList& found) { finished = found; });

    bool asked = false;
    QObject::connect(&late.device(), &sim::TerminalDevice::requestReceived, [&] { asked = true; });
    session.startPortSearch();
    session.searchTick();
    // Making sure the probe reached the late terminal before time advances ties the delay to that
    // probe.
    ASSERT_TRUE(WaitFor([&] { return asked; }));
    lateClock.advanceMs(500);
    // This tick probes the second terminal while the late one is still silent.
    session.searchTick();
    lateClock.advanceMs(100);
    // The remaining 100 ms lets the late answer out, but only the second terminal is counted as
    // found.
    ASSERT_TRUE(WaitFor([&] { return session.foundDevices().size() == 1; }));
    session.searchTick();
    EXPECT_EQ(finished, QStringList{QStringLiteral("333333333333333=") + prompt.slavePath()});
}

TEST_F(LinkTest, SearchWithoutPortsKeepsSearching)
{
    int enumerations = 0;
    // The counter shows how often the search lists the ports.
    session.setPortCandidates([&] {
        ++enumerations;
        return QStringList{};
    });
    bool finished = false;
    int emptyPasses = 0;
    QObject::connect(&session, &TerminalSession::searchFinished, [&] { finished = true; });
    QObject::connect(&session, &TerminalSession::searchPassEmpty, [&] { ++emptyPasses; });
    session.startPortSearch();
    for (int i = 0; i < 5; ++i)
        session.searchTick();
    EXPECT_FALSE(finished);
    // The candidates are listed once by startPortSearch and once on each of the five ticks, which
    // makes six.
    EXPECT_EQ(enumerations, 6);
    // Each tick that finds no ports reports an empty pass rather than finishing the search.
    EXPECT_EQ(emptyPasses, 5);
    EXPECT_EQ(session.connectionState(), ConnectionState::Searching);
    session.cancelPortSearch();
    EXPECT_EQ(session.connectionState(), ConnectionState::Disconnected);
}

TEST_F(LinkTest, PortThatFailsToOpenTakesTheCancelPath)
{
    // It starts as true, so the check below can pass only if searchClosed was emitted with false.
    bool closedConnected = true;
    QObject::connect(&session, &TerminalSession::searchClosed, [&](bool connected) { closedConnected = connected; });
    session.startPortSearch();
    // A port that cannot be opened ends the search as a cancel: a warning box,
    // searchClosed(false), Disconnected, and no main timer.
    EXPECT_FALSE(session.connectToPort(QStringLiteral("/dev/orbelconf-no-such-port")));
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Не удается подключиться к устройству!")});
    EXPECT_EQ(prompts.boxes.front().title, kWarningTitle);
    EXPECT_FALSE(closedConnected);
    EXPECT_EQ(session.connectionState(), ConnectionState::Disconnected);
    EXPECT_FALSE(session.mainTimerActive());
}

} // namespace
} // namespace orbel::test
