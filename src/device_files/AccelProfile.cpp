/*
 * Decodes the terminal's acceleration profile file into what the profile window, its JSON export
 * and its CSV export show. ParseAccelProfile reads the fixed little-endian layout into an
 * AccelProfile. ProfileTexts formats its header fields and, through PeakAcceleration, the peak
 * line. ProfileFields ties each text to a window field and caption, and ProfileJson keys the texts
 * by those captions. LastDownloadedProfiles finds the files of the newest download folder.
 */
#include "device_files/AccelProfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonValue>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace orbel::devicefiles {

namespace {

// Assembles sizeof(T) bytes from offset, lowest byte first, into an unsigned integer of the same
// width and reinterprets its bits as T; a float goes through a 32-bit unsigned. ParseAccelProfile
// checks the bounds beforehand.
template <typename T>
T Read(QByteArrayView bytes, qsizetype offset)
{
    using U = std::make_unsigned_t<std::conditional_t<std::is_floating_point_v<T>, std::uint32_t, T>>;
    U value = 0;
    for (qsizetype i = 0; i < qsizetype(sizeof(T)); ++i)
        value |= U(std::uint8_t(bytes[offset + i])) << (8 * i);
    return std::bit_cast<T>(value);
}

} // namespace

std::optional<AccelProfile> ParseAccelProfile(QByteArrayView bytes)
{
    // The header takes 33 bytes, and 600 samples of three bytes take 1800 more, so kSize is 1833.
    if (bytes.size() < AccelProfile::kSize)
        return std::nullopt;
    AccelProfile p;
    p.time = Read<std::uint32_t>(bytes, 0);
    p.record = std::uint8_t(bytes[4]);
    p.ignition = std::uint8_t(bytes[5]);
    p.positionValid = std::uint8_t(bytes[6]);
    p.latitude = Read<std::int32_t>(bytes, 7);
    p.longitude = Read<std::int32_t>(bytes, 11);
    p.altitude = Read<std::int32_t>(bytes, 15);
    p.speed = Read<std::int32_t>(bytes, 19);
    p.course = Read<std::int32_t>(bytes, 23);
    p.scale = Read<float>(bytes, 27);
    p.intervalMs = Read<std::int16_t>(bytes, 31);
    std::memcpy(p.samples.data(), bytes.data() + 33, sizeof p.samples);
    return p;
}

std::optional<AccelProfile> LoadAccelProfile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return ParseAccelProfile(file.read(AccelProfile::kSize));
}

AccelPeak PeakAcceleration(const AccelProfile& profile)
{
    AccelPeak peak;
    // Starting below any squared magnitude makes sample 0 the peak when all samples are zero; the
    // strict comparison keeps the first of equal peaks.
    double best = -1;
    for (int i = 0; i < AccelProfile::kSamples; ++i) {
        const auto& s = profile.samples[std::size_t(i)];
        const double squared = double(s[0]) * s[0] + double(s[1]) * s[1] + double(s[2]) * s[2];
        if (squared > best) {
            best = squared;
            peak.sample = i;
        }
    }
    const auto& s = profile.samples[std::size_t(peak.sample)];
    // The axis with the largest absolute value wins, and ties go to the lower axis. Example:
    // sample (3, -4, 0) with scale 0.5 gives squared 25, magnitude 5 × 0.5 = 2.5 and axis Y.
    for (int axis = 1; axis < 3; ++axis) {
        if (std::abs(int(s[std::size_t(axis)])) > std::abs(int(s[std::size_t(peak.axis)])))
            peak.axis = axis;
    }
    peak.magnitude = std::sqrt(best) * std::abs(double(profile.scale));
    return peak;
}

