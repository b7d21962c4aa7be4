/*
 * Tests ProgramSettings, which reads and writes the program's own INI file. The tests cover the
 * full set of keys written for default values, a write-then-read round trip, zero padding of the
 * proxy address and port, and the dropping of unknown sections and keys on rewrite. They also
 * cover keeping held values when a stored one does not parse, reading only the style at start-up,
 * blanking the password on write, and failing on a path whose folder cannot exist. The fixture
 * gives each test a fresh temporary folder, with helpers that write raw file text and read the
 * file back as lines.
 */
#include "program_settings/ProgramSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace orbel {
namespace {

class ProgramSettingsTest : public ::testing::Test {
protected:
    QString path() const { return m_dir.filePath(QStringLiteral("SettingsUpdate.ini")); }

    QStringList lines() const
    {
        QFile file(path());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        // Empty lines are skipped, so comparisons see only section headers and key=value lines, in
        // file order.
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    void writeRaw(const QByteArray& text) const
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QTemporaryDir m_dir;
};

TEST_F(ProgramSettingsTest, UnchangedValuesWriteTheStartUpFile)
{
    ProgramSettings settings(path());
    ASSERT_FALSE(settings.exists());
    ASSERT_TRUE(settings.write(ProgramSettingsValues{}));

    const QStringList expected{
        "[Form]", "Style=Windows",
        "[Proxy]", "AuthorizationProxy=0", "IPserverProxy=000.000.000.000", "LoginProxy=",
        "ParolProxy=", "PortServerProxy=00000", "UseProxy=0",
        "[Update]", "AutoUpdate=1", "DateTimeLastUpdate=", "Server=", "TimeUpdate=0",
    };
    EXPECT_EQ(lines(), expected);
}

TEST_F(ProgramSettingsTest, WriteThenReadAllRoundTrips)
{
    ProgramSettingsValues written;
    written.autoUpdate = false;
    written.timeUpdate = 3;
    written.dateTimeLastUpdate = QStringLiteral("12.12.2026 16:15:00");
    written.updateServer = QStringLiteral("https://updates.example.org/mirror");
    written.useProxy = true;
    written.proxyAddress = QStringLiteral("192.168.001.010");
    written.proxyPort = QStringLiteral("03128");
    written.proxyAuthorization = true;
    written.proxyLogin = QStringLiteral("оператор");
    written.style = QStringLiteral("Graphite");
    ProgramSettings settings(path());
    ASSERT_TRUE(settings.write(written));

    ProgramSettingsValues read;
    settings.readAll(read);
    // The password stays at its default here, so equality holds even though the file never keeps a
    // password.
    EXPECT_EQ(read, written);
    EXPECT_EQ(settings.readStyle(), QStringLiteral("Graphite"));
}

TEST_F(ProgramSettingsTest, BlanksOfAddressAndPortAreWrittenAsZeros)
{
    ProgramSettingsValues values;
    // Each blank inside a group becomes a zero: "  1" turns into "001" and " 10" into "010", and
    // the port " 3128" into "03128".
    values.proxyAddress = QStringLiteral("192.168.  1. 10");
    values.proxyPort = QStringLiteral(" 3128");
    ProgramSettings settings(path());
    ASSERT_TRUE(settings.write(values));
    EXPECT_TRUE(lines().contains(QStringLiteral("IPserverProxy=192.168.001.010")));
    EXPECT_TRUE(lines().contains(QStringLiteral("PortServerProxy=03128")));
}

TEST_F(ProgramSettingsTest, RewriteDropsUnknownSectionsAndKeys)
{
    writeRaw("[Extra]\nKey=1\n[Form]\nStyle=Sand\nColour=red\n");
    ProgramSettings settings(path());
    ProgramSettingsValues values;
    settings.readAll(values);
    ASSERT_TRUE(settings.write(values));

    const QStringList text = lines();
    EXPECT_FALSE(text.contains(QStringLiteral("[Extra]")));
    EXPECT_FALSE(text.contains(QStringLiteral("Colour=red")));
    EXPECT_TRUE(text.contains(QStringLiteral("Style=Sand")));
}

TEST_F(ProgramSettingsTest, ValuesThatDoNotParseKeepTheHeldValue)
{
    struct Case {
        const char* file;
        bool autoUpdate;
        int timeUpdate;
        bool useProxy;
    };
    // Held values before reading: autoUpdate true, timeUpdate 2, useProxy true.
    const Case cases[] = {
        {"[Update]\nAutoUpdate=yes\nTimeUpdate=x\n", true, 2, true},
        {"[Update]\nAutoUpdate=0\nTimeUpdate=1\n[Proxy]\nUseProxy=0\n", false, 1, false},
        {"[Update]\nAutoUpdate=7\n[Proxy]\nUseProxy=\n", true, 2, true},
        {"", true, 2, true},
    };
    // Worked cases: "AutoUpdate=7" is neither 0 nor 1, so autoUpdate keeps true; "UseProxy=" is
    // empty, so useProxy keeps true; the empty file changes nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        writeRaw(c.file);
        ProgramSettingsValues values;
        values.timeUpdate = 2;
        values.useProxy = true;
        ProgramSettings(path()).readAll(values);
        EXPECT_EQ(values.autoUpdate, c.autoUpdate);
        EXPECT_EQ(values.timeUpdate, c.timeUpdate);
        EXPECT_EQ(values.useProxy, c.useProxy);
        // None of the files sets a style, so style keeps its default "Windows".
        EXPECT_EQ(values.style, QStringLiteral("Windows"));
    }
}

TEST_F(ProgramSettingsTest, StartUpReadsOnlyTheStyle)
{
    ProgramSettings settings(path());
    // An empty Style value reads the same as a missing file, while an unknown name is returned
    // exactly as written.
    EXPECT_EQ(settings.readStyle(), QString()) << "no file";
    writeRaw("[Form]\nStyle=\n");
    EXPECT_EQ(settings.readStyle(), QString());
    writeRaw("[Form]\nStyle=NoSuchStyle\n");
    EXPECT_EQ(settings.readStyle(), QStringLiteral("NoSuchStyle"));
}

TEST_F(ProgramSettingsTest, PasswordNeverReachesTheFile)
{
    writeRaw("[Proxy]\nParolProxy=secret1\n");
    ProgramSettings settings(path());
    ProgramSettingsValues values;
    settings.readAll(values);
    EXPECT_EQ(values.proxyPassword, QStringLiteral("secret1")) << "an older file's password is taken over";

    // The password read from the old file is still held in values, yet the write leaves ParolProxy
    // blank.
    ASSERT_TRUE(settings.write(values));
    EXPECT_TRUE(lines().contains(QStringLiteral("ParolProxy=")));
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("secret1"));
}

TEST_F(ProgramSettingsTest, UnwritableFolderWritesNothing)
{
    // A plain file where the folder should be: no rights make that writable.
    const QString notAFolder = m_dir.filePath(QStringLiteral("plain"));
    QFile blocker(notAFolder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The folder part of this path names a plain file, so the write must fail and leave no
    // settings file behind.
    ProgramSettings settings(notAFolder + QStringLiteral("/SettingsUpdate.ini"));
    EXPECT_FALSE(settings.write(ProgramSettingsValues{}));
    EXPECT_FALSE(settings.exists());
}

} // namespace
} // namespace orbel
