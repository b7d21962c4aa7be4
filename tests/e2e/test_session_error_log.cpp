/*
 * Checks ErrorLogReader over a live TerminalSession. The reader requests the error log, and the
 * session collects file chunks from a scripted peer or the simulator. When the last chunk arrives,
 * the reader emits the decoded entries, and the raw bytes plus a line-joined copy are saved in the
 * session's temporary folder. Ticks then end the transfer and re-enable the data-read menu. A read
 * with no data shows a box, while a cut-off read only counts a failure. One test points TMPDIR at
 * a missing folder to check that the read fails instead of writing elsewhere.
 */
#include "common/NoticeSession.h"
#include "e2e/SessionTestKit.h"

#include "device_files/ErrorLog.h"
#include "device_files/ErrorLogReader.h"
#include "sim/Scheduler.h"
#include "sim/Simulator.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

#include <optional>

namespace orbel::test {
namespace {

using devicefiles::ErrorLogEntry;
using devicefiles::ErrorLogReader;

// Returns an empty array when the file cannot be opened, so a missing file compares equal to empty
// content.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ErrorLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        session.setTempFolder(temp.path());
        ASSERT_TRUE(session.connectToPort(peer.path()));
        // Each decode is appended and counted, so a second request's entries follow the first's in
        // decoded.
        QObject::connect(&reader, &ErrorLogReader::logDecoded, [this](const QList<ErrorLogEntry>& e) {
            decoded.append(e);
            ++decodes;
        });
        QObject::connect(&reader, &ErrorLogReader::requestFailed, [this] { ++failures; });
        QObject::connect(&session, &TerminalSession::fileReadProgress, [this](qint64 bytes) { progress.append(bytes); });
    }

    void deliver(const QList<QByteArray>& replies)
    {
        for (const QByteArray& r : replies)
            peer.reply(r);
    }

    QTemporaryDir temp;
    RecordingPrompts prompts{false};
    test::NoticeSession session{prompts};
    SessionLog log{session};
    ScriptedPeer peer;
    ErrorLogReader reader{session};
    QList<ErrorLogEntry> decoded;
    int decodes = 0;
    int failures = 0;
    QList<qint64> progress;
};

TEST_F(ErrorLogTest, LogSplitOverChunksIsDecodedOnceTheLastArrives)
{
    reader.request();
    EXPECT_TRUE(WaitFor([&] { return peer.requests.contains(QByteArray::fromHex("0205")); }));
    // A line and even the en dash's neighbours are cut across chunks; the
    // last line has no CR LF.
    deliver({FileChunkReply(0x05, "11.12.26 14:0"), FileChunkReply(0x05, "5:09 121\r\n11.12.26 14:05:10 999\r"),
             FileChunkReply(0x85, "\nbad line")});
    // Only the 0x85 chunk is the last, so decoding waits for it. progress reports the running byte
    // count: 13 bytes, then 32 more make 45, then 9 more make 54.
    ASSERT_TRUE(WaitFor([&] { return decodes == 1; }));
    // Each entry is followed by a blank spacer line. The known code 121 gets its description,
    // while 999 and the line without a code stay as received.
    EXPECT_EQ(devicefiles::ErrorLogWindowLines(decoded),
              (QStringList{QStringLiteral("11.12.26 14:05:09 121 – ошибка связи с модемом GSM (UART)"), " ",
                           "11.12.26 14:05:10 999", " ", "bad line", " "}));
    EXPECT_EQ(log.messages.last(), QStringLiteral("считан \"лог ошибок\""));
    EXPECT_FALSE(session.transfers().running(Transfer::ErrorLog));
    EXPECT_EQ(progress, (QList<qint64>{13, 45, 54}));
    const QByteArray text = "11.12.26 14:05:09 121\r\n11.12.26 14:05:10 999\r\nbad line";
    // LogError.txt keeps the bytes exactly as received, with no final CR LF. raw_data holds the
    // lines joined, each ended with CR LF.
    EXPECT_EQ(ReadAll(QDir(temp.path()).filePath(QStringLiteral("LogError.txt"))), text);
    EXPECT_EQ(ReadAll(QDir(temp.path()).filePath(QStringLiteral("raw_data"))), text + "\r\n");

    // The time-out still ends the transfer (the menu comes back), quietly.
    EXPECT_FALSE(session.dataReadMenuEnabled());
    // Seven ticks are enough for the time-out. Because data arrived, it shows no box and counts no
    // failure.
    for (int tick = 0; tick < 7; ++tick)
        session.tick();
    EXPECT_TRUE(prompts.boxes.isEmpty());
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(session.dataReadMenuEnabled());

    // A second request replaces the copy at its first chunk.
    reader.request();
    // This is a single last chunk with a zero byte inside. Decoding and raw_data stop at the zero
    // byte, while LogError.txt keeps all 19 bytes and replaces the earlier file.
    deliver({FileChunkReply(0x85, QByteArray("1 2 3 4 5 6 41\0junk", 19))});
    ASSERT_TRUE(WaitFor([&] { return decodes == 2; }));
    EXPECT_EQ(decoded.last().text, QStringLiteral("1 2 3 4 5 6 41 – сработал датчик"));
    EXPECT_EQ(ReadAll(QDir(temp.path()).filePath(QStringLiteral("LogError.txt"))), QByteArray("1 2 3 4 5 6 41\0junk", 19));
    EXPECT_EQ(ReadAll(QDir(temp.path()).filePath(QStringLiteral("raw_data"))), "1 2 3 4 5 6 41\r\n");
}