QString GeneralNumber(double value)
{
    // Fifteen significant digits, no trailing zeros; adding zero turns a
    // negative zero into zero.
    return QString::number(value + 0.0, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString CoordinateText(std::int32_t raw, bool latitude)
{
    // Example: raw 555555555 is 55.5555555°, whole 55, minutes 0.5555555 × 60 = 33.33333, rounded
    // to 33.333, giving "55° 33,333 ' N". A negative raw keeps the minus on both parts. Raw 0
    // takes the south/west branch.
    const double v = double(raw) * 1e-7;
    const double whole = std::trunc(v);
    const double minutes = std::round((v - whole) * 60.0 * 1000.0) / 1000.0;
    QString text = GeneralNumber(whole) + QStringLiteral("° ") + GeneralNumber(minutes);
    if (raw > 0)
        text += QStringLiteral(" ' ") + (latitude ? QStringLiteral("N") : QStringLiteral("E"));
    else
        text += QStringLiteral("' ") + (latitude ? QStringLiteral("S") : QStringLiteral("W"));
    return text;
}

AccelProfileTexts ProfileTexts(const AccelProfile& p)
{
    AccelProfileTexts t;
    t.time = QDateTime::fromSecsSinceEpoch(qint64(p.time), Qt::UTC).toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    t.record = QString::number(p.record);
    // Only a byte of 1 counts as on or valid; any other value reads as off or invalid.
    t.ignitionOn = p.ignition == 1;
    t.ignition = t.ignitionOn ? QStringLiteral("ON") : QStringLiteral("OFF");
    t.positionValid = p.positionValid == 1;
    t.latitude = CoordinateText(p.latitude, true);
    t.longitude = CoordinateText(p.longitude, false);
    // Altitude, speed and course are in hundredths: raw 12345 shows as 123,45.
    t.altitude = GeneralNumber(p.altitude * 0.01);
    t.speed = GeneralNumber(p.speed * 0.01);
    t.course = GeneralNumber(p.course * 0.01);
    const AccelPeak peak = PeakAcceleration(p);
    // One decimal with a comma, then the axis and the peak's time from the event. With intervalMs
    // 10, sample 300 shows 0 ms and sample 0 shows -3000 ms.
    t.peak = QString::number(peak.magnitude, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(',')) + QStringLiteral(" м/с² (ось ")
        + kAxisNames[peak.axis] + QStringLiteral(", ") + QString::number(p.timeMs(peak.sample)) + QStringLiteral(" мс)");
    return t;
}

std::span<const ProfileField> ProfileFields()
{
    static const ProfileField fields[] = {
        {"Edit1", "Время: ", &AccelProfileTexts::time},
        {"Edit2", "Номер записи:", &AccelProfileTexts::record},
        {"Label4", "Зажигание:", &AccelProfileTexts::ignition},
        {"Edit3", "Широта:", &AccelProfileTexts::latitude},
        {"Edit4", "Долгота:", &AccelProfileTexts::longitude},
        {"Edit5", "Высота :", &AccelProfileTexts::altitude},
        {"Edit6", "Скорость:", &AccelProfileTexts::speed},
        {"Edit7", "Курс:", &AccelProfileTexts::course},
        {"PeakLabel", "Пиковое ускорение:", &AccelProfileTexts::peak},
    };
    return fields;
}

QJsonObject ProfileJson(const AccelProfile& profile)
{
    const AccelProfileTexts texts = ProfileTexts(profile);
    QJsonObject json{{QStringLiteral("caption"), kProfileWindowCaption},
                     {QStringLiteral("positionValid"), texts.positionValid}};
    for (const ProfileField& field : ProfileFields()) {
        // The key is the caption trimmed, its last character (the colon) dropped, then trimmed
        // again: "Высота :" becomes "Высота".
        QString key = QString::fromUtf8(field.caption).trimmed();
        key.chop(1);
        json.insert(key.trimmed(), texts.*field.text);
    }
    return json;
}

QByteArray ProfileCsv(const AccelProfile& profile)
{
    QByteArray out;
    for (int i = 0; i < AccelProfile::kSamples; ++i) {
        // There is no header line; values use a dot and nine significant digits, and lines end
        // with LF.
        out += QByteArray::number(i) + ',' + QByteArray::number(profile.timeMs(i));
        for (int axis = 0; axis < 3; ++axis)
            out += ',' + QByteArray::number(profile.acceleration(i, axis), 'g', 9);
        out += '\n';
    }
    return out;
}

QStringList LastDownloadedProfiles(const QString& workingDirectory)
{
    const QDir work(workingDirectory);
    QDateTime newest;
    QString folder;
    // Only folders whose name ends with " prof_acceler" qualify. The part before the first blank
    // must parse as time and date; the latest wins, and the first listed wins among equal times.
    for (const QString& name : work.entryList({QStringLiteral("* prof_acceler")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDateTime when = QDateTime::fromString(name.section(QLatin1Char(' '), 0, 0), QStringLiteral("hh.mm.ss-dd.MM.yyyy"));
        if (when.isValid() && (!newest.isValid() || when > newest)) {
            newest = when;
            folder = name;
        }
    }
    if (folder.isEmpty())
        return {};
    const QDir dir(work.filePath(folder));
    QStringList files = dir.entryList({QStringLiteral("*.apr")}, QDir::Files, QDir::Name);
    // Files are named by their number first ("10__...apr").
    const auto number = [](const QString& name) {
        qsizetype digits = 0;
        while (digits < name.size() && name[digits].isDigit())
            ++digits;
        return name.left(digits).toLongLong();
    };
    // Plain name order would put "10__" before "2__". The stable sort orders by the leading number
    // and keeps name order among equal numbers. A name without leading digits counts as 0 and
    // comes first.
    std::stable_sort(files.begin(), files.end(),
                     [&](const QString& a, const QString& b) { return number(a) < number(b); });
    for (QString& file : files)
        file = dir.filePath(file);
    return files;
}

} // namespace orbel::devicefiles
