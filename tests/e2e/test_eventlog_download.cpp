/*
 * Runs event-log and image downloads through RequestFile over a real TerminalSession. DownloadTest
 * puts a ScriptedPeer at the other end of the port and feeds it hand-built chunk replies. It
 * checks the request payloads, progress texts, prompts and saved files, the .part file kept after
 * a failure with its .json beside it, and when the stop query goes out. SimulatedDownload and
 * Station talk to a simulated terminal instead, for whole downloads and for downloads cut off by a
 * fault and then resumed from their kept part. Time-outs are driven by calling session.tick()
 * directly.
 */
#include "common/GivenFiles.h"
#include "common/LinkTraffic.h"
#include "common/NoticeSession.h"
#include "e2e/SessionTestKit.h"

#include "eventlog/DownloadSeam.h"
#include "eventlog/EventLog.h"
#include "eventlog/RequestFile.h"
#include "sim/Scheduler.h"
#include "sim/Simulator.h"
#include "sim/TerminalDevice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orbel::test {
namespace {

using eventlog::DownloadKind;
using eventlog::RequestFile;

// Writes the low bytes of v, least significant first, which is how the chunk fields and request
// times are laid out; Le(0x0102, 2) gives the bytes 02 01.
QByteArray Le(std::uint32_t v, int bytes)
{
    QByteArray out;
    for (int i = 0; i < bytes; ++i, v >>= 8)
        out.append(char(v & 0xFF));
    return out;
}

// Builds a chunk reply: a leading byte, then the kind (1 for the event-log panel and 2 for the
// images panel in these tests), then count and number as 16-bit fields, then size and position as
// 32-bit fields, all little-endian, then the data. Position is where the chunk ends in its file,
// so the first 1000 bytes of a 2500-byte log go with position 1000.
QByteArray ChunkReply(std::uint8_t kind, std::uint16_t count, std::uint16_t number, std::uint32_t size,
                      std::uint32_t position, const QByteArray& data)
{
    return QByteArray(1, char(0x89)) + char(kind) + Le(count, 2) + Le(number, 2) + Le(size, 4) + Le(position, 4) + data;
}

// Returns an empty array when the file cannot be opened, so a comparison with expected contents
// fails instead of aborting the test.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Members are built in declaration order. download takes session, prompts and files by reference
// and comes after them, so it is also destroyed before them. marker numbers the acknowledgements
// that deliver sends.
class DownloadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        ASSERT_TRUE(session.connectToPort(peer.path()));
        // Connecting sends the identity query at once. Waiting for it here keeps it from being
        // counted with the requests each test checks, and sent() leaves it out.
        ASSERT_TRUE(WaitFor([&] { return peer.requests.size() == 1; })); // the identity query
        // A progress text is appended only when it differs from the last one, so texts holds each
        // step once even if progressChanged fires again for the same step.
        QObject::connect(&download, &RequestFile::progressChanged, [&] {
            if (texts.isEmpty() || texts.last() != download.receivedText())
                texts << download.receivedText();
        });
        QObject::connect(&download, &RequestFile::message, [&](const QString& line) { messages << line; });
    }

    // Writes the replies, then an acknowledgement with a fresh marker, and waits until the session
    // reports that marker. The peer writes in order, so by then the replies before it have been
    // read, and the test checks their effects without a fixed delay.
    void deliver(const QList<QByteArray>& replies)
    {
        for (const QByteArray& r : replies)
            peer.reply(r);
        peer.reply(AckReply(9, ++marker));
        ASSERT_TRUE(WaitFor([&] { return session.replies().ack[1] == marker; }));
    }

    // The payloads the session sent after the identity query, once all have arrived.
    QList<QByteArray> sent()
    {
        // traffic.sent counts what the session sent, so once the peer holds as many requests,
        // nothing is still on the way; mid(1) leaves out the identity query.
        EXPECT_TRUE(WaitFor([&] { return peer.requests.size() == traffic.sent; }));
        return peer.requests.mid(1);
    }

    QTemporaryDir work;
    RecordingPrompts prompts{false};
    GivenFiles files;
    test::NoticeSession session{prompts};
    LinkTraffic traffic{session};
    ScriptedPeer peer;
    RequestFile download{session, prompts, files};
    QStringList texts;
    QStringList messages;
    std::uint8_t marker = 0;
};

