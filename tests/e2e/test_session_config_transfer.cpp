/*
 * End-to-end tests of reading and writing the terminal's 4096-byte configuration image through a
 * NoticeSession. ScriptedConfigTest connects the session to a ScriptedPeer that sends only what
 * the test queues with reply(), so chunk sizes, corrupted bytes and stray replies are chosen by
 * hand. An ack reply with a chosen first value then acts as a marker that everything queued before
 * it has been read. SimConfigTest runs reads and writes against the simulated terminal and
 * collects every request, so write chunks (those starting with 0x03) can be counted. The last test
 * builds its own session and peer per case and destroys the peer mid-transfer, expecting the
 * transfer to fail at once.
 */
#include "common/NoticeSession.h"
#include "e2e/SessionTestKit.h"

#include "config/io/ConfigImage.h"
#include "history/ConfigHistoryKeeper.h"
#include "sim/Scheduler.h"
#include "sim/Simulator.h"
#include "sim/TerminalDevice.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace orbel::test {
namespace {

// SetUp waits for this identity query, so the connection is known to have reached the peer.
const QByteArray kIdentQuery = QByteArray::fromHex("0181010000");

// The session connected to a scripted peer that answers nothing by itself.
class ScriptedConfigTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The peer answers nothing by itself, so only replies the tests queue ever reach the
        // session.
        ASSERT_TRUE(session.connectToPort(peer.path()));
        ASSERT_TRUE(WaitFor([&] { return peer.requests.contains(kIdentQuery); }));
        // Cleared so each test sees only the requests its own actions caused.
        peer.requests.clear();
    }

    // Queues consecutive slices of data as chunk replies. Every slice carries 0x01 except the
    // last, which carries 0x81. For the sizes {1000, 1000, 1000, 1000, 96}, the slices start at
    // offsets 0, 1000, 2000, 3000 and 4000.
    void sendChunks(const QByteArray& data, const std::vector<int>& sizes)
    {
        int offset = 0;
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            const bool last = i + 1 == sizes.size();
            peer.reply(FileChunkReply(last ? 0x81 : 0x01, data.mid(offset, sizes[i])));
            offset += sizes[i];
        }
    }

    RecordingPrompts prompts{false};
    test::NoticeSession session{prompts};
    SessionLog log{session};
    ScriptedPeer peer;
};

