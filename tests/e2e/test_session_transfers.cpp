/*
 * End-to-end tests of the session's one-transfer-at-a-time rule against a ScriptedPeer. A running
 * transfer holds the link and the stall watch and disables both data menus. Its end, or a
 * disconnect, returns all of them at once, which expectFree checks. Starting any transfer while
 * another runs is refused with a busy notice and sends nothing to the terminal. The tests end
 * transfers by sending file chunks, by calling endTransfer, or by calling disconnectTerminal.
 */
#include "common/NoticeSession.h"
#include "e2e/SessionTestKit.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace orbel::test {
namespace {

// What a transfer holds while it runs, and that its end or a disconnection
// gives it all back in one step.
class SessionTransfersTest : public ::testing::Test {
protected:
    // Both the temp folder and the working directory point into a fresh temporary directory, so
    // transfers write nowhere else. SetUp also connects the peer.
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        session.setTempFolder(temp.path());
        session.setWorkingDirectory(temp.path());
        ASSERT_TRUE(session.connectToPort(peer.path()));
    }

    // This is everything a transfer gives back when it ends: no transfer running, no stall watch,
    // and both menus enabled.
    void expectFree()
    {
        EXPECT_TRUE(session.transfers().idle());
        EXPECT_FALSE(session.stallWatched());
        EXPECT_TRUE(session.dataReadMenuEnabled());
        EXPECT_TRUE(session.fuelLimitsMenuEnabled());
    }

    QTemporaryDir temp;
    RecordingPrompts prompts{false};
    test::NoticeSession session{prompts};
    SessionLog log{session};
    ScriptedPeer peer;
};

TEST_F(SessionTransfersTest, TheLastChunkFreesTheLinkAndMenus)
{
    session.readEphemerides();
    EXPECT_TRUE(session.transfers().running(Transfer::Ephemerides));
    EXPECT_TRUE(session.stallWatched());
    // A running transfer holds the link, so linkReady is false until it ends.
    EXPECT_FALSE(session.flags().linkReady);
    EXPECT_FALSE(session.dataReadMenuEnabled());
    EXPECT_FALSE(session.fuelLimitsMenuEnabled());

    // One transfer at a time: a second read is not even asked for.
    session.readAccelProfiles();
    // The refused read never becomes a running transfer.
    EXPECT_FALSE(session.transfers().running(Transfer::AccelProfiles));
    ASSERT_TRUE(WaitFor([&] { return peer.requests.contains(QByteArray::fromHex("0206")); }));

    peer.reply(FileChunkReply(0x06, QByteArray("\x10\x20\x30\x40 first", 10)));
    // The transfer ends after this second chunk, with no further request from the session.
    peer.reply(FileChunkReply(0x86, "last"));
    ASSERT_TRUE(WaitFor([&] { return !session.transfers().running(Transfer::Ephemerides); }));
    expectFree();
    EXPECT_TRUE(session.flags().linkReady);
    // The refused read's request was never sent.
    EXPECT_FALSE(peer.requests.contains(QByteArray::fromHex("0203")));
}

TEST_F(SessionTransfersTest, DisconnectingEndsEveryTransfer)
{
    std::vector<bool> readFinished;
    QObject::connect(&session, &TerminalSession::configReadFinished, [&](bool ok) { readFinished.push_back(ok); });
    session.readConfig();
    // The read after connecting waits for the link instead of joining in.
    session.delayedConfigRead();
    EXPECT_TRUE(session.transfers().running(Transfer::ConfigRead));

    session.disconnectTerminal();
    expectFree();
    // Disconnecting finishes the running read exactly once, as a failure.
    EXPECT_EQ(readFinished, std::vector<bool>{false});
    EXPECT_FALSE(session.flags().linkReady);
}

// Every transfer started while another runs is refused with the busy notice;
// the running one keeps the link (and the terminal still gets only its request).
TEST_F(SessionTransfersTest, OneTransferAtATime)
{
    struct Start {
        const char* name;
        Transfer transfer;
        std::function<bool(TerminalSession&)> start;
    };
    // These transfers are started directly through beginTransfer with the link held, rather than
    // through a read call.
    const auto owned = [](Transfer t) {
        return [t](TerminalSession& s) { return s.beginTransfer(t, TransferHold::Link); };
    };
    const std::vector<Start> starts = {
        {"config read", Transfer::ConfigRead, [](TerminalSession& s) { return s.readConfig(); }},
        {"config write", Transfer::ConfigWrite,
         [](TerminalSession& s) { return s.writeConfig(QByteArray(4096, '\0')); }},
        {"error log", Transfer::ErrorLog, [](TerminalSession& s) { return s.readErrorLog(); }},
        {"ephemerides", Transfer::Ephemerides, [](TerminalSession& s) { return s.readEphemerides(); }},
        {"fuel limits", Transfer::FuelLimits, [](TerminalSession& s) { return s.readFuelLimits(); }},
        {"profiles", Transfer::AccelProfiles, [](TerminalSession& s) { return s.readAccelProfiles(); }},
        {"raw", Transfer::RawMeasurements, [](TerminalSession& s) { return s.readRawMeasurements(); }},
        {"event log", Transfer::EventLog, owned(Transfer::EventLog)},
        {"images", Transfer::Images, owned(Transfer::Images)},
        {"firmware", Transfer::Firmware, owned(Transfer::Firmware)},
    };
    const QString busy = QStringLiteral("Дождитесь окончания обмена с устройством и повторите");
    // Every transfer takes a turn running. Every start is then tried against it, including its
    // own, and each must be refused.
    for (const Start& running : starts) {
        ASSERT_TRUE(running.start(session)) << running.name;
        for (const Start& second : starts) {
            SCOPED_TRACE(std::string(running.name) + " then " + second.name);
            prompts.boxes.clear();
            EXPECT_FALSE(second.start(session));
            EXPECT_EQ(prompts.texts(), QStringList{busy});
            for (const Start& other : starts)
                EXPECT_EQ(session.transfers().running(other.transfer), &other == &running) << other.name;
        }
        // Ending the transfer as failed must free everything before the next one is started.
        session.endTransfer(running.transfer, false);
        expectFree();
    }

    // A read refused during the ephemerides never reaches the terminal, and
    // the ephemerides arrive whole.
    ASSERT_TRUE(WaitFor([&] { return peer.requests.contains(QByteArray::fromHex("0202")); }))
        << "the table's last request";
    // Clearing the requests here means the checks below see only what this second part sends.
    peer.requests.clear();
    ASSERT_TRUE(session.readEphemerides());
    EXPECT_FALSE(session.readConfig());
    EXPECT_FALSE(session.readErrorLog());
    ASSERT_TRUE(WaitFor([&] { return peer.requests.contains(QByteArray::fromHex("0206")); }));
    peer.reply(FileChunkReply(0x06, QByteArray("\x10\x20\x30\x40 first", 10)));
    peer.reply(FileChunkReply(0x86, "last"));
    ASSERT_TRUE(WaitFor([&] { return !session.transfers().running(Transfer::Ephemerides); }));
    // The reads refused during the ephemerides never sent their requests.
    EXPECT_FALSE(peer.requests.contains(QByteArray::fromHex("0201")));
    EXPECT_FALSE(peer.requests.contains(QByteArray::fromHex("0205")));
}

} // namespace
} // namespace orbel::test
