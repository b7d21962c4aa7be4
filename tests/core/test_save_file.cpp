/*
 * Tests the saving helpers SaveWhole, SaveThrough, SaveStream and SaveSettings in temporary
 * directories. FileSizeLimit makes writes beyond a byte count fail the way a full disk does. Every
 * writer must fail with a message, keep the old file and leave no other entry. A stream keeps a
 * part file of whole records only, and replaces its target only on commit. A settings save keeps
 * earlier keys. Read and Bytes supply file contents and patterned data.
 */
#include "common/FileSizeLimit.h"
#include "core/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace orbel {
namespace {

using test::FileSizeLimit;

// Returns the marker "<missing>" when the file cannot be opened, so an absent file fails
// comparisons with a readable value rather than an empty array.
QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Letters cycle through 26 values from first, so index 27 gives 'b' for the default 'a'. A cut or
// shifted copy then shows up in comparisons.
QByteArray Bytes(qsizetype size, char first = 'a')
{
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(first + i % 26);
    return bytes;
}

// Pairs a label for SCOPED_TRACE with a save call of one common signature.
struct Writer {
    const char* name;
    std::function<bool(const QString& path, QString* error)> save;
};

// Each way of saving, on a disk with room for 1000 bytes of a 3000-byte
// file: it fails with the disk's reason, the old file stays as it was and
// nothing else is left beside it.
TEST(SaveFile, EveryWriterFailsOnAFullDiskAndKeepsTheOldFile)
{
    const QByteArray data = Bytes(3000);
    const Writer writers[] = {
        {"whole", [&](const QString& path, QString* error) { return SaveWhole(path, data, error); }},
        {"through a device",
         [&](const QString& path, QString* error) {
             return SaveThrough(
                 path, [&](QIODevice& out) { return out.write(data) == data.size(); }, error);
         }},
        {"stream",
         [&](const QString& path, QString* error) {
             // The data goes in two 1500-byte appends, so the limit is crossed between appends.
             // The error text is copied out whatever the result.
             SaveStream stream;
             const bool saved = stream.open(path) && stream.append(data.first(1500)) && stream.append(data.sliced(1500))
                                && stream.commit();
             *error = stream.errorString();
             return saved;
         }},
        {"settings",
         [&](const QString& path, QString* error) {
             // All 3000 letters go into one INI value, so the written file exceeds the limit.
             return SaveSettings(
                 path, [&](QSettings& ini) { ini.setValue("big", QString::fromLatin1(data)); }, error);
         }},
    };
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("target");
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("[a]\nold=1\n");
        old.close();
        QString error;
        bool saved = true;
        {
            // The limit holds only inside this block, so the reads and listings below run without
            // it.
            FileSizeLimit full(1000);
            saved = w.save(path, &error);
        }
        EXPECT_FALSE(saved);
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(Read(path), "[a]\nold=1\n");
        // Hidden entries are listed too, so a leftover temporary or part file would fail the
        // check.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{"target"});
    }
}

// What a stopped download received stays beside the target in whole units:
// here 512-byte records, the third cut by the full disk.
TEST(SaveFile, KeptPartHoldsWholeRecordsOfWhatReachedTheDisk)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("log.bbx");
    // Three 512-byte records against a 1300-byte limit: the first two fit in 1024 bytes, and the
    // third would end at 1536.
    const QByteArray records = Bytes(3 * 512);
    SaveStream stream;
    ASSERT_TRUE(stream.open(path));
    {
        FileSizeLimit full(1300);
        EXPECT_TRUE(stream.append(records.first(512)));
        EXPECT_TRUE(stream.append(records.sliced(512, 512)));
        EXPECT_FALSE(stream.append(records.sliced(1024)));
        EXPECT_FALSE(stream.append(records.first(1))); // nothing more after a failure
    }
    EXPECT_FALSE(stream.commit());
    // keepPart(512) keeps only whole 512-byte units of what was written, here 1024 bytes, under
    // PartPath and returns that path. The target itself is never created.
    EXPECT_EQ(stream.keepPart(512), PartPath(path));
    EXPECT_EQ(Read(PartPath(path)), records.first(1024));
    EXPECT_FALSE(QFile::exists(path));
}

TEST(SaveFile, StreamReplacesTheTargetOnlyWhenCommitted)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("f.db");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();

    SaveStream stream;
    ASSERT_TRUE(stream.open(path));
    // Appended data is not in the target, which still reads "old" before commit.
    ASSERT_TRUE(stream.append("first run"));
    EXPECT_EQ(Read(path), "old");
    // A new run starts the part afresh.
    ASSERT_TRUE(stream.open(path));
    ASSERT_TRUE(stream.append("new"));
    ASSERT_TRUE(stream.commit());
    EXPECT_EQ(Read(path), "new");
    EXPECT_FALSE(QFile::exists(PartPath(path)));

    // Nothing whole arrived: no part is left, the target stays.
    ASSERT_TRUE(stream.open(path));
    ASSERT_TRUE(stream.append("abc"));
    // Three bytes are less than one 512-byte unit, so keepPart keeps nothing and returns an empty
    // path.
    EXPECT_TRUE(stream.keepPart(512).isEmpty());
    EXPECT_FALSE(QFile::exists(PartPath(path)));
    {
        // A stream destroyed without commit leaves no part, and the target keeps its content.
        SaveStream dropped;
        ASSERT_TRUE(dropped.open(path));
        ASSERT_TRUE(dropped.append("x"));
    }
    EXPECT_FALSE(QFile::exists(PartPath(path)));
    EXPECT_EQ(Read(path), "new");

    // A name known only at the end.
    ASSERT_TRUE(stream.open(path));
    ASSERT_TRUE(stream.append("named"));
    // Committing with a path writes under that name. The opened target keeps its previous content.
    ASSERT_TRUE(stream.commit(dir.filePath("7__01.01.2026.apr")));
    EXPECT_EQ(Read(dir.filePath("7__01.01.2026.apr")), "named");
    EXPECT_EQ(Read(path), "new");
}

TEST(SaveFile, SettingsChangeKeepsTheOtherValues)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Windows.ini");
    // Two separate saves: the second sets one key only. The first save's values, including binary
    // bytes up to 0xff and a string list, must still read back.
    ASSERT_TRUE(SaveSettings(path, [](QSettings& ini) {
        ini.setValue("Windows/a/geometry", QByteArray("\x01\x02\xff", 3));
        ini.setValue("Recent/files", QStringList{"x.cfg"});
    }));
    ASSERT_TRUE(SaveSettings(path, [](QSettings& ini) { ini.setValue("Dialogs/open", "/tmp"); }));
    const QSettings ini(path, QSettings::IniFormat);
    EXPECT_EQ(ini.value("Windows/a/geometry").toByteArray(), QByteArray("\x01\x02\xff", 3));
    EXPECT_EQ(ini.value("Recent/files").toStringList(), QStringList{"x.cfg"});
    EXPECT_EQ(ini.value("Dialogs/open").toString(), "/tmp");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"Windows.ini"});
}

} // namespace
} // namespace orbel