TEST_F(ErrorLogTest, SilentOrCutOffTerminal)
{
    struct Case {
        const char* name;
        QList<QByteArray> chunks;
        QStringList boxes;
    };
    const Case cases[] = {
        {"nothing arrives", {}, {QStringLiteral("Ошибка при получении файла \"журнал ошибок\"!")}},
        {"the last chunk never comes", {FileChunkReply(0x05, "1 2 3 4 5 6 121\r\n")}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Per-case state is reset. decodes is not, since it must stay zero across both cases.
        prompts.boxes.clear();
        failures = 0;
        progress.clear();
        reader.request();
        deliver(c.chunks);
        ASSERT_TRUE(WaitFor([&] { return progress.size() == c.chunks.size(); }));
        for (int tick = 0; tick < 7; ++tick) {
            // Each tick is followed by a reply that is not a chunk, and the peer must hand it over
            // fully before the next tick. That way only the time-out can end the read.
            session.tick();
            peer.reply(AckReply(3, 3)); // keeps the link alive, is no chunk
            ASSERT_TRUE(WaitFor([&] { return peer.drained(); }));
        }
        // Only the read that got nothing shows a box. Both cases count one failure and neither
        // decodes.
        EXPECT_EQ(prompts.texts(), c.boxes);
        EXPECT_EQ(failures, 1);
        EXPECT_EQ(decodes, 0);
        EXPECT_TRUE(session.dataReadMenuEnabled());
    }
}

// Without a private temporary folder the log is not kept anywhere else: the
// read fails at once, and the message list says why.
TEST(PrivateFolderTest, MissingTemporaryFolderIsReported)
{
    // TMPDIR is restored before any ASSERT, so a failing check cannot leave it pointing at the
    // missing folder for later tests.
    const QByteArray savedTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", "/nonexistent/orbelconf-test");
    RecordingPrompts prompts{false};
    TerminalSession session(prompts, false);
    SessionLog log(session);
    ScriptedPeer peer;
    ErrorLogReader reader(session);
    int decodes = 0;
    int failures = 0;
    QObject::connect(&reader, &ErrorLogReader::logDecoded, [&] { ++decodes; });
    QObject::connect(&reader, &ErrorLogReader::requestFailed, [&] { ++failures; });
    ASSERT_TRUE(session.connectToPort(peer.path()));
    reader.request();
    peer.reply(FileChunkReply(0x85, "1 2 3 4 5 6 121\r\n"));
    // The second log message is the failure report, so the wait ends once it is in.
    const bool reported = WaitFor([&] { return log.messages.size() == 2; });
    qputenv("TMPDIR", savedTmp);
    ASSERT_TRUE(reported);
    EXPECT_EQ(log.messages.last(),
              QStringLiteral("Ошибка при получении файла \"журнал ошибок\"! Нет доступа к временной папке"));
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(decodes, 0);
    // The check uses a relative path, so it looks for an orbelconf-<uid> folder in the current
    // directory.
    EXPECT_FALSE(QDir(QStringLiteral("orbelconf-%1").arg(::getuid())).exists()) << "never in the current directory";
}

// The simulated terminal's log: known codes annotated, the unknown 999 and
// the line without a code left as they are.
TEST(SimErrorLogTest, FromTheSimulatedTerminal)
{
    QTemporaryDir temp;
    sim::Scheduler clock;
    sim::TerminalOptions options;
    options.baud = 0;
    sim::Simulator simulator(options, clock);
    RecordingPrompts prompts{false};
    test::NoticeSession session(prompts);
    session.setTempFolder(temp.path());
    ErrorLogReader reader(session);
    std::optional<QList<ErrorLogEntry>> decoded;
    QObject::connect(&reader, &ErrorLogReader::logDecoded, [&](const QList<ErrorLogEntry>& e) { decoded = e; });
    ASSERT_TRUE(session.connectToPort(simulator.slavePath()));
    reader.request();
    ASSERT_TRUE(WaitFor([&] { return decoded.has_value(); }));
    ASSERT_EQ(decoded->size(), 8);
    // described adds 0 or 1 per entry, so the sum counts the six entries with a known code out of
    // eight.
    int described = 0;
    for (const ErrorLogEntry& e : *decoded)
        described += e.described;
    EXPECT_EQ(described, 6);
    EXPECT_TRUE(decoded->at(1).text.endsWith(QStringLiteral(" 121 – ошибка связи с модемом GSM (UART)")));
    EXPECT_TRUE(decoded->at(3).text.endsWith(QStringLiteral(" 999")));
    EXPECT_EQ(decoded->last().text, QStringLiteral("перезапуск терминала"));
}

} // namespace
} // namespace orbel::test
