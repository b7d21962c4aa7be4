/*
 * Tests how ProgramSettingsStore handles the proxy password. With proxyAuthorization set, the
 * tests expect write() to put the password in the secret store and keep it out of the INI text,
 * and readAll() to bring it back. A refused save is reported once through passwordNotStored, and
 * the file is still written. The last test checks that ProgramSettings::write() replaces the file
 * only when the whole new content fits. Each test works in a fresh QTemporaryDir, and a
 * FakeSecretStore counts loads and saves.
 */
#include "common/FakeSecretStore.h"
#include "common/FileSizeLimit.h"

#include "program_settings/ProgramSettings.h"
#include "program_settings/ProgramSettingsStore.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace orbel {
namespace {

// path() and fileText() let a test inspect the exact text that was written. m_secrets outlives
// every store a test makes, so a second store can read what the first one saved.
class SettingsStoreTest : public ::testing::Test {
protected:
    QString path() const { return m_dir.filePath(QStringLiteral("SettingsUpdate.ini")); }
    QByteArray fileText() const
    {
        QFile file(path());
        // EXPECT is used here because ASSERT cannot be used in a function that returns a value. If
        // the open fails, readAll() yields an empty array.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    QTemporaryDir m_dir;
    test::FakeSecretStore m_secrets;
};

TEST_F(SettingsStoreTest, ProxyPasswordSurvivesARestartOutsideTheFile)
{
    {
        // This store lives only inside this block, so restarted below is a separate object reading
        // the same file and the same secret store.
        ProgramSettingsStore run(path(), &m_secrets);
        run.values().proxyAuthorization = true;
        run.values().proxyLogin = QStringLiteral("operator");
        run.values().proxyPassword = QStringLiteral("s3cret");
        QSignalSpy written(&run, &ProgramSettingsStore::written);
        run.write();
        ASSERT_EQ(written.count(), 1);
        // The first argument of written is a success flag.
        EXPECT_TRUE(written.first().first().toBool());
    }
    EXPECT_EQ(m_secrets.secret, QStringLiteral("s3cret"));
    // The password must be in the secret store and appear nowhere in the file's text.
    EXPECT_FALSE(fileText().contains("s3cret"));

    ProgramSettingsStore restarted(path(), &m_secrets);
    QSignalSpy loaded(&restarted, &ProgramSettingsStore::loaded);
    restarted.readAll();
    ASSERT_EQ(loaded.count(), 1);
    EXPECT_EQ(restarted.values().proxyPassword, QStringLiteral("s3cret"));
    EXPECT_EQ(restarted.values().proxyLogin, QStringLiteral("operator"));

    // Another rewrite (a style change) keeps it, and asks the store nothing.
    const int saves = m_secrets.saves;
    // The save count from before this write shows that a style-only rewrite does not save the
    // password again, since the password has not changed since it was loaded.
    restarted.values().style = QStringLiteral("Graphite");
    restarted.write();
    EXPECT_EQ(m_secrets.saves, saves);
    EXPECT_EQ(m_secrets.secret, QStringLiteral("s3cret"));
}

TEST_F(SettingsStoreTest, WithoutAuthorizationTheStoreIsNotAsked)
{
    // proxyAuthorization stays false here, so neither call may touch the store.
    ProgramSettingsStore run(path(), &m_secrets);
    run.write();
    run.readAll();
    EXPECT_EQ(m_secrets.loads, 0);
    EXPECT_EQ(m_secrets.saves, 0);
}

TEST_F(SettingsStoreTest, PasswordLeftInTheFileMovesToTheStore)
{
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file holds the password in plain form, with authorization on. The section and key names
    // must match what readAll() reads.
    file.write("[Proxy]\nAuthorizationProxy=1\nParolProxy=old1\n");
    file.close();

    ProgramSettingsStore run(path(), &m_secrets);
    run.readAll();
    EXPECT_EQ(run.values().proxyPassword, QStringLiteral("old1"));
    // The first write() after the read moves the password into the store and out of the file.
    run.write();
    EXPECT_EQ(m_secrets.secret, QStringLiteral("old1"));
    EXPECT_FALSE(fileText().contains("old1"));
}

TEST_F(SettingsStoreTest, RefusedPasswordIsReportedAndTheFileStillWritten)
{
    // refuse makes each save fail. saves still counts every attempt, as the final check shows.
    m_secrets.refuse = true;
    ProgramSettingsStore run(path(), &m_secrets);
    QSignalSpy refused(&run, &ProgramSettingsStore::passwordNotStored);
    QSignalSpy written(&run, &ProgramSettingsStore::written);
    run.values().proxyPassword = QStringLiteral("s3cret");
    run.values().style = QStringLiteral("Sand");
    run.write();
    EXPECT_EQ(m_secrets.saves, 0) << "no authorization, no secret to keep";

    run.values().proxyAuthorization = true;
    run.write();
    // One refusal gives one passwordNotStored signal, and the file is written anyway, so written
    // fires for both writes.
    EXPECT_EQ(refused.count(), 1);
    ASSERT_EQ(written.count(), 2);
    EXPECT_TRUE(fileText().contains("Style=Sand"));
    EXPECT_FALSE(fileText().contains("s3cret"));
    // The password stays in memory, even though it reached neither the store nor the file.
    EXPECT_EQ(run.values().proxyPassword, QStringLiteral("s3cret")) << "kept for this run";

    // Closing the proxy window again says nothing more and asks nothing more.
    run.write();
    run.values().proxyPassword = QStringLiteral("other");
    run.write();
    EXPECT_EQ(refused.count(), 1);
    // Of the four writes, the first has no authorization and the third repeats an unchanged
    // password. Only the second and fourth ask the store, so saves is 2, and the fourth refusal is
    // not signalled again.
    EXPECT_EQ(m_secrets.saves, 2);
}

} // namespace
} // namespace orbel

