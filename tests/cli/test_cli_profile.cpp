/*
 * Runs the profile subcommand on accelerometer profile files built by test::ProfileBytes, and
 * checks the JSON it prints, the CSV of samples and its failures. No terminal is involved, so the
 * tool is started directly with QProcess and given up to 30 seconds. The CliProfile fixture writes
 * the input files into its temporary folder and returns their paths.
 */
#include "common/ProfileBytes.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orbel {
namespace {

struct ProfileRun {
    int status;
    QByteArray out;
    QString err;
};

ProfileRun Profile(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(ORBELCONF_CLI), QStringList{QStringLiteral("profile")} + args);
    p.waitForFinished(30000);
    // stdout stays as bytes for the JSON parser, while stderr is decoded so messages can be
    // searched.
    return {p.exitCode(), p.readAllStandardOutput(), QString::fromUtf8(p.readAllStandardError())};
}

class CliProfile : public ::testing::Test {
protected:
    QString write(const char* name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(QLatin1String(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(CliProfile, ShowPrintsTheWindowTextsAndWritesTheSamples)
{
    test::ProfileHeader header;
    // -375555555 is expected to print as -37° -33,333' W: 37.5555555 degrees, whose fraction times
    // 60 is 33.333 minutes.
    header.longitude = -375555555;
    header.ignition = 0;
    // One marked sample, axis 0 at index 300, while axis 2 holds 20 throughout and the rest are
    // zero.
    const QString apr = write("1__x.apr", test::ProfileBytes(header, [](int i, int axis) {
        return std::int8_t(i == 300 && axis == 0 ? -100 : axis == 2 ? 20 : 0);
    }));
    const QString csv = dir.filePath(QStringLiteral("p.csv"));
    const ProfileRun run = Profile({"show", apr, "--csv", csv});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(run.out).object();
    EXPECT_EQ(json.value("caption").toString(), QStringLiteral("Чтение файла \"профиль акселерометра\""));
    EXPECT_EQ(json.value("Долгота").toString(), QStringLiteral("-37° -33,333' W"));
    EXPECT_EQ(json.value("Зажигание").toString(), QStringLiteral("OFF"));
    EXPECT_EQ(json.value("Номер записи").toString(), QStringLiteral("7"));
    EXPECT_EQ(json.value("Пиковое ускорение").toString(), QStringLiteral("51,0 м/с² (ось X, 0 мс)"));

    QFile lines(csv);
    ASSERT_TRUE(lines.open(QIODevice::ReadOnly));
    const QList<QByteArray> rows = lines.readAll().trimmed().split('\n');
    // One CSV row per sample, 600 in all.
    ASSERT_EQ(rows.size(), 600);
    EXPECT_EQ(rows[0], "0,-3000,0,0,10");
    EXPECT_EQ(rows[300], "300,0,-50,0,10");
    EXPECT_EQ(rows[599], "599,2990,0,0,10");
}

TEST_F(CliProfile, ShortFilesAndUsageErrors)
{
    // The first 1832 bytes, which the case below names one byte short of a complete profile.
    const QString shortFile = write("short.apr", test::ProfileBytes({}).left(1832));
    const QString csv = dir.filePath(QStringLiteral("none.csv"));
    struct Case {
        const char* name;
        QStringList args;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"one byte short", {"show", shortFile, "--csv", csv}, 1, "Ошибка при открытии файла!"},
        {"missing file", {"show", dir.filePath(QStringLiteral("none.apr"))}, 1, "Ошибка при открытии файла!"},
        {"no file", {"show"}, 2, "1 input file(s) expected"},
        {"unknown action", {"draw", shortFile}, 2, "unknown profile command draw"},
        {"csv without a path", {"show", shortFile, "--csv"}, 2, "--csv needs a value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProfileRun run = Profile(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
    // No case may create the CSV, not even the one that asks for it before reading fails.
    EXPECT_FALSE(QFile::exists(csv));
}

} // namespace
} // namespace orbel
