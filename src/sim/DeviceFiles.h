#pragma once

#include <QByteArray>
#include <QList>

#include <cstdint>

namespace orbel::sim {

// Contents of the files the terminal keeps, generated from a seed.
inline constexpr int kAccelProfileSize = 1833;
inline constexpr int kAccelSamples = 600;

// An acceleration profile: header, then 600 X/Y/Z samples with a crash pulse
// centred on sample 300.
QByteArray AccelProfile(int number, std::uint32_t eventTime, std::uint32_t seed);
QByteArray RawMeasurements(int number, std::uint32_t seed);
// Error log lines "dd.mm.yy hh:nn:ss code ..." with CR LF, known codes and unknown ones.
QByteArray ErrorLogText(std::uint32_t endTime);
// Ephemerides: a 32-bit time stamp, then almanac bytes.
QByteArray Ephemerides(std::uint32_t time, std::uint32_t seed);
QByteArray FuelLimitsTable(std::uint32_t seed);

struct StoredImage {
    std::uint32_t time = 0;
    QByteArray bytes;
};
// `count` stored pictures: JPEG files (FF D8 ... FF D9) and, last, a clip that is not.
QList<StoredImage> StoredImages(int count, std::uint32_t endTime, std::uint32_t seed);

} // namespace orbel::sim