TEST_F(DownloadTest, RequestPayloads)
{
    struct Case {
        DownloadKind kind;
        bool byInterval;
        QDateTime from;
        QDateTime to;
        QByteArray payload;
    };
    const QDateTime day(QDate(2026, 12, 11), QTime(0, 0), Qt::UTC);
    // Without an interval both times go out as zero. With one, start and end follow the kind byte
    // as little-endian seconds, so day plus 3600 gives 1796950800. The last case builds the same
    // wall-clock time with no zone and must give the same seconds.
    const Case cases[] = {
        {DownloadKind::EventLog, false, {}, {}, QByteArray::fromHex("07010000000000000000")},
        {DownloadKind::Images, false, {}, {}, QByteArray::fromHex("07020000000000000000")},
        // 1796947200 = 2026-12-11 00:00 UTC; the pickers' local values count as UTC.
        {DownloadKind::EventLog, true, day, day.addSecs(3600), QByteArray("\x07\x01", 2) + Le(1796947200u, 4) + Le(1796950800u, 4)},
        {DownloadKind::EventLog, true, QDateTime(QDate(2026, 12, 11), QTime(0, 0)), QDateTime(QDate(2026, 12, 11), QTime(0, 1)),
         QByteArray("\x07\x01", 2) + Le(1796947200u, 4) + Le(1796947260u, 4)},
    };
    // Each pass resets the target, opens its panel and closes it again, so one case's request does
    // not run into the next.
    for (const Case& c : cases) {
        files.path = work.filePath("target");
        download.openPanel(c.kind);
        download.request(c.byInterval, c.from, c.to);
        // linkReady is false while a download runs; the later tests see it true again once the
        // download ends.
        EXPECT_FALSE(session.flags().linkReady);
        EXPECT_TRUE(download.inProgress());
        ASSERT_TRUE(WaitFor([&] { return !peer.requests.isEmpty() && peer.requests.last() == c.payload; }))
            << c.payload.toHex().constData() << " got " << peer.requests.last().toHex().constData();
        download.closePanel();
    }
}

TEST_F(DownloadTest, IntervalMustEndAfterItStarts)
{
    const QDateTime t(QDate(2026, 12, 11), QTime(14, 5, 9));
    files.path = work.filePath("log.bbx");
    download.openPanel(DownloadKind::EventLog);
    // Equal start and end are refused as not ending after the start: one warning, no download, no
    // target file, and nothing sent.
    download.request(true, t, t);
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Конечное время должно быть больше чем начальное!")});
    EXPECT_EQ(prompts.boxes[0].title, QStringLiteral("Внимание!"));
    EXPECT_FALSE(download.inProgress());
    EXPECT_FALSE(QFile::exists(files.path));
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(DownloadTest, TargetThatCannotBeCreatedSendsNothing)
{
    // The folder does not exist, so the target cannot be opened. The box gives the path and then,
    // after a colon, the reason, and no request goes out.
    files.path = work.filePath("missing/log.bbx");
    download.openPanel(DownloadKind::EventLog);
    download.request(false);
    ASSERT_EQ(prompts.boxes.size(), 1);
    EXPECT_EQ(prompts.boxes[0].title, QStringLiteral("Ошибка!"));
    EXPECT_TRUE(prompts.boxes[0].text.startsWith(QStringLiteral("Невозможно сохранить файл!\r") + files.path
                                                 + QStringLiteral(": ")))
        << prompts.boxes[0].text.toStdString();
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(DownloadTest, LogOf2500BytesInThreeChunks)
{
    files.path = work.filePath("log.bbx");
    {
        // The stale contents show that the old target survives until the last chunk and is then
        // replaced whole, not appended to.
        QFile old(files.path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("stale contents");
    }
    download.openPanel(DownloadKind::EventLog);
    download.request(false);
    const QByteArray data = QByteArray(1000, 'a') + QByteArray(1000, 'b') + QByteArray(500, 'c');
    // The first two chunks end at 1000 and 2000 of 2500 bytes; count and number stay zero for an
    // event log.
    deliver({ChunkReply(1, 0, 0, 2500, 1000, data.mid(0, 1000)), ChunkReply(1, 0, 0, 2500, 2000, data.mid(1000, 1000))});
    // Until the last chunk the data lands beside the target, which stays as it was.
    EXPECT_EQ(ReadAll(files.path), QByteArray("stale contents"));
    deliver({ChunkReply(1, 0, 0, 2500, 2500, data.mid(2000))});
    // Each text gives received/total and then the amount in the unit the total has reached: 2000 /
    // 1024 = 1.953 KB and 2500 / 1024 = 2.441 KB, while 1000 stays in bytes.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("1000/2500  (Принято 1000.000 B)"),
                                  QStringLiteral("2000/2500  (Принято 1.953 KB)"),
                                  QStringLiteral("2500/2500  (Принято 2.441 KB)")}));
    EXPECT_EQ(ReadAll(files.path), data);
    EXPECT_EQ(messages, QStringList{QStringLiteral("считан \"журнал событий\"")});
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Файл журнала событий считан!")});
    EXPECT_EQ(prompts.boxes[0].title, QStringLiteral("Считывание файла!"));
    // For an event log, bar1 runs over bytes up to the size the chunks carry.
    EXPECT_EQ(download.bar1().maximum, 2500u);
    EXPECT_EQ(download.bar1().value, 2500u);
    EXPECT_FALSE(download.bar1().busy);
    EXPECT_FALSE(download.inProgress());
    EXPECT_TRUE(session.flags().linkReady);

    // A late chunk after completion changes nothing; closing then sends nothing.
    deliver({ChunkReply(1, 0, 0, 2500, 2500, "late")});
    EXPECT_EQ(ReadAll(files.path), data);
    download.closePanel();
    // Once the download has finished, closing the panel sends no stop query.
    EXPECT_FALSE(sent().contains(QByteArray::fromHex("0189000000")));
    EXPECT_FALSE(session.transfers().running(Transfer::EventLog));
}

