/*
 * Generates the contents of the terminal's stored files deterministically. Each generator seeds
 * its own std::mt19937 from the caller's seed, mixed with the file number where there is one, so
 * the same arguments always give the same bytes. randomBytes supplies filler payloads.
 * AccelProfile builds structured samples from a VehicleMotion state, and ErrorLogText uses no
 * randomness.
 */
#include "sim/DeviceFiles.h"

#include "sim/ByteWriter.h"
#include "sim/VehicleMotion.h"

#include <QDateTime>
#include <QString>

#include <cmath>
#include <numbers>
#include <random>

namespace orbel::sim {

namespace {

QByteArray randomBytes(std::mt19937& rng, int count)
{
    QByteArray out(count, '\0');
    for (char& c : out)
        c = static_cast<char>(rng() & 0xFF);
    return out;
}

} // namespace

QByteArray AccelProfile(int number, std::uint32_t eventTime, std::uint32_t seed)
{
    // Mixing in the number gives each profile its own noise while keeping it repeatable.
    std::mt19937 rng(seed * 7919u + static_cast<std::uint32_t>(number));
    std::normal_distribution<double> noise(0.0, 0.6);
    const VehicleState s = VehicleMotion::at(number * 137.0);
    constexpr float kScale = 0.5F; // m/s² per sample unit
    QByteArray out;
    ByteWriter w(out);
    // The header is 33 bytes: time, number, two bytes of 1, five 32-bit position fields, the scale
    // and 10. With 600 three-byte samples after it, the total is the 1833 bytes of
    // kAccelProfileSize.
    w.u32(eventTime)
        .u8(static_cast<std::uint32_t>(number))
        .u8(1)
        .u8(1)
        .u32(static_cast<std::uint32_t>(s.latitude))
        .u32(static_cast<std::uint32_t>(s.longitude))
        .u32(static_cast<std::uint32_t>(std::lround(s.heightM * 100)))
        .u32(static_cast<std::uint32_t>(std::lround(s.speedKmh * 100)))
        .u32(static_cast<std::uint32_t>(std::lround(s.courseDeg * 100)))
        .f32(kScale)
        .u16(10);
    // A half-sine deceleration pulse of 120 ms, strongest on X, with a smaller
    // lateral component and gravity on Z.
    const double peak = 55.0 + 5.0 * (number % 3);
    // The pulse covers samples 300 to 312. At sample 306 with peak 60, x is about -60 m/s² (stored
    // as -120) and z about 21.8 m/s² (stored as 44).
    constexpr int kStart = 300;
    constexpr int kWidth = 12;
    for (int i = 0; i < kAccelSamples; ++i) {
        const double phase = (i - kStart) / static_cast<double>(kWidth);
        const double pulse = phase >= 0 && phase <= 1 ? std::sin(std::numbers::pi * phase) : 0.0;
        const double x = -peak * pulse + noise(rng);
        const double y = 0.3 * peak * pulse * std::sin(phase * 5) + noise(rng);
        const double z = 9.81 + 0.2 * peak * pulse + noise(rng);
        for (double axis : {x, y, z})
            w.u8(static_cast<std::uint32_t>(std::clamp<long>(std::lround(axis / kScale), -128, 127)));
    }
    return out;
}

QByteArray RawMeasurements(int number, std::uint32_t seed)
{
    std::mt19937 rng(seed * 104729u + static_cast<std::uint32_t>(number));
    // Measurement file 1 is 3300 bytes, and each later number adds 700.
    return randomBytes(rng, 2600 + 700 * number);
}

QByteArray ErrorLogText(std::uint32_t endTime)
{
    // Known codes, an unknown one (999) and a line that carries no code.
    struct Line {
        int secondsBefore;
        int code;
    };
    static constexpr Line kLines[] = {
        {86400 * 3, 111}, {86400 * 2 + 3600, 121}, {86400 * 2, 1224}, {86400, 999},
        {7200, 141},      {3600, 1213},            {600, 112},
    };
    QByteArray out;
    for (const Line& line : kLines) {
        // Lines run oldest first, each stamped in UTC at endTime minus its offset.
        const QDateTime at = QDateTime::fromSecsSinceEpoch(endTime - line.secondsBefore, Qt::UTC);
        out += ToCp1251(at.toString(QStringLiteral("dd.MM.yy hh:mm:ss ")) + QString::number(line.code) + QStringLiteral("\r\n"));
    }
    out += ToCp1251(QStringLiteral("перезапуск терминала\r\n"));
    return out;
}

QByteArray Ephemerides(std::uint32_t time, std::uint32_t seed)
{
    std::mt19937 rng(seed * 31337u);
    QByteArray out;
    // A 4-byte time followed by 2044 random bytes, 2048 in all.
    ByteWriter(out).u32(time).bytes(randomBytes(rng, 2044));
    return out;
}

QByteArray FuelLimitsTable(std::uint32_t seed)
{
    std::mt19937 rng(seed * 2654435761u);
    return randomBytes(rng, 2500);
}

QList<StoredImage> StoredImages(int count, std::uint32_t endTime, std::uint32_t seed)
{
    // One generator serves every picture, so each picture's bytes depend on those generated before
    // it.
    std::mt19937 rng(seed * 48271u);
    QList<StoredImage> images;
    for (int i = 0; i < count; ++i) {
        StoredImage image;
        // Pictures are 1800 s apart, the newest 1800 s before endTime. With count 3 they sit at
        // endTime - 5400, - 3600 and - 1800, with bodies of 1500, 2400 and 3300 bytes.
        image.time = endTime - static_cast<std::uint32_t>((count - i) * 1800);
        const int body = 1500 + 900 * i;
        // Every picture but the last is a JPEG, and a lone picture is one too, so the RIFF clip
        // appears only when count is at least 2.
        if (i + 1 < count || count == 1) {
            image.bytes = QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11) + randomBytes(rng, body) + QByteArray("\xFF\xD9", 2);
        } else {
            QByteArray riff;
            // The size field counts the form type plus the body, so the whole file is 12 + body
            // bytes.
            ByteWriter(riff).bytes("RIFF").u32(static_cast<std::uint32_t>(body + 4)).bytes("AVI ");
            image.bytes = riff + randomBytes(rng, body);
        }
        images.append(image);
    }
    return images;
}

} // namespace orbel::sim
