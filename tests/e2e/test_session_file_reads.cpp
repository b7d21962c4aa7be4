/*
 * Runs the session's file downloads against a scripted peer and against the simulator. Each test
 * starts a read, delivers chunk replies, then inspects the working directory, the log, the prompts
 * and the transfer state. Acceleration profiles and raw measurements land in one folder per
 * download as numbered files; profile names also carry the time stamp their data starts with.
 * Ephemerides go to a folder named by the terminal's IMEI or model, and fuel limits go to a file
 * named by the IMEI. A failed read leaves a .part file beside the target and shows one box.
 */
#include "common/NoticeSession.h"
#include "e2e/SessionTestKit.h"

#include "link/Packet.h"
#include "sim/Scheduler.h"
#include "sim/Simulator.h"
#include "sim/TerminalDevice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>

#include <gtest/gtest.h>

namespace orbel::test {
namespace {

// 2026-12-11 14:05:33 as seconds since 1970, little-endian.
const QByteArray kStamp = QByteArray::fromHex("2d031c6b");

class FileReadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        session.setWorkingDirectory(work.path());
        ASSERT_TRUE(session.connectToPort(peer.path()));
    }

    void identify(const QString& imei)
    {
        peer.reply(IdentityReply(QStringLiteral("2611"), imei));
        // The first identity reply after connecting clears firstIdentPending, so waiting on it
        // confirms the IMEI was taken.
        ASSERT_TRUE(WaitFor([&] { return !session.flags().firstIdentPending; }));
    }

    // Sends the replies and waits until the session has handled them all.
    void deliver(const QList<QByteArray>& replies)
    {
        for (const QByteArray& r : replies)
            peer.reply(r);
        // The marker ack is sent after the other replies. Once the session records it, the replies
        // ahead of it have been handled. marker is a byte, so it wraps after 255 deliveries.
        peer.reply(AckReply(9, ++marker));
        ASSERT_TRUE(WaitFor([&] { return session.replies().ack[1] == marker; }));
    }

    // Names are sorted and exclude . and .., so comparisons do not depend on directory order.
    QStringList entries(const QString& path) const
    {
        return QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir work;
    RecordingPrompts prompts{false};
    test::NoticeSession session{prompts};
    SessionLog log{session};
    ScriptedPeer peer;
    std::uint8_t marker = 0;
};

TEST_F(FileReadTest, TwoAccelerationProfilesLandInOneFolder)
{
    session.readAccelProfiles();
    // Profile 1 gets 1000 bytes, an empty chunk, then a 10-byte 0x83 chunk, 1010 bytes in all.
    // Profile 2 is a single 0x83 chunk. Each file name takes its number and the time from the
    // stamp its data begins with.
    deliver({
        ProfileChunkReply(0x03, 1, kStamp + QByteArray(996, 'a')),
        ProfileChunkReply(0x03, 1, QByteArray()), // empty chunks are ignored
        ProfileChunkReply(0x83, 1, QByteArray(10, 'b')),
        ProfileChunkReply(0x83, 2, kStamp + QByteArray(4, 'c')),
    });
    const QStringList folders = entries(work.path());
    ASSERT_EQ(folders.size(), 1);
    EXPECT_TRUE(folders[0].endsWith(QStringLiteral(" prof_acceler")));
    const QString folder = QDir(work.path()).filePath(folders[0]);
    EXPECT_EQ(entries(folder), (QStringList{QStringLiteral("1__11.12.2026_14.05.33.apr"),
                                            QStringLiteral("2__11.12.2026_14.05.33.apr")}));
    QFile first(QDir(folder).filePath(QStringLiteral("1__11.12.2026_14.05.33.apr")));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), kStamp + QByteArray(996, 'a') + QByteArray(10, 'b'));
    EXPECT_EQ(log.messages, (QStringList{QStringLiteral("устройство подключено"), QStringLiteral("считан проф.ускор. №1"),
                                         QStringLiteral("считан проф.ускор. №2")}));
    // The terminal does not say how many files follow: the time-out ends the
    // read silently, as data arrived.
    std::optional<DownloadedFiles> finished;
    // The handler is connected only now, so it catches the signal sent when the ticks end the
    // read.
    QObject::connect(&session, &TerminalSession::downloadFinished, [&](DownloadKind kind, const DownloadedFiles& files) {
        EXPECT_EQ(kind, DownloadKind::AccelProfiles);
        finished = files;
    });
    for (int tick = 0; tick < 7; ++tick)
        session.tick();
    EXPECT_TRUE(prompts.boxes.isEmpty());
    EXPECT_FALSE(session.transfers().running(Transfer::AccelProfiles));
    EXPECT_TRUE(session.flags().linkReady);
    // The end names the folder and the files written, and the download stays
    // listed for the profile viewer.
    ASSERT_TRUE(finished);
    const QStringList paths{QDir(folder).filePath(QStringLiteral("1__11.12.2026_14.05.33.apr")),
                            QDir(folder).filePath(QStringLiteral("2__11.12.2026_14.05.33.apr"))};
    // Files are listed as full paths in order of arrival, and lastDownload keeps the same list
    // after the read has ended.
    EXPECT_EQ(finished->files, paths);
    EXPECT_EQ(session.lastDownload(DownloadKind::AccelProfiles).files, paths);
    EXPECT_EQ(log.messages.last(), QStringLiteral("сохранено в папке ") + QDir::toNativeSeparators(folder)
                                       + QStringLiteral(": 1__11.12.2026_14.05.33.apr, 2__11.12.2026_14.05.33.apr"));
}