TEST_F(DownloadTest, ChunksOfTheOtherKindOrTooShortAreIgnored)
{
    files.path = work.filePath("log.bbx");
    download.openPanel(DownloadKind::EventLog);
    download.request(false);
    // The first two replies are ignored: an image chunk while an event log is asked for, and a
    // reply too short to hold the chunk fields. The event-log chunk ending at 4 is then taken as
    // the file's start.
    deliver({ChunkReply(2, 1, 1, 10, 4, "\xFF\xD8xx"), QByteArray::fromHex("8901000000"),
             ChunkReply(1, 0, 0, 8, 4, "abcd")});
    // Four of the eight bytes have come, so the download still runs.
    EXPECT_TRUE(download.inProgress());
    deliver({ChunkReply(1, 0, 0, 8, 8, "efgh")});
    EXPECT_EQ(ReadAll(files.path), QByteArray("abcdefgh"));
    EXPECT_FALSE(download.inProgress());
}

// A chunk that does not continue its file where the last one ended (lost on
// the line, sent twice, an image skipped) ends the download at once: the stop
// query goes out, the unfinished file is dropped and the old one stays.
TEST_F(DownloadTest, ChunksOutOfSequenceFailTheDownload)
{
    struct Case {
        const char* name;
        DownloadKind kind;
        QList<QByteArray> chunks;
        QStringList saved; // files complete before the fault
        const char* part = nullptr; // what arrived of the file the fault cut, kept beside it
        qsizetype partSize = 0; // whole records of an event log, the bytes of an image
    };
    // Each chunk carries 1000 bytes, so a chunk starts 1000 before its position. In "gap" the
    // second chunk starts at 2000 where the first ended at 1000; in "repeat" it starts at 0 again.
    const QByteArray k(1000, 'k');
    // jpeg starts with the bytes that give an image the .jpg extension.
    const QByteArray jpeg = QByteArray("\xFF\xD8", 2) + QByteArray(998, 'j');
    // An event-log part keeps only whole 512-byte records, so 1000 received bytes leave 512. With
    // images, each image already complete is saved under its name, and only the image the fault
    // cut is kept as a part, with every byte received. No part is left where the fault comes
    // before any data of the cut file was taken.
    const Case cases[] = {
        {"gap",
         DownloadKind::EventLog,
         {ChunkReply(1, 0, 0, 3000, 1000, k), ChunkReply(1, 0, 0, 3000, 3000, k)},
         {},
         "log.bbx.part",
         512},
        {"repeat",
         DownloadKind::EventLog,
         {ChunkReply(1, 0, 0, 3000, 1000, k), ChunkReply(1, 0, 0, 3000, 1000, k)},
         {},
         "log.bbx.part",
         512},
        {"first chunk lost", DownloadKind::EventLog, {ChunkReply(1, 0, 0, 3000, 2000, k)}, {}},
        {"size changes",
         DownloadKind::EventLog,
         {ChunkReply(1, 0, 0, 3000, 1000, k), ChunkReply(1, 0, 0, 4000, 2000, k)},
         {},
         "log.bbx.part",
         512},
        {"past the size", DownloadKind::EventLog, {ChunkReply(1, 0, 0, 500, 1000, k)}, {}},
        {"image skipped",
         DownloadKind::Images,
         {ChunkReply(2, 3, 1, 1000, 1000, jpeg), ChunkReply(2, 3, 3, 1000, 1000, jpeg)},
         {"Image_00001.jpg"}},
        {"image cut short",
         DownloadKind::Images,
         {ChunkReply(2, 2, 1, 2000, 1000, jpeg), ChunkReply(2, 2, 2, 1000, 1000, jpeg)},
         {},
         "Image_00001.jpg.part",
         1000},
        {"first bytes of an image lost", DownloadKind::Images, {ChunkReply(2, 2, 1, 2000, 2000, k)}, {}},
        {"count changes",
         DownloadKind::Images,
         {ChunkReply(2, 2, 1, 1000, 1000, jpeg), ChunkReply(2, 3, 2, 1000, 1000, jpeg)},
         {"Image_00001.jpg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        // old sits where the log target or the second image would go, and it must keep its
        // contents however the download fails.
        const QString old = dir.filePath(c.kind == DownloadKind::EventLog ? "log.bbx" : "Image_00002.jpg");
        {
            QFile f(old);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("old");
        }
        files.path = dir.filePath(c.kind == DownloadKind::EventLog ? "log.bbx" : "Image");
        // The fixture persists across the loop, so the prompts and the request count are taken
        // fresh for each case.
        prompts.boxes.clear();
        const qsizetype before = peer.requests.size();
        download.openPanel(c.kind);
        download.request(false);
        deliver(c.chunks);
        EXPECT_FALSE(download.inProgress());
        EXPECT_TRUE(session.flags().linkReady);
        QString text = QStringLiteral("Потерян или повторён блок данных!\rЗагрузка файла отменена...");
        if (c.part)
            text += QStringLiteral("\rПринятые данные сохранены в файле ") + dir.filePath(c.part);
        EXPECT_EQ(prompts.texts(), QStringList{text});
        // The download request is one new request; a second new one is the stop query.
        ASSERT_TRUE(WaitFor([&] { return peer.requests.size() > before + 1; }));
        EXPECT_EQ(peer.requests.last(), QByteArray::fromHex("0189000000"));
        EXPECT_EQ(ReadAll(old), QByteArray("old"));
        QStringList expected = c.saved + QStringList{QFileInfo(old).fileName()};
        if (c.part) {
            // The part holds the first chunk's data, which is the last 1000 bytes of its reply,
            // cut to what is kept.
            EXPECT_EQ(ReadAll(dir.filePath(c.part)), c.chunks[0].right(1000).left(c.partSize));
            expected << c.part;
            // Only an event-log part gets a .json beside it.
            if (c.kind == DownloadKind::EventLog)
                expected << QString::fromUtf8(c.part) + ".json";
        }
        expected.sort();
        // Listing the whole folder shows that nothing else was left behind, such as an unfinished
        // image or a target.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name), expected);
        download.closePanel();
    }
}

TEST_F(DownloadTest, NothingToSendIsNoRecordsAndNoFile)
{
    struct Case {
        DownloadKind kind;
        QByteArray reply;
    };
    const Case cases[] = {
        {DownloadKind::EventLog, ChunkReply(1, 0, 0, 0, 0, {})},
        {DownloadKind::Images, ChunkReply(2, 0, 0, 0, 0, {})},
    };
    for (const Case& c : cases) {
        files.path = work.filePath(c.kind == DownloadKind::EventLog ? "empty.bbx" : "Image");
        prompts.boxes.clear();
        messages.clear();
        bool complete = false;
        // The connection is dropped on each pass because the handler refers to the loop-local
        // complete.
        const auto connection = QObject::connect(&download, &RequestFile::finished, [&](bool ok) { complete = ok; });
        download.openPanel(c.kind);
        download.request(false);
        deliver({c.reply});
        QObject::disconnect(connection);
        EXPECT_TRUE(complete);
        EXPECT_FALSE(download.inProgress());
        EXPECT_EQ(messages, QStringList{QStringLiteral("записей нет")});
        EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("записей нет")});
        // The whole folder is checked, so neither a target nor a .part was made.
        EXPECT_TRUE(QDir(work.path()).entryList(QDir::Files).isEmpty());
    }
}

