/*
 * Exercises ConfigHistory, which saves each configuration image read from a terminal byte for byte
 * in a folder named by the terminal key. Each file is named by the read's UTC time to the
 * millisecond and the model, such as "20261213T111931.123Z_2611.cfg". Entries list oldest first,
 * and the oldest are dropped once a per-terminal count or a byte bound over all terminals is
 * passed. Unsafe keys and linked folders are refused, and foreign or broken files are left in
 * place. DescribeHistory and HistoryJson report each entry's problem, or the settings changed
 * since the last readable entry.
 */
#include "config/io/ConfigImage.h"
#include "history/ConfigHistory.h"
#include "history/ConfigHistoryChanges.h"

#include <QDir>
#include <QJsonObject>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orbel {
namespace {

// Every read is stamped kStart plus some minutes, so names are predictable: minute 2 gives
// 11:21:31.123, the name "20261213T112131.123Z_2611.cfg".
const QDateTime kStart(QDate(2026, 12, 13), QTime(11, 19, 31, 123), Qt::UTC);

// A valid image whose course threshold (byte 50) is `course`.
QByteArray Image(int course)
{
    config::ConfigImage image{};
    config::WriteConfigHeader(image);
    // Setting one byte per call makes images of different courses differ, and gives
    // DescribeHistory a CourseEdit change to report.
    image[50] = std::uint8_t(course);
    config::SealConfigImage(image);
    return QByteArray(reinterpret_cast<const char*>(image.data()), qsizetype(image.size()));
}

void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QStringList Names(const QList<HistoryEntry>& entries)
{
    QStringList names;
    for (const HistoryEntry& e : entries)
        names << QFileInfo(e.path).fileName();
    return names;
}

class ConfigHistoryTest : public ::testing::Test {
protected:
    // Stores Image(course) for an M2611 terminal at kStart plus `minute` minutes. EXPECT rather
    // than ASSERT lets a test go on to its later checks after a refused write.
    QString keep(const ConfigHistory& history, const QString& key, int minute, int course = 10)
    {
        QString error;
        const QString path = history.keep(key, TerminalModel::M2611, Image(course), kStart.addSecs(60 * minute), &error);
        EXPECT_FALSE(path.isEmpty()) << error.toStdString();
        return path;
    }

    QTemporaryDir dir;
};

TEST_F(ConfigHistoryTest, KeepsImagesByteForByteOldestFirst)
{
    const ConfigHistory history(dir.path());
    // The reads are kept out of time order, yet entries must come back sorted by the time in their
    // names: minute 0 first, minute 2 (course 30) last.
    keep(history, "861234567890123", 2, 30);
    const QString first = keep(history, "861234567890123", 0, 10);
    keep(history, "861234567890123", 1, 20);

    const QList<HistoryEntry> entries = history.entries("861234567890123");
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].path, first);
    EXPECT_EQ(QFileInfo(first).dir().path(), dir.filePath("861234567890123"));
    EXPECT_EQ(Names(entries).first(), "20261213T111931.123Z_2611.cfg");
    EXPECT_EQ(entries[0].time, kStart);
    EXPECT_EQ(entries[0].model, TerminalModel::M2611);
    QFile file(entries[2].path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), Image(30));

    // Two reads in one millisecond are two entries.
    keep(history, "861234567890123", 0);
    EXPECT_EQ(history.entries("861234567890123").size(), 4);
    EXPECT_EQ(history.terminals(), QStringList{"861234567890123"});
}

