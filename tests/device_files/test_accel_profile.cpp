/*
 * Tests parsing of accelerometer profile files and what is derived from them: header display
 * texts, sample times and scaled accelerations, the peak, the CSV and JSON exports, the size
 * check, and finding the newest downloaded profile folder. Profiles are built by ProfileBytes from
 * a ProfileHeader with defaults and an optional per-sample generator, then parsed through Parse.
 * The header cases each set one field and check one member of AccelProfileTexts through a member
 * pointer.
 */
#include "common/ProfileBytes.h"

#include "device_files/AccelProfile.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orbel::devicefiles {
namespace {

using test::ProfileBytes;
using test::ProfileHeader;

// On refusal it records a failure but returns a default profile, so the test can go on and report
// its other mismatches.
AccelProfile Parse(const QByteArray& bytes)
{
    const auto profile = ParseAccelProfile(bytes);
    EXPECT_TRUE(profile.has_value());
    return profile.value_or(AccelProfile{});
}

TEST(AccelProfile, HeaderTexts)
{
    struct Case {
        const char* name;
        std::function<void(ProfileHeader&)> set;
        QString AccelProfileTexts::*field;
        const char* text;
    };
    // Coordinates count in units of 1e-7 degree: 555555555 is 55.5555555°, shown as 55° and
    // 0.5555555 × 60 = 33,333 minutes, with a decimal comma. Negative values keep the sign on both
    // parts, and zero reads S or W. Altitude, speed and course count in hundredths: 15025 is
    // 150,25, 6000 is a whole 60, and -5 is -0,05. Any ignition value but 1 shown here reads OFF.
    // The time 1765461933 shows its UTC wall clock.
    const Case cases[] = {
        {"north", [](ProfileHeader& h) { h.latitude = 555555555; }, &AccelProfileTexts::latitude, "55° 33,333 ' N"},
        {"west", [](ProfileHeader& h) { h.longitude = -375555555; }, &AccelProfileTexts::longitude, "-37° -33,333' W"},
        {"east", [](ProfileHeader& h) { h.longitude = 375000000; }, &AccelProfileTexts::longitude, "37° 30 ' E"},
        {"south below one degree", [](ProfileHeader& h) { h.latitude = -5000000; }, &AccelProfileTexts::latitude, "0° -30' S"},
        {"zero latitude", [](ProfileHeader& h) { h.latitude = 0; }, &AccelProfileTexts::latitude, "0° 0' S"},
        {"zero longitude", [](ProfileHeader& h) { h.longitude = 0; }, &AccelProfileTexts::longitude, "0° 0' W"},
        {"altitude", [](ProfileHeader& h) { h.altitude = 15025; }, &AccelProfileTexts::altitude, "150,25"},
        {"whole speed", [](ProfileHeader& h) { h.speed = 6000; }, &AccelProfileTexts::speed, "60"},
        {"negative altitude", [](ProfileHeader& h) { h.altitude = -5; }, &AccelProfileTexts::altitude, "-0,05"},
        {"course", [](ProfileHeader& h) { h.course = 35999; }, &AccelProfileTexts::course, "359,99"},
        {"ignition on", [](ProfileHeader& h) { h.ignition = 1; }, &AccelProfileTexts::ignition, "ON"},
        {"ignition off", [](ProfileHeader& h) { h.ignition = 0; }, &AccelProfileTexts::ignition, "OFF"},
        {"ignition other", [](ProfileHeader& h) { h.ignition = 2; }, &AccelProfileTexts::ignition, "OFF"},
        {"record", [](ProfileHeader& h) { h.record = 255; }, &AccelProfileTexts::record, "255"},
        {"time without zone", [](ProfileHeader& h) { h.time = 1765461933; }, &AccelProfileTexts::time, "11.12.2025 14:05:33"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProfileHeader header;
        c.set(header);
        // Each case goes through ProfileBytes and the real parser before the texts are made.
        const AccelProfileTexts texts = ProfileTexts(Parse(ProfileBytes(header)));
        EXPECT_EQ(texts.*c.field, QString::fromUtf8(c.text));
    }
    // The two flags follow the same values as the ignition text: 1 gives true and 2 gives false.
    ProfileHeader header;
    header.ignition = 1;
    header.positionValid = 1;
    EXPECT_TRUE(ProfileTexts(Parse(ProfileBytes(header))).ignitionOn);
    EXPECT_TRUE(ProfileTexts(Parse(ProfileBytes(header))).positionValid);
    header.ignition = 2;
    header.positionValid = 2;
    EXPECT_FALSE(ProfileTexts(Parse(ProfileBytes(header))).ignitionOn);
    EXPECT_FALSE(ProfileTexts(Parse(ProfileBytes(header))).positionValid);
}

TEST(AccelProfile, SamplesLabelsAndPeak)
{
    ProfileHeader header;
    // Scale 0.5 halves each raw byte, so -120 gives -60.0 and 50 gives 25.0. With 10 ms per sample
    // and the event at sample 300, sample 0 is at (0 - 300) × 10 = -3000 ms and sample 599 is at
    // 2990 ms.
    header.scale = 0.5F;
    header.intervalMs = 10;
    // A pulse on Y at the event, smaller on X.
    const AccelProfile p = Parse(ProfileBytes(header, [](int i, int axis) {
        if (i == 300)
            return std::int8_t(axis == 1 ? -120 : axis == 0 ? 50 : 0);
        return std::int8_t(axis == 2 ? 20 : (i % 3) - 1);
    }));
    EXPECT_EQ(p.timeMs(0), -3000);
    EXPECT_EQ(p.timeMs(599), 2990);
    EXPECT_EQ(p.timeMs(AccelProfile::kEventSample), 0);
    EXPECT_DOUBLE_EQ(p.acceleration(300, 1), -60.0);
    EXPECT_DOUBLE_EQ(p.acceleration(300, 0), 25.0);
    EXPECT_DOUBLE_EQ(p.acceleration(10, 2), 10.0);
    // The peak is the vector length at sample 300, sqrt(25² + 60² + 0²) = 65. It is reported on
    // axis Y, the largest component, at 0 ms.
    const AccelPeak peak = PeakAcceleration(p);
    EXPECT_EQ(peak.sample, 300);
    EXPECT_EQ(peak.axis, 1);
    EXPECT_DOUBLE_EQ(peak.magnitude, 65.0);
    EXPECT_EQ(ProfileTexts(p).peak, QStringLiteral("65,0 м/с² (ось Y, 0 мс)"));

    // Each CSV line holds the index, the time in ms and the three scaled axes, with a point as
    // decimal. At sample 0, X and Y are (0 % 3) - 1 = -1 raw, giving -0.5, and Z is 20 raw, giving
    // 10.
    const QList<QByteArray> lines = ProfileCsv(p).split('\n');
    ASSERT_EQ(lines.size(), 601); // the last line ends with a line feed
    EXPECT_EQ(lines[0], "0,-3000,-0.5,-0.5,10");
    EXPECT_EQ(lines[300], "300,0,25,-60,0");
    EXPECT_EQ(lines[599], "599,2990,0.5,0.5,10");
    EXPECT_TRUE(lines[600].isEmpty());
}

TEST(AccelProfile, ShortFilesAreRefusedLongerOnesReadToTheProfile)
{
    const QByteArray full = ProfileBytes({}, [](int i, int axis) { return std::int8_t(i + axis); });
    // Every cut of the full bytes tried here is refused, down to the empty one, while 500 extra
    // bytes after a full profile still let it parse.
    for (const qsizetype size : {qsizetype(0), qsizetype(32), qsizetype(33), qsizetype(1832)})
        EXPECT_FALSE(ParseAccelProfile(full.left(size)).has_value()) << size;
    const auto longer = ParseAccelProfile(full + QByteArray(500, '\x7f'));
    ASSERT_TRUE(longer.has_value());
    // The last sample's Z axis is still read from its own place, not from the appended bytes.
    EXPECT_EQ(longer->samples[599][2], std::int8_t(599 + 2));
}

TEST(AccelProfile, JsonCarriesTheWindowTexts)
{
    ProfileHeader header;
    header.positionValid = 0;
    const QJsonObject json = ProfileJson(Parse(ProfileBytes(header)));
    EXPECT_EQ(json.value("caption").toString(), QStringLiteral("Чтение файла \"профиль акселерометра\""));
    EXPECT_EQ(json.value("Широта").toString(), QStringLiteral("55° 33,333 ' N"));
    EXPECT_EQ(json.value("Высота").toString(), QStringLiteral("150,25"));
    EXPECT_EQ(json.value("Зажигание").toString(), QStringLiteral("ON"));
    EXPECT_EQ(json.value("Время").toString(), QStringLiteral("11.12.2025 14:05:33"));
    // toBool(true) makes a missing key fail the check, because a missing value would give the
    // default true.
    EXPECT_FALSE(json.value("positionValid").toBool(true));
    EXPECT_EQ(json.size(), 11);
}

TEST(AccelProfile, LastDownloadIsTheNewestProfileFolder)
{
    QTemporaryDir work;
    const QDir dir(work.path());
    const auto touch = [&](const QString& path) {
        QFile f(dir.filePath(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    // Among the folders named as a time, a date and prof_acceler, the latest by date and time wins
    // even though its time of day is earlier. A raw_meas folder and a name with no time are passed
    // over.
    for (const char* folder : {"09.00.00-12.12.2026 prof_acceler", "08.00.00-13.12.2026 prof_acceler",
                               "10.00.00-13.12.2026 raw_meas", "not a time prof_acceler"})
        ASSERT_TRUE(dir.mkdir(QString::fromUtf8(folder)));
    touch(QStringLiteral("09.00.00-12.12.2026 prof_acceler/1__old.apr"));
    for (const char* file : {"10__b.apr", "2__a.apr", "1__c.apr", "notes.txt"})
        touch(QStringLiteral("08.00.00-13.12.2026 prof_acceler/") + QString::fromUtf8(file));
    QStringList names;
    for (const QString& path : LastDownloadedProfiles(work.path()))
        names << QFileInfo(path).fileName();
    // Only the .apr files are returned, ordered by the number before "__" as a number, so 10 comes
    // after 2.
    EXPECT_EQ(names, (QStringList{"1__c.apr", "2__a.apr", "10__b.apr"}));
    // A directory that does not exist gives an empty list.
    EXPECT_TRUE(LastDownloadedProfiles(dir.filePath(QStringLiteral("nowhere"))).isEmpty());
}

} // namespace
} // namespace orbel::devicefiles
