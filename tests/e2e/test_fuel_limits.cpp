/*
 * End-to-end tests that drive a NoticeSession and its FuelLimitsTransfer against a simulated
 * terminal whose replies are stepped by a manual scheduler. Each test or case calls start() with
 * fault options. It builds a fresh simulator, hooks LinkTraffic to it and records every request,
 * keeping the ones that begin with 0x03 as upload chunks. The transfer's finished signal fills
 * outcome and savedPath, which the tests poll through WaitFor. Looping cases disconnect the
 * session, drop the simulator and clear the recorded lists before the next start(), so each case
 * sees only its own requests, lines and notices.
 */
#include "e2e/SessionTestKit.h"

#include "common/NoticeSession.h"
#include "common/LinkTraffic.h"
#include "common/WrittenFile.h"
#include "link/FuelLimitsTransfer.h"
#include "sim/Scheduler.h"
#include "sim/Simulator.h"
#include "sim/TerminalDevice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace orbel::test {
namespace {


// Builds a repeatable table of size bytes from the index alone, so the same size always gives the
// same bytes and a lost or shifted chunk breaks the comparison. For example, byte 1 is 131, and
// byte 256 is 33536 ^ 1, whose low byte is 1.
QByteArray Table(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 131) ^ (i >> 8));
    return bytes;
}

// The real session and the fuel limits engine against the simulated terminal.
class FuelLimitsTest : public ::testing::Test {
public:
    void SetUp() override
    {
        // Every file the tests write goes under this directory. Setting it as the session's
        // working directory also makes the default download name land here, which
        // DownloadAndUploadCarryTheTableByteForByte checks.
        ASSERT_TRUE(work.isValid());
        session.setWorkingDirectory(work.path());
        // outcome stays empty until the transfer reports its end, so WaitFor on
        // outcome.has_value() waits for the finish of either an upload or a download.
        QObject::connect(&transfer, &FuelLimitsTransfer::finished, [this](bool ok, const QString& path) {
            outcome = ok;
            savedPath = path;
        });
    }

    void start(const sim::FaultOptions& faults)
    {
        sim::TerminalOptions options;
        options.baud = 0;
        options.faults = faults;
        // emplace destroys any previous simulator before building the new one on the shared manual
        // clock.
        simulator.emplace(options, clock);
        // Reset so that step() and settled() only count traffic of the terminal just built.
        traffic.reset();
        traffic.watch(*simulator);
        QObject::connect(&simulator->device(), &sim::TerminalDevice::requestReceived, [this](const QByteArray& p) {
            requests.append(p);
            // Only requests starting with 0x03 are counted as fuel-limit chunks; every other
            // request goes to requests alone.
            if (p.startsWith('\x03'))
                chunks.append(p);
        });
        ASSERT_TRUE(session.connectToPort(simulator->slavePath()));
        // The link counts as up once no loss is recorded and the identity reply buffer holds a
        // non-zero first byte.
        ASSERT_TRUE(WaitFor([&] { return session.linkLossCount() == 0 && session.replies().ident[0] != 0; }));
    }

    // Main-timer ticks past the stall limit; the terminal's answers to the
    // polls keep the link up between them.
    void tickPastStallLimit()
    {
        // kStallLimit + 1 ticks, each with a successful step and the link still up, so only the
        // stall limit, not a lost link, can end the stuck transfer.
        for (int tick = 0; tick < kStallLimit + 1; ++tick) {
            EXPECT_TRUE(traffic.step());
            EXPECT_TRUE(WaitFor([&] { return session.linkLossCount() == 0; }));
        }
    }

    // Always the same name, so each call overwrites the previous table.
    QString writeFile(const QByteArray& bytes) { return WrittenFile(work.filePath(QStringLiteral("limits.db")), bytes); }

    // Declared first and so destroyed last, after everything that may still hold a path inside it.
    QTemporaryDir work;
    // Declared before simulator, which is built on it and must not outlive it.
    sim::Scheduler clock{sim::Scheduler::Clock::Manual};
    std::optional<sim::Simulator> simulator;
    RecordingPrompts prompts{false};
    // Members are built in declaration order: session needs prompts before it, and log, traffic
    // and transfer all need session.
    NoticeSession session{prompts};
    SessionLog log{session};
    LinkTraffic traffic{session};
    FuelLimitsTransfer transfer{session};
    QList<QByteArray> requests;
    QList<QByteArray> chunks;
    std::optional<bool> outcome;
    QString savedPath;
};

