#pragma once

#include <QByteArray>

#include <bit>
#include <cstdint>
#include <functional>

namespace orbel::test {

// The header of an acceleration profile file as a test sets it.
struct ProfileHeader {
    std::uint32_t time = 1765461933; // 2025-12-11 14:05:33
    std::uint8_t record = 7;
    std::uint8_t ignition = 1;
    std::uint8_t positionValid = 1;
    std::int32_t latitude = 555555555;
    std::int32_t longitude = 375555555;
    std::int32_t altitude = 15025;
    std::int32_t speed = 6000;
    std::int32_t course = 18050;
    float scale = 0.5F;
    std::int16_t intervalMs = 10;
};

// A 1833-byte profile: the header, then sample(i, axis) for 600 samples.
inline QByteArray ProfileBytes(const ProfileHeader& h,
                               const std::function<std::int8_t(int, int)>& sample = [](int, int) { return std::int8_t(0); })
{
    QByteArray out;
    const auto le = [&out](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.append(char((value >> (8 * i)) & 0xFF));
    };
    le(h.time, 4);
    le(h.record, 1);
    le(h.ignition, 1);
    le(h.positionValid, 1);
    for (std::int32_t v : {h.latitude, h.longitude, h.altitude, h.speed, h.course})
        le(std::uint32_t(v), 4);
    le(std::bit_cast<std::uint32_t>(h.scale), 4);
    le(std::uint16_t(h.intervalMs), 2);
    for (int i = 0; i < 600; ++i)
        for (int axis = 0; axis < 3; ++axis)
            out.append(char(sample(i, axis)));
    return out;
}

} // namespace orbel::test