TEST_F(FileReadTest, RawMeasurementsAreNumberedFiles)
{
    session.readRawMeasurements();
    // Raw measurements carry no stamp, so their files are named just by number: 1.rpr holds 1005
    // bytes and 2.rpr holds 3.
    deliver({
        ProfileChunkReply(0x02, 1, QByteArray(1000, 'r')),
        ProfileChunkReply(0x82, 1, QByteArray(5, 's')),
        ProfileChunkReply(0x82, 2, QByteArray(3, 't')),
    });
    const QStringList folders = entries(work.path());
    ASSERT_EQ(folders.size(), 1);
    EXPECT_TRUE(folders[0].endsWith(QStringLiteral(" raw_meas")));
    EXPECT_EQ(entries(QDir(work.path()).filePath(folders[0])), (QStringList{"1.rpr", "2.rpr"}));
    // mid(1) skips the connect message.
    EXPECT_EQ(log.messages.mid(1), (QStringList{QStringLiteral("Загрузка \"сырых измерений\"..."),
                                                QStringLiteral("считан файл \"сырые измерение\" №1"),
                                                QStringLiteral("считан файл \"сырые измерение\" №2")}));
}

TEST_F(FileReadTest, EphemeridesAreNamedByTheirTimeUnderTheTerminalsFolder)
{
    struct Case {
        const char* imei;
        const char* folder;
    };
    // The folder is named by the IMEI, or by the model 2611 when the IMEI is empty. Dots and
    // slashes are dropped, so ../../etc/x becomes etcx inside the working directory.
    const Case cases[] = {
        {"861234567890123", "861234567890123__ephemeris"},
        {"", "2611__ephemeris"},
        {"../../etc/x", "etcx__ephemeris"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.imei);
        identify(QString::fromLatin1(c.imei));
        session.readEphemerides();
        // 1000 bytes plus 7 bytes make the 1007-byte file checked below.
        deliver({FileChunkReply(0x06, kStamp + QByteArray(996, 'e')), FileChunkReply(0x86, QByteArray(7, 'f'))});
        const QString folder = QDir(work.path()).filePath(QString::fromLatin1(c.folder));
        EXPECT_EQ(entries(folder), QStringList{QStringLiteral("11.12.2026_14.05.3.ef")});
        QFile file(QDir(folder).filePath(QStringLiteral("11.12.2026_14.05.3.ef")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.size(), 1007);
        EXPECT_EQ(log.messages.mid(log.messages.size() - 3),
                  (QStringList{QStringLiteral("Загрузка эффемерид..."), QStringLiteral("считаны эффемериды"),
                               QStringLiteral("сохранено в папке ") + QDir::toNativeSeparators(folder)
                                   + QStringLiteral(": 11.12.2026_14.05.3.ef")}));
        EXPECT_EQ(session.lastDownload(DownloadKind::Ephemerides).files,
                  QStringList{QDir(folder).filePath(QStringLiteral("11.12.2026_14.05.3.ef"))});
        EXPECT_FALSE(session.transfers().running(Transfer::Ephemerides));
        EXPECT_TRUE(session.flags().linkReady);
        EXPECT_TRUE(session.dataReadMenuEnabled());
        // Disconnecting and reconnecting makes the next case's identity reply the first one again.
        session.disconnectTerminal();
        ASSERT_TRUE(session.connectToPort(peer.path()));
    }
    // Three cases give three separate folders.
    EXPECT_EQ(entries(work.path()).size(), 3);
}

TEST_F(FileReadTest, FuelLimitsTableIsSavedUnderTheImei)
{
    identify(QStringLiteral("861234567890123"));
    session.readFuelLimits();
    EXPECT_TRUE(session.transfers().running(Transfer::FuelLimits));
    // There is no folder here: the 1020-byte table is written straight into the working directory.
    deliver({FileChunkReply(0x07, QByteArray(1000, 'l')), FileChunkReply(0x87, QByteArray(20, 'm'))});
    const QStringList files = entries(work.path());
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].startsWith(QStringLiteral("861234567890123_")));
    EXPECT_TRUE(files[0].endsWith(QStringLiteral("_fuelallow.db")));
    EXPECT_EQ(QFileInfo(QDir(work.path()).filePath(files[0])).size(), 1020);
    EXPECT_EQ(log.messages.last(), QStringLiteral("считаны лимиты топлива"));
    EXPECT_FALSE(session.transfers().running(Transfer::FuelLimits));
    EXPECT_TRUE(session.flags().linkReady);
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// These chunks carry no position: a packet the line spoiled cannot be placed,
// so the read fails, the target is not written and what arrived before the
// loss is kept beside it.
TEST_F(FileReadTest, ASpoiledPacketFailsTheRead)
{
    identify(QStringLiteral("861234567890123"));
    const QString target = work.filePath(QStringLiteral("f.db"));
    session.readFuelLimits(target);
    // The frame of what would be the second chunk gets its last byte altered, and it is written
    // raw between the first and the last chunk.
    QByteArray spoiled = FramePacket(FileChunkReply(0x07, QByteArray(1000, 'y')));
    spoiled[spoiled.size() - 1] = char(spoiled.back() ^ 0x5A);
    peer.reply(FileChunkReply(0x07, QByteArray(1000, 'x')));
    peer.writeRaw(spoiled);
    deliver({FileChunkReply(0x87, QByteArray(20, 'z'))});
    EXPECT_FALSE(session.transfers().running(Transfer::FuelLimits));
    EXPECT_TRUE(session.flags().linkReady);
    EXPECT_FALSE(QFile::exists(target));
    // The .part file holds only the 1000 bytes from before the loss. The last chunk, which came
    // after it, is not appended.
    EXPECT_EQ(ReadAll(target + QStringLiteral(".part")), QByteArray(1000, 'x'));
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Ошибка при получении файла лимитов топлива!\r"
                                                          "Потерян блок данных (пакет с ошибкой на линии связи)\r"
                                                          "Принятые данные сохранены в файле ")
                                           + target + QStringLiteral(".part")});
}