TEST_F(FuelLimitsTest, UploadEndsOnlyWhenEveryChunkIsAccepted)
{
    struct Case {
        const char* name;
        sim::FaultOptions faults;
        // Chunks seen before the end. Accepting all of a 2500-byte table takes 3, a refusal of
        // chunk 2 stops at 2, and a terminal that never acknowledges stops at 1.
        int chunksSent;
        bool ok;
        QStringList lines;   // added to the message list
        QStringList notices; // the engine's and the stall time-out's
    };
    const QString timeOut = QStringLiteral("Ошибка при передаче файла лимитов топлива!");
    const Case cases[] = {
        {"accepted", {}, 3, true, {}, {QStringLiteral("Файл лимитов топлива загружен!")}},
        {"second chunk refused", {.refuseWriteChunk = 2, .refuseResult = 1}, 2, false,
         {QStringLiteral("некорректные входящие данные")}, {timeOut}},
        {"no room", {.refuseWriteChunk = 3, .refuseResult = 2}, 3, false,
         {QStringLiteral("недостаточно места для записи файла")}, {timeOut}},
        {"silent terminal", {.ackDelayMs = 1000000}, 1, false, {}, {timeOut}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.faults);
        const QByteArray table = Table(2500);
        ASSERT_TRUE(transfer.upload(writeFile(table)));
        // While an upload runs, the menu is off and the link is not marked ready.
        EXPECT_FALSE(session.fuelLimitsMenuEnabled());
        EXPECT_FALSE(session.flags().linkReady);
        ASSERT_TRUE(WaitFor([&] { return chunks.size() >= c.chunksSent; }));
        // The end, or the refusal's line before the stall time-out ends it.
        ASSERT_TRUE(WaitFor([&] {
            // Success waits for outcome. A failure first waits for the refusal's line (after the
            // first entry) and leaves outcome to the stall time-out.
            return traffic.settled() && (c.ok ? outcome.has_value() : log.messages.mid(1) == c.lines);
        }));
        // A refused or unacknowledged upload only finishes once the stall limit passes.
        if (!c.ok)
            tickPastStallLimit();
        ASSERT_TRUE(outcome.has_value());
        EXPECT_EQ(*outcome, c.ok);
        EXPECT_EQ(chunks.size(), c.chunksSent);
        EXPECT_EQ(log.messages.mid(1), c.lines);
        EXPECT_EQ(prompts.texts(), c.notices);
        // The terminal holds the new table only after a full acceptance; a failed upload must
        // leave it different.
        if (c.ok)
            EXPECT_EQ(simulator->device().fuelLimits(), table);
        else
            EXPECT_NE(simulator->device().fuelLimits(), table);
        // Whatever the end, the session is free again.
        EXPECT_FALSE(session.transfers().running(Transfer::FuelLimits));
        EXPECT_FALSE(session.stallWatched());
        EXPECT_TRUE(session.flags().linkReady);
        EXPECT_TRUE(session.fuelLimitsMenuEnabled());
        EXPECT_TRUE(session.dataReadMenuEnabled());

        // Disconnect before the simulator is destroyed, so the session drops its port first.
        session.disconnectTerminal();
        simulator.reset();
        chunks.clear();
        requests.clear();
        prompts.boxes.clear();
        log.messages.clear();
        outcome.reset();
    }
}