namespace orbel {
namespace {

// A new file replaces the old one only when all of it reached the disk: on a
// full disk the old settings stay as they were, and unknown sections are
// dropped only by a write that succeeds.
TEST(ProgramSettingsFile, FullDiskKeepsTheOldSettings)
{
    QTemporaryDir dir;
    const ProgramSettings file(dir.filePath(QStringLiteral("SettingsUpdate.ini")));
    ProgramSettingsValues first;
    first.updateServer = QStringLiteral("https://updates.example/first");
    ASSERT_TRUE(file.write(first));
    // The appended section serves as a marker: if it is still there after the failed write, the
    // old bytes survived unchanged.
    QFile raw(file.filePath());
    ASSERT_TRUE(raw.open(QIODevice::Append));
    raw.write("[Extra]\nkept=1\n");
    raw.close();
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray before = raw.readAll();
    raw.close();

    ProgramSettingsValues second = first;
    // updateServer gets 400 more characters, which makes the new file larger than the limit set
    // below, 20 bytes above the old file's size.
    second.updateServer = QStringLiteral("https://updates.example/") + QString(400, u'x');
    {
        // The limit holds only inside this block, so the later full-size write can succeed.
        test::FileSizeLimit full(before.size() + 20);
        EXPECT_FALSE(file.write(second));
    }
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_EQ(raw.readAll(), before);
    raw.close();
    ProgramSettingsValues read;
    file.readAll(read);
    EXPECT_EQ(read.updateServer, first.updateServer);
    // No temporary or leftover file may remain next to the settings file. Hidden includes dot
    // files in the listing.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("SettingsUpdate.ini")});

    ASSERT_TRUE(file.write(second));
    file.readAll(read);
    EXPECT_EQ(read.updateServer, second.updateServer);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    // The successful write rebuilds the file from the values alone, so the appended section is
    // gone.
    EXPECT_FALSE(raw.readAll().contains("[Extra]"));
}

} // namespace
} // namespace orbel