// The terminal never says how long a file is: a read that goes on past the
// largest file of its kind is stopped there.
TEST_F(FileReadTest, AReadThatNeverEndsStopsAtItsLimit)
{
    identify(QStringLiteral("861234567890123"));
    session.readEphemerides();
    QList<QByteArray> chunks;
    // There are 66 chunks of 1000 bytes. The first 65 give 65000 bytes, but the 66th would bring
    // the file to 66000, past 65536, so the read stops with 65000 bytes in the part file.
    for (int i = 0; i < 66; ++i)
        chunks << FileChunkReply(0x06, kStamp + QByteArray(996, 'e'));
    deliver(chunks);
    const QString folder = QDir(work.path()).filePath(QStringLiteral("861234567890123__ephemeris"));
    EXPECT_EQ(entries(folder), QStringList{QStringLiteral("11.12.2026_14.05.3.ef.part")});
    EXPECT_EQ(QFileInfo(QDir(folder).filePath(QStringLiteral("11.12.2026_14.05.3.ef.part"))).size(), 65000);
    EXPECT_FALSE(session.transfers().running(Transfer::Ephemerides));
    ASSERT_EQ(prompts.boxes.size(), 1);
    EXPECT_TRUE(prompts.boxes[0].text.contains(QStringLiteral("Файл больше 65536 байт, чтение остановлено")))
        << prompts.boxes[0].text.toStdString();
}