TEST_F(FuelLimitsTest, UnreadableOrEmptyFilesSendNothing)
{
    start({});
    struct Case {
        QString path;
        const char* warning;
    };
    // A missing file, a directory and an empty file: the first two cannot be opened, the third is
    // empty.
    const Case cases[] = {
        {work.filePath(QStringLiteral("missing.db")), "Не удается открыть файл"},
        {work.path(), "Не удается открыть файл"},
        {writeFile({}), "Файл лимитов топлива пуст!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        prompts.boxes.clear();
        EXPECT_FALSE(transfer.upload(c.path));
        EXPECT_EQ(prompts.texts(), QStringList{QString::fromUtf8(c.warning)});
        EXPECT_TRUE(session.flags().linkReady);
        EXPECT_TRUE(session.fuelLimitsMenuEnabled());
    }
    // Let any traffic the attempts might have caused finish before checking that no chunk went
    // out.
    ASSERT_TRUE(WaitFor([&] { return traffic.settled(); }));
    EXPECT_TRUE(chunks.isEmpty());
}

TEST_F(FuelLimitsTest, DownloadAndUploadCarryTheTableByteForByte)
{
    start({});
    const QString first = work.filePath(QStringLiteral("first.db"));
    transfer.download(first);
    ASSERT_TRUE(WaitFor([&] { return outcome.has_value(); }));
    EXPECT_TRUE(*outcome);
    EXPECT_EQ(savedPath, first);
    QFile file(first);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The downloaded file must match the simulated terminal's table byte for byte.
    EXPECT_EQ(file.readAll(), simulator->device().fuelLimits());
    EXPECT_EQ(log.messages.last(), QStringLiteral("считаны лимиты топлива"));

    // A table of exactly one chunk goes up and comes back unchanged.
    outcome.reset();
    // 1000 bytes is exactly one chunk, so the single chunk checked below is both first and last.
    const QByteArray table = Table(1000);
    ASSERT_TRUE(transfer.upload(writeFile(table)));
    ASSERT_TRUE(WaitFor([&] { return outcome.has_value(); }));
    ASSERT_TRUE(*outcome);
    ASSERT_EQ(chunks.size(), 1);
    EXPECT_EQ(std::uint8_t(chunks[0][1]), 0x87);

    outcome.reset();
    // Without a target the name is built by the session. The checks below require the working
    // directory, the same number the history test looks up, and the _fuelallow.db ending.
    transfer.download(); // the name the program gives it
    ASSERT_TRUE(WaitFor([&] { return outcome.has_value(); }));
    EXPECT_TRUE(*outcome);
    EXPECT_EQ(QFileInfo(savedPath).absolutePath(), QFileInfo(work.path()).absoluteFilePath());
    EXPECT_TRUE(QFileInfo(savedPath).fileName().startsWith(QStringLiteral("861234567890123_")));
    EXPECT_TRUE(savedPath.endsWith(QStringLiteral("_fuelallow.db")));
    QFile again(savedPath);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    // Reading back what was just uploaded proves the round trip through the terminal.
    EXPECT_EQ(again.readAll(), table);
}

// The target is never written; the chunks that arrived are kept beside it.
TEST_F(FuelLimitsTest, DownloadThatStopsPartWayKeepsOnlyThePart)
{
    struct Case {
        const char* name;
        qint64 silenceAfterBytes;
        std::function<bool(FuelLimitsTest&)> arrived; // what gets through has arrived
        QStringList lines;
        QStringList boxes;
        // With 1300 bytes let through, the part file keeps one whole 1000-byte chunk.
        qint64 kept; // bytes kept in "cut.db.part", 0: no part
    };
    const QString part = work.filePath(QStringLiteral("cut.db.part"));
    const Case cases[] = {
        // The identity reply and a little over one chunk get through.
        {"cut after the first chunk",
         1300,
         [](FuelLimitsTest& t) { return t.session.replies().fileChunk[0] == 0x07; },
         {QStringLiteral("Ошибка при получении файла лимитов топлива! Принятые данные сохранены в файле ") + part},
         {},
         1000},
        {"silent terminal",
         200,
         [](FuelLimitsTest& t) { return t.requests.contains(QByteArray("\x02\x07")); },
         {},
         {QStringLiteral("Ошибка при получении файла лимитов топлива!")},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The simulated terminal stops answering after this many bytes of its replies.
        start({.silenceAfterBytes = c.silenceAfterBytes});
        // Cleared here so that whole lists compare, not a tail.
        log.messages.clear();
        const QString target = work.filePath(QStringLiteral("cut.db"));
        transfer.download(target);
        ASSERT_TRUE(WaitFor([&] { return c.arrived(*this); }));
        // session.tick() without traffic.step(), so nothing answers and the stall limit is what
        // ends the download.
        for (int tick = 0; tick < kStallLimit + 1; ++tick)
            session.tick();
        ASSERT_TRUE(outcome.has_value());
        EXPECT_FALSE(*outcome);
        EXPECT_EQ(log.messages, c.lines);
        EXPECT_EQ(prompts.texts(), c.boxes);
        // The target cut.db must never appear. Only the part file may, and only when some chunk
        // arrived.
        EXPECT_EQ(QDir(work.path()).entryList(QDir::Files), c.kept ? QStringList{"cut.db.part"} : QStringList{});
        EXPECT_EQ(QFileInfo(part).size(), c.kept);
        // Removed so the next case's listing and size start from an empty directory.
        QFile::remove(part);
        EXPECT_TRUE(session.fuelLimitsMenuEnabled());

        session.disconnectTerminal();
        simulator.reset();
        requests.clear();
        prompts.boxes.clear();
        outcome.reset();
    }
}

} // namespace
} // namespace orbel::test