TEST_F(ConfigHistoryTest, OldestDroppedBeyondEachLimit)
{
    // Limits are {count per terminal, bytes over all terminals}, as the cases bear out.
    struct Case {
        const char* name;
        HistoryLimits limits;
        int keptA; // reads of terminal A (minutes 0, 2, 4, ...), then of B (1, 3, ...)
        int keptB;
        QStringList leftA;
        QStringList leftB;
    };
    const qint64 image = config::kConfigImageSize;
    // With {3, 100 images}, A's five reads at minutes 0 to 8 leave the newest three, minutes 4, 6
    // and 8. With {50, 3 images} the keeps go A0, B1, A2, B3. The fourth image passes three, so A0
    // goes, as the oldest over all terminals. With a 10-byte bound, A0 stays alone until B1
    // removes it.
    const Case cases[] = {
        {"per terminal", {3, 100 * image}, 5, 1,
         {"20261213T112331.123Z_2611.cfg", "20261213T112531.123Z_2611.cfg", "20261213T112731.123Z_2611.cfg"},
         {"20261213T112031.123Z_2611.cfg"}},
        {"all terminals", {50, 3 * image}, 2, 2,
         {"20261213T112131.123Z_2611.cfg"}, {"20261213T112031.123Z_2611.cfg", "20261213T112231.123Z_2611.cfg"}},
        // The read just kept stays even when it alone is over the bound.
        {"one file over", {50, 10}, 1, 1, {}, {"20261213T112031.123Z_2611.cfg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        const ConfigHistory history(root.path(), c.limits);
        // A is read at even minutes and B at odd ones, alternating, so every keep is newer than
        // all earlier ones.
        for (int i = 0; i < std::max(c.keptA, c.keptB); ++i) {
            if (i < c.keptA)
                keep(history, "A", 2 * i);
            if (i < c.keptB)
                keep(history, "B", 2 * i + 1);
        }
        EXPECT_EQ(Names(history.entries("A")), c.leftA);
        EXPECT_EQ(Names(history.entries("B")), c.leftB);
    }
}

TEST_F(ConfigHistoryTest, TerminalTextNeverPicksAPath)
{
    struct Case {
        const char* imei;
        const char* type;
        const char* key;
    };
    const Case cases[] = {
        {"861234567890123", "2611", "861234567890123"},
        {"../../etc/passwd", "", "etcpasswd"},
        {"", "2611/../x", "2611..x"},
        {"..", "", "unknown"},
        {"", "", "unknown"},
    };
    // As the cases show, the IMEI is used when present and the type otherwise. Slashes and a
    // leading run of dots are dropped, and an empty result becomes "unknown".
    for (const Case& c : cases)
        EXPECT_EQ(ConfigHistory::terminalKey(c.imei, c.type), c.key) << c.imei;

    const ConfigHistory history(dir.filePath("history"));
    // keep() refuses a key that is not already safe: it returns an empty path and an error text,
    // lists nothing and makes no folder outside the root.
    for (const char* key : {"../outside", "a/b", "", ".hidden"}) {
        QString error;
        EXPECT_TRUE(history.keep(key, TerminalModel::Other, Image(1), kStart, &error).isEmpty()) << key;
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(history.entries(key).isEmpty());
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("outside")));
}

TEST_F(ConfigHistoryTest, ForeignAndBrokenFilesAreLeftAlone)
{
    const ConfigHistory history(dir.path(), {2, 1 << 20});
    const QString folder = dir.filePath("861234567890123");
    keep(history, "861234567890123", 0, 10);
    Write(folder + "/notes.txt", "mine");
    Write(folder + "/20261213T000000.000Z_9999.cfg", Image(1));                  // unknown model
    Write(folder + "/20261313T000000.000Z_2611.cfg", Image(1));                  // no such date
    Write(folder + "/20261213T111500.000Z_2611.cfg", Image(20).left(100));       // truncated
    ASSERT_TRUE(QDir(folder).mkdir("20261213T111600.000Z_2611.cfg"));              // a folder
    Write(dir.filePath("elsewhere.cfg"), Image(5));
    ASSERT_TRUE(QFile::link(dir.filePath("elsewhere.cfg"), folder + "/20261213T111700.000Z_2611.cfg"));

    // Only the truncated file and the kept image are listed. The other name, the unknown model,
    // the impossible date, the folder and the link are skipped, but a well-named regular file is
    // listed even when it is short.
    EXPECT_EQ(Names(history.entries("861234567890123")),
              (QStringList{"20261213T111500.000Z_2611.cfg", "20261213T111931.123Z_2611.cfg"}));
    const QList<HistoryRow> rows = DescribeHistory(history.entries("861234567890123"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows[0].problem.contains("100 байт")) << rows[0].problem.toStdString();
    EXPECT_TRUE(rows[1].problem.isEmpty());
    EXPECT_FALSE(rows[1].changes.has_value()); // nothing readable before it

    // Pruning counts and removes only whole images: the truncated file stays.
    keep(history, "861234567890123", 5);
    keep(history, "861234567890123", 6);
    // With a count of two, the minute-0 image is dropped once minutes 5 and 6 are kept.
    EXPECT_EQ(Names(history.entries("861234567890123")),
              (QStringList{"20261213T111500.000Z_2611.cfg", "20261213T112431.123Z_2611.cfg",
                           "20261213T112531.123Z_2611.cfg"}));
    // Files the history does not own survive the pruning, as does the link's target.
    for (const char* left : {"/notes.txt", "/20261213T000000.000Z_9999.cfg", "/20261313T000000.000Z_2611.cfg"})
        EXPECT_TRUE(QFile::exists(folder + left)) << left;
    EXPECT_TRUE(QFile::exists(dir.filePath("elsewhere.cfg")));
}

// A large file planted under an entry's name is not counted toward the bound
// on all terminals: the real entries stay.
TEST_F(ConfigHistoryTest, PlantedFileDoesNotPushOutTheEntries)
{
    const ConfigHistory history(dir.path());
    const QString folder = dir.filePath("861234567890123");
    keep(history, "861234567890123", 0);
    Write(folder + "/20261213T000000.000Z_2611.cfg", QByteArray(5 * 1024 * 1024, 'x'));
    keep(history, "861234567890123", 1);
    keep(history, "861234567890124", 2);
    // The planted file is listed as a third entry, yet no keep removes anything, and the file
    // keeps its full size.
    EXPECT_EQ(history.entries("861234567890123").size(), 3);
    EXPECT_EQ(history.entries("861234567890124").size(), 1);
    EXPECT_EQ(QFileInfo(folder + "/20261213T000000.000Z_2611.cfg").size(), 5 * 1024 * 1024);
}

// A terminal folder that is a link would put the history wherever it points.
TEST_F(ConfigHistoryTest, LinkedTerminalFolderIsRefused)
{
    QTemporaryDir elsewhere;
    // A link to another temporary folder takes the terminal folder's name before the history is
    // made.
    ASSERT_TRUE(QFile::link(elsewhere.path(), dir.filePath("861234567890123")));
    const ConfigHistory history(dir.path());
    QString error;
    EXPECT_TRUE(history.keep("861234567890123", TerminalModel::M2611, Image(1), kStart, &error).isEmpty());
    EXPECT_TRUE(error.contains("символической ссылкой")) << error.toStdString();
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
}

TEST_F(ConfigHistoryTest, UnwritableFolderIsAnErrorNotAFile)
{
    Write(dir.filePath("file"), "x");
    const ConfigHistory history(dir.filePath("file"));
    QString error;
    EXPECT_TRUE(history.keep("861234567890123", TerminalModel::M2611, Image(1), kStart, &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(ConfigHistoryTest, EachEntryListsTheSettingsChangedSinceThePreviousOne)
{
    const ConfigHistory history(dir.path());
    keep(history, "861234567890123", 0, 10);
    keep(history, "861234567890123", 1, 10);
    // A 4096-byte file of 'x' falls between minutes 1 and 2 by its name time (11:21:00.000). The
    // rows are therefore minute 0, minute 1, the broken file, then minute 2.
    Write(dir.filePath("861234567890123/20261213T112100.000Z_2611.cfg"), QByteArray(4096, 'x'));
    keep(history, "861234567890123", 2, 90);

    const QList<HistoryRow> rows = DescribeHistory(history.entries("861234567890123"));
    ASSERT_EQ(rows.size(), 4);
    EXPECT_FALSE(rows[0].changes.has_value());
    EXPECT_EQ(rows[1].changes, QStringList());
    EXPECT_EQ(rows[2].problem, "Неправильный файл конфигурации!");
    // Minute 2 is compared with minute 1, skipping the broken row, so the course change reads 10
    // -> 90.
    EXPECT_EQ(rows[3].changes, QStringList{"CourseEdit: \"10\" -> \"90\""});

    // In the JSON, time is UTC ISO 8601 with milliseconds, a missing changes list is null, and the
    // model is written as "2611".
    const QJsonArray json = HistoryJson(rows);
    EXPECT_EQ(json[0].toObject().value("time").toString(), "2026-12-13T11:19:31.123Z");
    EXPECT_TRUE(json[0].toObject().value("changes").isNull());
    EXPECT_EQ(json[2].toObject().value("problem").toString(), "Неправильный файл конфигурации!");
    EXPECT_EQ(json[3].toObject().value("model").toString(), "2611");
    EXPECT_EQ(json[3].toObject().value("changes").toArray().size(), 1);
}

} // namespace
} // namespace orbel