// Numbered files come one after the other: a chunk of the next file while one
// is unfinished means its last chunk was lost. The files complete before stay,
// the unfinished one is kept as a part and the terminal is told to stop.
TEST_F(FileReadTest, AProfileWhoseLastChunkIsLostFailsTheRead)
{
    session.readAccelProfiles();
    // Profile 1 closes normally. Profile 2 gets only a first chunk before profile 3 begins, which
    // ends the read. File 3 is never written, and file 2's part file is named without the stamp.
    deliver({
        ProfileChunkReply(0x03, 1, kStamp + QByteArray(996, 'a')),
        ProfileChunkReply(0x83, 1, QByteArray(10, 'b')),
        ProfileChunkReply(0x03, 2, kStamp + QByteArray(996, 'c')),
        ProfileChunkReply(0x03, 3, kStamp + QByteArray(996, 'd')),
    });
    const QStringList folders = entries(work.path());
    ASSERT_EQ(folders.size(), 1);
    const QString folder = QDir(work.path()).filePath(folders[0]);
    EXPECT_EQ(entries(folder),
              (QStringList{QStringLiteral("1__11.12.2026_14.05.33.apr"), QStringLiteral("2.apr.part")}));
    EXPECT_EQ(ReadAll(QDir(folder).filePath(QStringLiteral("2.apr.part"))), kStamp + QByteArray(996, 'c'));
    EXPECT_FALSE(session.transfers().running(Transfer::AccelProfiles));
    // The stop request sent to the terminal is matched byte for byte.
    ASSERT_TRUE(WaitFor([&] { return peer.requests.contains(QByteArray::fromHex("0190000000")); }));
    ASSERT_EQ(prompts.boxes.size(), 1);
    EXPECT_TRUE(prompts.boxes[0].text.startsWith(QStringLiteral("Ошибка при получении файла профиля ускорения!\r"
                                                                "Потерян блок данных (файл №2 не закончен)")))
        << prompts.boxes[0].text.toStdString();
}

// The simulated terminal's profiles travel whole.
TEST(SimFileReadTest, ProfilesFromTheSimulatedTerminal)
{
    QTemporaryDir work;
    sim::Scheduler clock;
    sim::TerminalOptions options;
    options.baud = 0;
    // With three profiles, the test waits for three "read" log lines.
    options.profiles = 3;
    sim::Simulator simulator(options, clock);
    RecordingPrompts prompts{false};
    test::NoticeSession session(prompts);
    SessionLog log(session);
    session.setWorkingDirectory(work.path());
    ASSERT_TRUE(session.connectToPort(simulator.slavePath()));
    session.readAccelProfiles();
    ASSERT_TRUE(WaitFor([&] { return log.messages.filter(QStringLiteral("считан проф.ускор.")).size() == 3; }));
    const QStringList folders = QDir(work.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(folders.size(), 1);
    const QStringList files = QDir(QDir(work.path()).filePath(folders[0])).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 3);
    // Files sort by name, so entry i must be profile i + 1.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(files[i].startsWith(QString::number(i + 1) + QStringLiteral("__")));
        EXPECT_TRUE(files[i].endsWith(QStringLiteral(".apr")));
    }
}

} // namespace
} // namespace orbel::test