TEST_F(ScriptedConfigTest, ReadOutcomes)
{
    struct Case {
        const char* name;
        std::vector<int> sizes;
        // Index of the single byte replaced by corruptValue before sending.
        int corruptOffset; // -1: none
        std::uint8_t corruptValue;
        int extraBytes;
        const char* message; // in the message list, or nullptr
        bool ok;
        // Checked only where the refusal must leave the earlier image untouched.
        bool imageKept;       // the image before the read is left as it was
        const char* boxPart;  // part of the one warning box, or nullptr
    };
    // 4 × 1000 + 96 = 4096, one whole image.
    const std::vector<int> five = {1000, 1000, 1000, 1000, 96};
    // A 95-byte last chunk totals 4095 and fails on size. The streamed case sends 5096 bytes.
    // Setting byte 4 to 2 makes the warning box report version 2.2 instead of the required 2.3.
    const Case cases[] = {
        {"five chunks", five, -1, 0, 0, "файл конфигурации считан", true, false, nullptr},
        {"95-byte last chunk", {1000, 1000, 1000, 1000, 95}, -1, 0, 0, "ошибка размера файла", false, false, nullptr},
        {"GFC# signature", five, 3, '#', 0, "неправильный файл конфигурации!", false, true, nullptr},
        {"CRC mismatch", five, 2000, 0x55, 0, "ошибка CRC", false, false, nullptr},
        // Fails at the fifth chunk, as soon as more than the image has arrived.
        {"stream past the image", {1000, 1000, 1000, 1000, 1000, 96}, -1, 0, 1000, "ошибка размера файла", false,
         false, nullptr},
        {"wrong version", five, 4, 2, 0, nullptr, false, false, "Загружаемая версия файла:\t2.2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.messages.clear();
        prompts.boxes.clear();
        const QByteArray before = session.configImage();
        // extraBytes appends filler after the image, which only the streamed case uses.
        QByteArray data = ValidConfigImage(11) + QByteArray(c.extraBytes, '\x33');
        if (c.corruptOffset >= 0)
            data[c.corruptOffset] = char(c.corruptValue);

        std::vector<bool> finished;
        // finished lives in this iteration, so the connection is cut below before the vector goes
        // out of scope.
        auto connection = QObject::connect(&session, &TerminalSession::configReadFinished,
                                           [&](bool ok) { finished.push_back(ok); });
        session.readConfig();
        // The read has started once its request reaches the peer; clearing afterwards keeps the
        // next iteration's wait from matching it.
        ASSERT_TRUE(WaitFor([&] { return peer.requests.contains(QByteArray::fromHex("0201")); }));
        peer.requests.clear();
        sendChunks(data, c.sizes);
        ASSERT_TRUE(WaitFor([&] { return !finished.empty(); }));
        QObject::disconnect(connection);

        EXPECT_EQ(finished.front(), c.ok);
        // Whatever the outcome, the read is over: no later chunk goes into the image.
        EXPECT_FALSE(session.transfers().running(Transfer::ConfigRead));
        EXPECT_TRUE(session.flags().linkReady);
        // On every outcome, including the overlong stream, the image keeps its 4096-byte size.
        ASSERT_EQ(session.configImage().size(), 4096);
        if (c.message) {
            EXPECT_TRUE(log.messages.contains(QString::fromUtf8(c.message))) << log.messages.join('|').toStdString();
        }
        if (c.ok) {
            EXPECT_EQ(session.configImage(), data);
        }
        if (c.imageKept) {
            EXPECT_EQ(session.configImage(), before);
        }
        if (c.boxPart) {
            ASSERT_EQ(prompts.boxes.size(), 1);
            EXPECT_EQ(prompts.boxes[0].title, kWarningTitle);
            EXPECT_TRUE(prompts.boxes[0].text.contains(QString::fromUtf8(c.boxPart)));
            EXPECT_TRUE(prompts.boxes[0].text.contains(QStringLiteral("Tребуемая версия файла:\t2.3")));
        } else {
            EXPECT_TRUE(prompts.boxes.isEmpty());
        }
        // A further stray chunk of the refused read must never write past the image.
        peer.reply(FileChunkReply(0x01, QByteArray(1000, '\x44')));
        // Replies are read in order, so ack[0] == 9 means the stray chunk ahead of it was already
        // handled.
        peer.reply(AckReply(9, 9));
        ASSERT_TRUE(WaitFor([&] { return session.replies().ack[0] == 9; }));
        EXPECT_EQ(session.configImage().size(), 4096);
        // Resets the marker so the next case's wait for 9 cannot match at once.
        peer.reply(AckReply(0, 0));
        ASSERT_TRUE(WaitFor([&] { return session.replies().ack[0] == 0; }));
    }
}

TEST_F(ScriptedConfigTest, ChunkOfAnotherTypeOrWithoutReadIsIgnored)
{
    const QByteArray before = session.configImage();
    // Neither a chunk arriving with no read started nor one with another type byte may touch the
    // image or log a configuration line.
    peer.reply(FileChunkReply(0x01, ValidConfigImage(3).left(1000)));
    peer.reply(FileChunkReply(0x86, QByteArray(10, '\x01')));
    peer.reply(AckReply(3, 3));
    ASSERT_TRUE(WaitFor([&] { return session.replies().ack[0] == 3; }));
    EXPECT_EQ(session.configImage(), before);
    EXPECT_TRUE(log.messages.filter(QStringLiteral("конфигурации")).isEmpty());
}

// Chunks acknowledged two ticks apart make a write of ten ticks: past the
// serial port's stall limit of 6.
TEST_F(ScriptedConfigTest, SlowWriteFailsOnTheSerialPortAfterTheStallLimit)
{
    const SlowWriteResult result = SlowConfigWrite(session, peer, 2);
    EXPECT_EQ(result.finished, std::optional<bool>(false));
    // Fewer than five chunks left before the stall limit ended the write.
    EXPECT_LT(result.chunks, 5);
    EXPECT_TRUE(prompts.texts().contains(QStringLiteral("Ошибка при записи файла конфигурации!")));
    EXPECT_FALSE(session.transfers().running(Transfer::ConfigWrite));
    EXPECT_TRUE(session.flags().linkReady);
}

// --- against the simulated terminal ------------------------------------------

class SimConfigTest : public ::testing::Test {
protected:
    void start(sim::TerminalOptions options)
    {
        // Every simulated terminal here gets the same identifier, whatever the case set.
        options.identifier = 0x00ABCD00;
        // Assigning a new simulator destroys the previous one; RefusedWriteChunkStopsTheWrite
        // disconnects the session first.
        simulator = std::make_unique<sim::Simulator>(options, clock);
        QObject::connect(&simulator->device(), &sim::TerminalDevice::requestReceived,
                         [this](const QByteArray& payload) { requests.append(payload); });
        ASSERT_TRUE(session.connectToPort(simulator->slavePath()));
        // Waits until the first identity exchange is done, so no test starts its transfer before
        // it.
        ASSERT_TRUE(WaitFor([&] { return !session.flags().firstIdentPending; }));
    }

    QList<QByteArray> writeChunks() const
    {
        QList<QByteArray> out;
        for (const QByteArray& r : requests) {
            if (r.startsWith('\x03'))
                out.append(r);
        }
        return out;
    }

    // Declared before simulator so it outlives every terminal built on it.
    sim::Scheduler clock;
    std::unique_ptr<sim::Simulator> simulator;
    QList<QByteArray> requests;
    RecordingPrompts prompts{false};
    test::NoticeSession session{prompts};
    SessionLog log{session};
};

TEST_F(SimConfigTest, ReadGivesTheTerminalsImage)
{
    sim::TerminalOptions options;
    options.baud = 0;
    start(options);
    QByteArray received;
    QObject::connect(&session, &TerminalSession::configImageReceived, [&](const QByteArray& image) { received = image; });
    session.readConfig();
    ASSERT_TRUE(WaitFor([&] { return !received.isEmpty(); }));
    // The signalled image must equal the one held by the simulated terminal.
    EXPECT_EQ(received, simulator->device().configImage());
    EXPECT_TRUE(log.messages.contains(QStringLiteral("файл конфигурации считан")));
}

// Every read lands in the terminal's history; a history that cannot be
// written is told as a notice and the read still succeeds.
TEST_F(SimConfigTest, ReadsAreKeptInTheTerminalsHistory)
{
    sim::TerminalOptions options;
    options.baud = 0;
    start(options);
    QTemporaryDir dir;
    ConfigHistoryKeeper keeper(session, ConfigHistory(dir.filePath("history")));
    std::vector<bool> finished;
    QObject::connect(&session, &TerminalSession::configReadFinished, [&](bool ok) { finished.push_back(ok); });

    session.readConfig();
    ASSERT_TRUE(WaitFor([&] { return finished.size() == 1; }));
    // Entries are looked up by the terminal's number; the one read must be saved with its model.
    const QList<HistoryEntry> entries = keeper.history().entries(QStringLiteral("861234567890123"));
    ASSERT_EQ(entries.size(), 1);
    QFile kept(entries.front().path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), simulator->device().configImage());
    EXPECT_EQ(entries.front().model, TerminalModel::M2611);

    // A plain file now sits where the history is pointed, so the keeper cannot save the second
    // read there.
    QFile blocker(dir.filePath("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    keeper.setHistory(ConfigHistory(blocker.fileName()));
    session.readConfig();
    ASSERT_TRUE(WaitFor([&] { return finished.size() == 2; }));
    // The read itself still succeeds, and the failed save shows up as exactly one notice box.
    EXPECT_TRUE(finished.back());
    ASSERT_EQ(prompts.boxes.size(), 1);
    EXPECT_TRUE(prompts.boxes.front().text.startsWith(QStringLiteral("Конфигурация не сохранена в историю: ")));
}

TEST_F(SimConfigTest, WriteGoesOutInFiveAcknowledgedChunks)
{
    sim::TerminalOptions options;
    options.baud = 0;
    start(options);
    const QByteArray image = ValidConfigImage(5);
    std::vector<bool> finished;
    QObject::connect(&session, &TerminalSession::configWriteFinished, [&](bool ok) { finished.push_back(ok); });
    session.writeConfig(image);
    ASSERT_TRUE(WaitFor([&] { return !finished.empty(); }));
    EXPECT_TRUE(finished.front());

    const QList<QByteArray> chunks = writeChunks();
    ASSERT_EQ(chunks.size(), 5);
    for (int i = 0; i < 5; ++i) {
        // The second byte is 0x01 on the first four chunks and 0x81 on the fifth.
        EXPECT_EQ(std::uint8_t(chunks[i][1]), i < 4 ? 0x01 : 0x81);
        // Two leading bytes precede the data, so the payloads are 1000 × 4 plus 96.
        EXPECT_EQ(chunks[i].size() - 2, i < 4 ? 1000 : 96);
    }
    EXPECT_EQ(simulator->device().configImage(), image);
    const int written = log.messages.indexOf(QStringLiteral("файл конфигурации записан"));
    ASSERT_GE(written, 0);
    // The restart line follows directly after the write line.
    EXPECT_EQ(log.messages.value(written + 1), QStringLiteral("устройство будет перезагружено"));
    // The restart is followed: no polling counts its silence as a lost link.
    EXPECT_FALSE(session.flags().linkReady);
    EXPECT_TRUE(session.followingWriteRestart());
    EXPECT_FALSE(session.transfers().running(Transfer::ConfigWrite));
}

TEST_F(SimConfigTest, RefusedWriteChunkStopsTheWrite)
{
    struct Case {
        int result;
        const char* message;
        bool box;
    };
    const Case cases[] = {
        {1, "некорректные входящие данные", false},
        {2, "недостаточно места для записи файла", false},
        {5, "Неправильная версия файла конфигурации!", true},
        {7, "устройство отклонило запрос (код 7)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        sim::TerminalOptions options;
        options.baud = 0;
        // The third chunk is refused with the case's result code.
        options.faults.refuseWriteChunk = 3;
        options.faults.refuseResult = c.result;
        requests.clear();
        log.messages.clear();
        prompts.boxes.clear();
        // Drops the previous terminal's port before start() replaces the simulator.
        session.disconnectTerminal();
        start(options);
        std::vector<bool> finished;
        auto connection = QObject::connect(&session, &TerminalSession::configWriteFinished,
                                           [&](bool ok) { finished.push_back(ok); });
        session.writeConfig(ValidConfigImage());
        ASSERT_TRUE(WaitFor([&] { return !finished.empty(); }));
        QObject::disconnect(connection);
        EXPECT_FALSE(finished.front());
        const QString text = QString::fromUtf8(c.message);
        // Result 5 is shown as a box; the other results become log lines, and an unknown code is
        // logged with its number.
        EXPECT_TRUE(c.box ? prompts.texts().contains(text) : log.messages.contains(text));
        EXPECT_TRUE(session.flags().linkReady);
        // Give a fourth chunk every chance to appear.
        EXPECT_FALSE(WaitFor([&] { return writeChunks().size() > 3; }, 300));
        EXPECT_EQ(writeChunks().size(), 3);
    }
}

} // namespace
} // namespace orbel::test

namespace orbel::test {
namespace {

// Unplugging the terminal in the middle of a transfer: the port's own error
// ends the transfer with its failure at once, before any polling tick.
TEST(UnpluggedTerminal, TransferFailsAtOnce)
{
    struct Case {
        const char* name;
        std::function<void(TerminalSession&, ScriptedPeer&)> start;
        const char* failure;
        bool write;
    };
    // The read case feeds one chunk, so the session is already receiving when the peer goes away.
    const Case cases[] = {
        {"read", [](TerminalSession& s, ScriptedPeer& p) {
             s.readConfig();
             p.reply(FileChunkReply(0x01, ValidConfigImage(3).left(1000)));
         }, "Ошибка при получении файла конфигурации!", false},
        {"write", [](TerminalSession& s, ScriptedPeer&) { s.writeConfig(ValidConfigImage()); },
         "Ошибка при записи файла конфигурации!", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingPrompts prompts{false};
        // A fresh session per case, so state left by one unplugging cannot reach the next case.
        NoticeSession session{prompts};
        SessionLog log{session};
        std::optional<bool> finished;
        QObject::connect(&session, c.write ? &TerminalSession::configWriteFinished : &TerminalSession::configReadFinished,
                         [&](bool ok) { finished = ok; });
        // Held by pointer so it can be destroyed while the session still runs.
        auto peer = std::make_unique<ScriptedPeer>();
        ASSERT_TRUE(session.connectToPort(peer->path()));
        c.start(session, *peer);
        // Waits until the transfer's own request is the latest one: first byte 3 for a write, 2
        // for a read.
        ASSERT_TRUE(WaitFor([&] { return !peer->requests.isEmpty() && peer->requests.last().at(0) == (c.write ? 3 : 2); }));
        EXPECT_FALSE(session.dataReadMenuEnabled());

        // Destroying the peer is the unplugging the test is about.
        peer.reset();
        ASSERT_TRUE(WaitFor([&] { return finished.has_value(); }));
        EXPECT_EQ(finished, false);
        EXPECT_TRUE(log.messages.contains(QString::fromUtf8(c.failure)));
        // The failure line comes first, and the disconnect line is the last one logged.
        EXPECT_EQ(log.messages.last(), QStringLiteral("устройство отключено"));
        EXPECT_TRUE(prompts.texts().contains(QString::fromUtf8(c.failure)));
        EXPECT_EQ(session.connectionState(), ConnectionState::Disconnected);
        // With the transfer over and the port gone, both menus are available again.
        EXPECT_TRUE(session.dataReadMenuEnabled() && session.fuelLimitsMenuEnabled()) << "nothing runs any more";
    }
}

} // namespace
} // namespace orbel::test
