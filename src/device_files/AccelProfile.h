#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace orbel::devicefiles {

// An acceleration profile (".apr") as the terminal records it around a
// strong acceleration: a 33-byte header, then 600 samples of X, Y and Z as
// signed bytes. Little-endian throughout.
struct AccelProfile {
    static constexpr int kSize = 1833;
    static constexpr int kSamples = 600;
    // The event sits at this sample; labels count milliseconds from it.
    static constexpr int kEventSample = 300;

    std::uint32_t time = 0; // seconds since 1970, no time zone
    std::uint8_t record = 0;
    std::uint8_t ignition = 0;      // 1 on
    std::uint8_t positionValid = 0; // 1 valid
    std::int32_t latitude = 0;      // 1e-7 degree
    std::int32_t longitude = 0;
    std::int32_t altitude = 0; // 0.01
    std::int32_t speed = 0;    // 0.01
    std::int32_t course = 0;   // 0.01
    float scale = 0;           // m/s² per sample unit
    std::int16_t intervalMs = 0;
    std::array<std::array<std::int8_t, 3>, kSamples> samples{};

    // Acceleration of one axis (0 X, 1 Y, 2 Z) at sample i, in m/s².
    double acceleration(int i, int axis) const { return double(samples[std::size_t(i)][std::size_t(axis)]) * double(scale); }
    // Milliseconds of sample i relative to the event.
    int timeMs(int i) const { return i * intervalMs - 3000; }
};

// Empty when the file is shorter than a profile; bytes past it are ignored.
std::optional<AccelProfile> ParseAccelProfile(QByteArrayView bytes);
// Reads a profile file (its first kSize bytes); empty when it cannot be
// opened or is too short.
std::optional<AccelProfile> LoadAccelProfile(const QString& path);

// The largest acceleration of the profile: the sample where the magnitude
// of (X, Y, Z) peaks and the axis that contributes most to it.
struct AccelPeak {
    double magnitude = 0; // m/s²
    int sample = 0;
    int axis = 0; // 0 X, 1 Y, 2 Z
};
AccelPeak PeakAcceleration(const AccelProfile& profile);

// What the profile window shows, text by text.
struct AccelProfileTexts {
    QString time;
    QString record;
    QString ignition; // "ON" or "OFF"
    bool ignitionOn = false;
    bool positionValid = false;
    QString latitude;
    QString longitude;
    QString altitude;
    QString speed;
    QString course;
    QString peak;
};
AccelProfileTexts ProfileTexts(const AccelProfile& profile);

// "55° 33,333 ' N" for a positive raw value, "-37° -33,333' W" for a
// negative one: degrees and minutes keep the sign, minutes to a thousandth.
QString CoordinateText(std::int32_t raw, bool latitude);
// The general decimal format with the program's comma: no exponent, no
// trailing zeros.
QString GeneralNumber(double value);

// The window's caption and its header fields in order: the object name of
// the field, the caption beside it and its text.
inline const QString kProfileWindowCaption = QStringLiteral("Чтение файла \"профиль акселерометра\"");
struct ProfileField {
    const char* objectName;
    const char* caption;
    QString AccelProfileTexts::*text;
};
std::span<const ProfileField> ProfileFields();

// The window's texts as JSON, keyed by the caption beside each field
// (without its colon), with "caption" and "positionValid".
QJsonObject ProfileJson(const AccelProfile& profile);
// One line per sample: index, ms from the event, X, Y, Z in m/s².
QByteArray ProfileCsv(const AccelProfile& profile);

// The ".apr" files of the newest "<time>-<date> prof_acceler" folder in the
// working directory, by file number.
QStringList LastDownloadedProfiles(const QString& workingDirectory);

inline const QString kAxisNames[3] = {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")};
inline const QString kProfileOpenError = QStringLiteral("Ошибка при открытии файла!");

} // namespace orbel::devicefiles