TEST_F(DownloadTest, TwoImagesTakeTheirExtensionFromTheirFirstBytes)
{
    files.path = work.filePath("Image");
    {
        QFile old(work.filePath("Image_00002.avi"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("older clip");
    }
    download.openPanel(DownloadKind::Images);
    download.request(false);
    // The extension comes from the first bytes: these jpeg bytes give .jpg and "RIFF" gives .avi.
    const QByteArray jpeg = QByteArray("\xFF\xD8", 2) + QByteArray(1198, 'j');
    const QByteArray clip = QByteArray("RIFF") + QByteArray(296, 'v');
    deliver({ChunkReply(2, 2, 1, 1200, 1000, jpeg.left(1000)), ChunkReply(2, 2, 1, 1200, 1200, jpeg.mid(1000))});
    EXPECT_EQ(download.bar1().maximum, 1195u);
    // bar2 counts images out of count, so one of two done is 50.
    EXPECT_EQ(download.bar2().value, 50u);
    deliver({ChunkReply(2, 2, 2, 300, 300, clip)});
    // The earlier Image_00002.avi is replaced by the new clip once that image is complete.
    EXPECT_EQ(ReadAll(work.filePath("Image_00001.jpg")), jpeg);
    EXPECT_EQ(ReadAll(work.filePath("Image_00002.avi")), clip);
    // 1200 + 300 = 1500 bytes in all, and 1500 / 1024 = 1.465 KB.
    EXPECT_EQ(texts.last(), QStringLiteral("2/2  (Принято 1.465 KB)"));
    EXPECT_EQ(download.bar2().value, 100u);
    EXPECT_EQ(messages, QStringList{QStringLiteral("изображения считаны")});
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Изображения считаны!")});
    EXPECT_FALSE(download.bar1().busy || download.bar2().busy);
    EXPECT_EQ(download.bar1().value, download.bar1().maximum);
}

TEST_F(DownloadTest, TimesOutOnTheEleventhSilentTick)
{
    files.path = work.filePath("log.bbx");
    download.openPanel(DownloadKind::EventLog);
    download.request(false);
    deliver({ChunkReply(1, 0, 0, 3000, 1000, QByteArray(1000, 'x'))});
    // Nine silent ticks after the first chunk.
    for (int tick = 0; tick < 9; ++tick)
        session.tick();
    // An empty chunk only restarts the count.
    deliver({ChunkReply(1, 0, 0, 3000, 1000, QByteArray())});
    // Ten ticks after the empty chunk still leave the download running; the eleventh ends it.
    for (int tick = 0; tick < 10; ++tick)
        session.tick();
    EXPECT_TRUE(download.inProgress());
    EXPECT_TRUE(prompts.boxes.isEmpty());
    session.tick();
    EXPECT_FALSE(download.inProgress());
    // Of the 1000 bytes received, one whole 512-byte record is kept in the part.
    const QString part = work.filePath("log.bbx.part");
    EXPECT_EQ(prompts.texts(),
              QStringList{QStringLiteral("Превышено время ожидания входящего пакета!\rЗагрузка файла отменена..."
                                         "\rПринятые данные сохранены в файле ")
                          + part});
    EXPECT_EQ(prompts.boxes[0].title, QStringLiteral("Внимание!"));
    EXPECT_TRUE(session.flags().linkReady);
    // Nothing took the target's place; the whole records that arrived are kept beside it, with
    // the interval they were asked for.
    EXPECT_EQ(QDir(work.path()).entryList(QDir::Files), (QStringList{"log.bbx.part", "log.bbx.part.json"}));
    // On a time-out the part still gets only the whole records.
    EXPECT_EQ(ReadAll(part), QByteArray(512, 'x'));
    // Nothing is sent to the terminal on a time-out.
    EXPECT_FALSE(sent().contains(QByteArray::fromHex("0189000000")));
}

TEST_F(DownloadTest, ClosingDuringADownloadSendsTheStopQuery)
{
    files.path = work.filePath("log.bbx");
    download.openPanel(DownloadKind::EventLog);
    download.request(false);
    deliver({ChunkReply(1, 0, 0, 3000, 1000, QByteArray(1000, 'x'))});
    // Closing mid-download cancels it: the stop query goes out, bar1 drops to zero, the target is
    // not made, and the whole records that came are kept in the part.
    download.closePanel();
    ASSERT_TRUE(WaitFor([&] { return peer.requests.last() == QByteArray::fromHex("0189000000"); }));
    EXPECT_FALSE(download.inProgress());
    EXPECT_TRUE(session.flags().linkReady);
    EXPECT_FALSE(session.transfers().running(Transfer::EventLog));
    EXPECT_EQ(download.bar1().value, 0u);
    // What arrived stays beside the target, and the user is told where.
    const QString part = work.filePath("log.bbx.part");
    EXPECT_EQ(ReadAll(part), QByteArray(512, 'x'));
    EXPECT_FALSE(QFile::exists(work.filePath("log.bbx")));
    EXPECT_EQ(messages.last(), QStringLiteral("Принятые данные сохранены в файле ") + part);
}

// "Отключить устройство" during a download stops the terminal's stream and
// says the user cancelled; a lost line says the link was lost.
TEST_F(DownloadTest, DisconnectingDuringADownloadStopsTheStreamAndSaysWhy)
{
    files.path = work.filePath("log.bbx");
    download.openPanel(DownloadKind::EventLog);
    download.request(false);
    deliver({ChunkReply(1, 0, 0, 3000, 1000, QByteArray(1000, 'x'))});
    // Clearing the earlier boxes makes the cancel text the first prompt to check.
    prompts.boxes.clear();
    session.disconnectByUser();
    ASSERT_TRUE(WaitFor([&] { return peer.requests.contains(QByteArray::fromHex("0189000000")); }));
    EXPECT_FALSE(download.inProgress());
    ASSERT_FALSE(prompts.texts().isEmpty());
    EXPECT_TRUE(prompts.texts().front().startsWith(QStringLiteral("Загрузка файла отменена пользователем")))
        << prompts.texts().front().toStdString();
    // The part is kept here as on the other cancels.
    EXPECT_EQ(ReadAll(work.filePath("log.bbx.part")), QByteArray(512, 'x'));
}

TEST(ReceivedText, UnitsFollowDecimalThresholds)
{
    struct Case { std::uint32_t total; const char* text; };
    // Values are divided by a power of 1024. The unit steps up at 1024 bytes, then only above
    // 1024000 and above 1024000000. So 1024000 bytes stays 1000.000 KB, 1030000 / 1048576 = 0.982
    // MB, and 1024000001 / 1073741824 = 0.954 GB.
    const Case cases[] = {
        {0, "1/2  (Принято 0.000 B)"},
        {1023, "1/2  (Принято 1023.000 B)"},
        {1024, "1/2  (Принято 1.000 KB)"},
        {1024000, "1/2  (Принято 1000.000 KB)"},
        {1030000, "1/2  (Принято 0.982 MB)"},
        {1024000000, "1/2  (Принято 976.563 MB)"},
        {1024000001, "1/2  (Принято 0.954 GB)"},
        {4294967295u, "1/2  (Принято 4.000 GB)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(eventlog::ReceivedText(1, 2, c.total), QString::fromUtf8(c.text)) << c.total;
    // Counts at the 32-bit maximum print in full.
    EXPECT_EQ(eventlog::ReceivedText(4294967295u, 4294967295u, 1), QStringLiteral("4294967295/4294967295  (Принято 1.000 B)"));
}

TEST(SuggestedEventLogName, TimeThenDate)
{
    EXPECT_EQ(eventlog::SuggestedEventLogName(QDateTime(QDate(2026, 12, 11), QTime(14, 5, 9))),
              QStringLiteral("BlackBox_14.05.09 - 11.12.2026"));
}

class SimulatedDownload : public ::testing::Test {
protected:
    void SetUp() override
    {
        options.baud = 0;
        options.records = 120;
        // clock is declared before simulator, so it is built first and outlives it.
        simulator = std::make_unique<sim::Simulator>(options, clock);
        ASSERT_TRUE(session.connectToPort(simulator->slavePath()));
    }

    bool run()
    {
        bool done = false;
        QObject::connect(&download, &RequestFile::finished, [&](bool complete) { done = complete; });
        return WaitFor([&] { return !download.inProgress(); }, 20000) && done;
    }

    QTemporaryDir work;
    sim::Scheduler clock;
    sim::TerminalOptions options;
    std::unique_ptr<sim::Simulator> simulator;
    RecordingPrompts prompts{false};
    GivenFiles files;
    test::NoticeSession session{prompts};
    RequestFile download{session, prompts, files};
};

TEST_F(SimulatedDownload, WholeLogAndAnInterval)
{
    files.path = work.filePath("all.bbx");
    download.openPanel(DownloadKind::EventLog);
    download.request(false);
    ASSERT_TRUE(run());
    const QByteArray all = ReadAll(files.path);
    ASSERT_EQ(all.size(), 120 * 512);
    const auto log = eventlog::DecodeEventLog(reinterpret_cast<const std::uint8_t*>(all.constData()), std::size_t(all.size()));
    ASSERT_EQ(log.size(), 120u);

    // The times of records 30 and 59 bound the interval, so the expected result is those 30
    // records, byte for byte as in the whole log.
    const std::uint32_t from = log.fixed(30).time;
    const std::uint32_t to = log.fixed(59).time;
    files.path = work.filePath("part.bbx");
    download.request(true, QDateTime::fromSecsSinceEpoch(from, Qt::UTC), QDateTime::fromSecsSinceEpoch(to, Qt::UTC));
    ASSERT_TRUE(run());
    const QByteArray part = ReadAll(files.path);
    EXPECT_EQ(part, all.mid(30 * 512, 30 * 512));
}

TEST_F(SimulatedDownload, ImagesWithBothExtensions)
{
    files.path = work.filePath("Image");
    download.openPanel(DownloadKind::Images);
    download.request(false);
    ASSERT_TRUE(run());
    const QStringList names = QDir(work.path()).entryList(QDir::Files, QDir::Name);
    // Images take the target's name, a five-digit number counted from 1, and the extension their
    // first bytes give.
    EXPECT_EQ(names, (QStringList{"Image_00001.jpg", "Image_00002.jpg", "Image_00003.jpg", "Image_00004.avi"}));
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Изображения считаны!")});
}

// One session on one simulated terminal, for downloads that outlive a terminal.
struct Station {
    // Builds a simulator on the shared clock, connects a session to it and opens the event-log
    // panel, so a test only sets the target and calls request or resume.
    explicit Station(const sim::TerminalOptions& options, sim::Scheduler& clock)
        : simulator(options, clock)
    {
        // Keeps only the payloads that start with 7, the download requests, so a test can check
        // what a resumed download asked for.
        QObject::connect(&simulator.device(), &sim::TerminalDevice::requestReceived, [this](const QByteArray& payload) {
            if (payload.startsWith(char(7)))
                requests << payload;
        });
        session.connectToPort(simulator.slavePath());
        download.openPanel(DownloadKind::EventLog);
    }

    bool run()
    {
        bool done = false;
        QObject::connect(&download, &RequestFile::finished, [&](bool complete) { done = complete; });
        return WaitFor([&] { return !download.inProgress(); }, 20000) && done;
    }

    sim::Simulator simulator;
    RecordingPrompts prompts{false};
    GivenFiles files;
    test::NoticeSession session{prompts};
    RequestFile download{session, prompts, files};
    QList<QByteArray> requests;
};

// Reads the 32-bit big-endian time at bytes 8 to 11 of the record at index, each record being 512
// bytes.
std::uint32_t TimeOfRecord(const QByteArray& log, qsizetype index)
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(log.constData()) + index * 512 + 8;
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// A download cut off on the line and continued from its kept part gives the
// file an uninterrupted download of the same interval gives, wherever the cut
// fell. Records come three to a time, so a cut can fall between two records
// of one time; the records of that time already kept arrive again and are
// dropped. Where the bytes after the last kept record show a later time, the
// download goes on from that time and nothing kept arrives again. The identity
// reply takes 97 bytes, a chunk 1022 (1000 data bytes).
TEST(ResumedDownload, EqualsAnUninterruptedOne)
{
    sim::Scheduler clock;
    sim::TerminalOptions options;
    options.baud = 0;
    options.records = 60;
    // Three records share each time, starting at 1796947200.
    options.recordsPerTime = 3;
    options.startTime = 1796947200;
    QTemporaryDir work;

    QByteArray all;
    {
        // An uninterrupted download of the whole log gives the reference bytes; its Station is
        // gone before the cut cases begin.
        Station whole(options, clock);
        whole.files.path = work.filePath("all.bbx");
        whole.download.request(false);
        ASSERT_TRUE(whole.run());
        all = ReadAll(whole.files.path);
        ASSERT_EQ(all.size(), 60 * 512);
    }
    // Records 9 to 50: whole times at both ends.
    const QDateTime from = QDateTime::fromSecsSinceEpoch(TimeOfRecord(all, 9), Qt::UTC);
    const QDateTime to = QDateTime::fromSecsSinceEpoch(TimeOfRecord(all, 50), Qt::UTC);
    // Records 9 to 50 inclusive, 42 in all.
    const QByteArray interval = all.mid(9 * 512, 42 * 512);

    struct Case {
        const char* name;
        bool byInterval;
        qint64 cutAfter; // bytes of the event log's replies before the line goes silent
        int chunks; // chunks that arrive whole
        int keptRecords;
        bool seamWithinOneTime; // the next record carries the last kept one's time
    };
    // First case traced: 600 bytes into the second chunk the line goes silent, so one chunk of
    // 1000 data bytes has arrived whole. It holds one 512-byte record and a 488-byte tail, and
    // records 0 to 2 share a time. In the second case, 2000 bytes hold three records and record 3
    // starts a new time. In the last case, 21000 bytes hold 41 records and an 8-byte tail.
    const Case cases[] = {
        {"inside the second chunk, after the first record of a time", false, 1022 + 600, 1, 1, true},
        {"between two chunks, after the last record of a time", false, 2 * 1022, 2, 3, false},
        {"inside the fourth chunk, between two records of one time", false, 3 * 1022 + 10, 3, 5, true},
        {"inside the last chunk", false, 30 * 1022 + 700, 30, 58, true},
        {"an interval, between two records of one time", true, 1022 + 100, 1, 1, true},
        {"an interval, after the last record of a time", true, 2 * 1022 + 1, 2, 3, false},
        {"eight bytes into a record, too few to show its time", false, 21 * 1022 + 5, 21, 41, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray& expected = c.byInterval ? interval : all;
        const QString target = work.filePath("cut.bbx");
        {
            sim::TerminalOptions cut = options;
            // The silence counts the identity reply too, so its 97 bytes are added.
            cut.faults.silenceAfterBytes = 97 + c.cutAfter;
            Station broken(cut, clock);
            broken.files.path = target;
            c.byInterval ? broken.download.request(true, from, to) : broken.download.request(false);
            // Ticking starts only once exactly the whole chunks have come, so the part's contents
            // do not depend on timing.
            ASSERT_TRUE(WaitFor([&] { return broken.download.receivedBytes() == std::uint32_t(c.chunks) * 1000; }))
                << broken.download.receivedBytes();
            // Eleven silent ticks end the download by time-out, which keeps the part.
            for (int tick = 0; tick < 11; ++tick)
                broken.session.tick();
            ASSERT_FALSE(broken.download.inProgress());
        }
        const QByteArray part = ReadAll(target + ".part");
        ASSERT_EQ(part, expected.left(c.keptRecords * 512));
        EXPECT_FALSE(QFile::exists(target));
        const std::uint32_t seamTime = TimeOfRecord(part, c.keptRecords - 1);
        EXPECT_EQ(TimeOfRecord(expected, c.keptRecords) == seamTime, c.seamWithinOneTime);
        // The tail is what arrived past the last whole record: 1000 - 512 = 488 bytes in the first
        // case and 21000 - 20992 = 8 in the last.
        const qsizetype tail = c.chunks * 1000 - c.keptRecords * 512;
        // value_or gives an empty KeptPart when nothing is read, so the check fails instead of
        // crashing.
        EXPECT_EQ(eventlog::ReadKept(target).value_or(eventlog::KeptPart{}).tail, expected.mid(c.keptRecords * 512, tail));

        Station fresh(options, clock);
        fresh.files.path = target + ".part";
        fresh.download.resume();
        ASSERT_TRUE(fresh.run()) << fresh.prompts.texts().join(u'|').toStdString();
        EXPECT_EQ(ReadAll(target), expected);
        // A finished resume leaves neither the part nor its .json.
        EXPECT_FALSE(QFile::exists(target + ".part"));
        EXPECT_FALSE(QFile::exists(target + ".part.json"));
        // Asked from the seam's time (or the next record's, when the tail
        // shows it) to the interval's end, or to the latest time for a
        // download of every record.
        const std::uint32_t start = c.seamWithinOneTime ? seamTime : TimeOfRecord(expected, c.keptRecords);
        const QByteArray request = QByteArray("\x07\x01", 2) + Le(start, 4)
            + Le(c.byInterval ? std::uint32_t(to.toSecsSinceEpoch()) : 0xFFFFFFFFu, 4);
        // A single download request shows the resume asked once, from the seam or the record after
        // it.
        EXPECT_EQ(fresh.requests, QList<QByteArray>{request});
        // Removed so that each case starts with no target, which the check after the cut depends
        // on.
        QFile::remove(target);
    }
}

// A part that cannot be continued stays as it was, and the user is told why.
TEST(ResumedDownload, RefusedWithoutItsIntervalOrItsRecords)
{
    sim::Scheduler clock;
    sim::TerminalOptions options;
    options.baud = 0;
    // The parts here hold at most two records and a tail from the third, so ten records are
    // enough.
    options.records = 10;
    options.startTime = 1796947200;
    QTemporaryDir work;
    QByteArray log;
    {
        Station whole(options, clock);
        whole.files.path = work.filePath("log.bbx");
        whole.download.request(false);
        ASSERT_TRUE(whole.run());
        log = ReadAll(whole.files.path);
    }
    const QString target = work.filePath("cut.bbx");
    const QString seamMissing = QStringLiteral(
        "Записи, на которых прервалась загрузка, в журнале терминала не найдены!\rЗагрузка файла отменена..."
        "\rПринятые данные сохранены в файле ") + target + ".part";
    // The second record as the terminal holds it, but for one byte.
    QByteArray altered = log.mid(512, 512);
    // The changed byte lies past the time field at bytes 8 to 11, so the record keeps its time but
    // differs from the terminal's copy.
    altered[100] = char(altered[100] ^ 0x55);
    // The first 100 bytes of the third record, but for one byte.
    QByteArray alteredTail = log.mid(1024, 100);
    // The changed tail byte also lies past the time field, so the tail still shows the third
    // record's time.
    alteredTail[50] = char(alteredTail[50] ^ 0x55);
    // A .json whose base64 tail does not match the bytes that follow the part's records in the
    // terminal's log.
    const QByteArray tailed = "{\"from\": 0, \"to\": 0, \"tail\": \"" + alteredTail.toBase64() + "\"}";
    struct Case {
        const char* name;
        QByteArray part;
        const char* interval; // contents of the file beside the part, if any
        std::int64_t terminalStart; // the terminal whose log is asked
        QString text;
    };
    const QString noInterval = QStringLiteral("Невозможно продолжить загрузку!\r") + target
        + QStringLiteral(".part: нет сведений о запрошенном интервале (cut.bbx.part.json)");
    // In turn: no .json, a negative from, a terminal whose log starts at another time, a changed
    // record at the seam, and a changed tail after the part's end.
    const Case cases[] = {
        {"no interval beside the part", log.left(1024), nullptr, 1796947200, noInterval},
        {"not an interval", log.left(1024), "{\"from\": -1, \"to\": 0}", 1796947200, noInterval},
        {"the terminal's log has no such records", log.left(1024), "{\"from\": 0, \"to\": 0}", 1796940000, seamMissing},
        {"another record at the seam's time", log.left(512) + altered, "{\"from\": 0, \"to\": 0}", 1796947200,
         seamMissing},
        {"another record after the part's end", log.left(1024), tailed.constData(), 1796947200, seamMissing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case's .json is removed so that a case without one really has none.
        QFile::remove(target + ".part.json");
        QFile part(target + ".part");
        ASSERT_TRUE(part.open(QIODevice::WriteOnly | QIODevice::Truncate));
        part.write(c.part);
        part.close();
        if (c.interval) {
            QFile json(target + ".part.json");
            ASSERT_TRUE(json.open(QIODevice::WriteOnly));
            json.write(c.interval);
        }
        sim::TerminalOptions other = options;
        other.startTime = c.terminalStart;
        Station fresh(other, clock);
        fresh.files.path = target;
        fresh.download.resume();
        ASSERT_TRUE(WaitFor([&] { return !fresh.download.inProgress(); }));
        EXPECT_EQ(fresh.prompts.texts(), QStringList{c.text});
        // The part must be left exactly as written, and no target made.
        EXPECT_EQ(ReadAll(target + ".part"), c.part);
        EXPECT_FALSE(QFile::exists(target));
    }
}

} // namespace
} // namespace orbel::test
