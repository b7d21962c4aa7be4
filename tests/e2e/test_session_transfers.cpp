#include "common/NoticeSession.h"
#include "e2e/SessionTestKit.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orbel::test {
namespace {

// What a transfer holds while it runs, and that its end or a disconnection
// gives it all back in one step.
class SessionTransfersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        session.setTempFolder(temp.path());
        session.setWorkingDirectory(temp.path());
        ASSERT_TRUE(session.connectToPort(peer.path()));
    }

    void expectFree()
    {
        EXPECT_TRUE(session.transfers().idle());
        EXPECT_FALSE(session.stallWatched());
        EXPECT_TRUE(session.dataReadMenuEnabled());
        EXPECT_TRUE(session.fuelLimitsMenuEnabled());
    }

    QTemporaryDir temp;
    ScriptedPrompts prompts;
    test::NoticeSession session{prompts};
    SessionLog log{session};
    ScriptedPeer peer;
};

TEST_F(SessionTransfersTest, TheLastChunkFreesTheLinkAndMenus)
{
    session.readEphemerides();
    EXPECT_TRUE(session.transfers().running(Transfer::Ephemerides));
    EXPECT_TRUE(session.stallWatched());
    EXPECT_FALSE(session.flags().linkReady);
    EXPECT_FALSE(session.dataReadMenuEnabled());
    EXPECT_FALSE(session.fuelLimitsMenuEnabled());

    // One transfer at a time: a second read is not even asked for.
    session.readAccelProfiles();
    EXPECT_FALSE(session.transfers().running(Transfer::AccelProfiles));
    ASSERT_TRUE(WaitFor([&] { return peer.requests.contains(QByteArray::fromHex("0206")); }));

    peer.reply(FileChunkReply(0x06, QByteArray("\x10\x20\x30\x40 first", 10)));
    peer.reply(FileChunkReply(0x86, "last"));
    ASSERT_TRUE(WaitFor([&] { return !session.transfers().running(Transfer::Ephemerides); }));
    expectFree();
    EXPECT_TRUE(session.flags().linkReady);
    EXPECT_FALSE(peer.requests.contains(QByteArray::fromHex("0203")));
}

TEST_F(SessionTransfersTest, DisconnectingEndsEveryTransfer)
{
    std::vector<bool> readFinished;
    QObject::connect(&session, &TerminalSession::configReadFinished, [&](bool ok) { readFinished.push_back(ok); });
    session.readRawMeasurements();
    // The read after connecting may run beside it.
    session.delayedConfigRead();
    EXPECT_TRUE(session.transfers().running(Transfer::RawMeasurements));
    EXPECT_TRUE(session.transfers().running(Transfer::ConfigRead));

    session.disconnectTerminal();
    expectFree();
    EXPECT_EQ(readFinished, std::vector<bool>{false});
    EXPECT_FALSE(session.flags().linkReady);
}

} // namespace
} // namespace orbel::test
