/*
 * Computes everything the simulated vehicle reports as a pure function of the simulated time.
 * Within each 600-second cycle, distance and speed follow a piecewise profile: a linear ramp up, a
 * cruise, a linear ramp down, then standing still. Each whole cycle before the current one adds
 * its full distance. The distance within the cycle is then laid onto a circle whose circumference
 * is one cycle's distance. The remaining readings are slow sine waves of the time, or are derived
 * from speed and distance, so any moment can be recomputed without keeping state.
 */
#include "sim/VehicleMotion.h"

#include <cmath>
#include <numbers>

namespace orbel::sim {

namespace {

constexpr double kCruise = 60.0 / 3.6; // m/s
constexpr double kRampS = 30;
constexpr double kDriveEndS = 540;     // accelerate, cruise, brake
constexpr double kIgnitionOffS = 570;
// Each ramp covers 0.5 × 16.67 m/s × 30 s = 250 m, so the two ramps together cover as much as one
// ramp's time at cruise: 16.67 × (540 − 30) = 8500 m per cycle.
constexpr double kCycleDistance = kCruise * (kDriveEndS - kRampS); // both ramps cover one ramp's worth
constexpr double kCentreLat = 55.7512;
constexpr double kCentreLon = 37.6184;
constexpr double kMetresPerDegreeLat = 111320.0;

// The three pieces meet without jumps. At t = 30 the first gives 250 m. At t = 510 the second
// gives 250 + 16.67 × 480 = 8250 m, and the third gives 8500 − 250 = 8250 m. From 540 to 600 s the
// distance holds at 8500 m.
double distanceInCycle(double t)
{
    if (t <= kRampS)
        return 0.5 * kCruise / kRampS * t * t;
    if (t <= kDriveEndS - kRampS)
        return 0.5 * kCruise * kRampS + kCruise * (t - kRampS);
    if (t <= kDriveEndS) {
        const double left = kDriveEndS - t;
        return kCycleDistance - 0.5 * kCruise / kRampS * left * left;
    }
    return kCycleDistance;
}

// The derivative of distanceInCycle: rising to cruise over 30 s, holding until 510 s, falling to
// zero at 540 s, then zero for the standing minute.
double speedInCycle(double t)
{
    if (t <= kRampS)
        return kCruise * t / kRampS;
    if (t <= kDriveEndS - kRampS)
        return kCruise;
    if (t <= kDriveEndS)
        return kCruise * (kDriveEndS - t) / kRampS;
    return 0;
}

} // namespace

double VehicleMotion::distanceM(double seconds)
{
    // floor() also maps negative times into the cycle. For −30 s, cycles = −1 and t = 570, so the
    // distance is −8500 + 8500 = 0, the same as at the start.
    const double cycles = std::floor(seconds / kCycleS);
    return cycles * kCycleDistance + distanceInCycle(seconds - cycles * kCycleS);
}

VehicleState VehicleMotion::at(double seconds)
{
    const double cycles = std::floor(seconds / kCycleS);
    const double t = seconds - cycles * kCycleS;
    VehicleState s;
    s.distanceM = distanceM(seconds);
    const double speed = speedInCycle(t);
    s.speedKmh = speed * 3.6;
    // The 0.1 m/s threshold makes the last stretch of the down ramp and the whole standing minute
    // count as not moving. Ignition is off only for t in [570, 600).
    s.moving = speed > 0.1;
    s.ignition = t < kIgnitionOffS;

    // Round the circle anticlockwise seen from above, one lap per cycle.
    const double radius = kCycleDistance / (2 * std::numbers::pi);
    // The radius is 8500 / 2π ≈ 1352.8 m. At angle 0 the offsets are zero, so the lap starts and
    // ends exactly at kCentreLat/kCentreLon. Because east = r(cos − 1) is never positive, the
    // circle lies west of that point.
    const double angle = 2 * std::numbers::pi * distanceInCycle(t) / kCycleDistance;
    const double north = radius * std::sin(angle);
    const double east = radius * (std::cos(angle) - 1);
    const double lat = kCentreLat + north / kMetresPerDegreeLat;
    // A degree of longitude is shorter by cos(latitude), so the east offset is scaled by it.
    const double lon = kCentreLon + east / (kMetresPerDegreeLat * std::cos(kCentreLat * std::numbers::pi / 180));
    s.latitude = static_cast<std::int32_t>(std::lround(lat * 1e7));
    s.longitude = static_cast<std::int32_t>(std::lround(lon * 1e7));
    // Heading is the tangent: north at angle 0, turning towards the west.
    s.courseDeg = std::fmod(360.0 - angle * 180 / std::numbers::pi, 360.0);
    s.heightM = 150 + 12 * std::sin(angle);

    // Along-track acceleration is +16.67/30 ≈ 0.56 m/s² on the up ramp, −0.56 m/s² on the down
    // ramp and 0 otherwise. accelY adds the centripetal v²/r, about 0.21 m/s² at cruise.
    const double along = t <= kRampS ? kCruise / kRampS : (t > kDriveEndS - kRampS && t <= kDriveEndS ? -kCruise / kRampS : 0);
    s.accelX = along + 0.15 * std::sin(seconds * 1.7);
    s.accelY = speed * speed / radius + 0.1 * std::sin(seconds * 2.3);
    s.accelZ = 9.81 + 0.2 * std::sin(seconds * 3.1);

    s.gpsSatellites = static_cast<std::uint8_t>(8 + std::lround(3 * std::fabs(std::sin(seconds / 97))));
    s.glonassSatellites = static_cast<std::uint8_t>(6 + std::lround(2 * std::fabs(std::cos(seconds / 83))));

    // input1 toggles every 15 s and output2 every 30 s. With negative times the remainder can be
    // −1, which still counts as odd.
    const bool input1 = static_cast<long long>(std::floor(seconds / 15)) % 2 == 0;
    s.inputs = static_cast<std::uint8_t>((s.ignition ? 0x01 : 0) | (input1 ? 0x02 : 0) | (s.moving ? 0x04 : 0));
    const bool output2 = static_cast<long long>(std::floor(seconds / 30)) % 2 != 0;
    s.outputs = static_cast<std::uint8_t>((s.ignition ? 0x01 : 0) | (output2 ? 0x02 : 0));

    s.supplyMv = static_cast<std::uint16_t>(s.ignition ? 13800 + std::lround(150 * std::sin(seconds / 7)) : 12400);
    s.batteryMv = static_cast<std::uint16_t>(4100 + std::lround(40 * std::sin(seconds / 300)));
    s.temperature1 = static_cast<std::int16_t>(std::lround(215 + 25 * std::sin(seconds / 400)));
    s.temperature2 = static_cast<std::int16_t>(std::lround(-35 + 10 * std::cos(seconds / 500)));
    // Fuel drops with distance and is topped up every 400 km.
    const double fuel = 1.0 - std::fmod(s.distanceM + 1e9, 400000.0) / 400000.0;
    s.fuelLevel1 = static_cast<std::uint16_t>(std::lround(300 + 3700 * fuel));
    s.fuelLevel2 = static_cast<std::uint16_t>(std::lround(250 + 3000 * fuel));
    // One pulse per 10 m, kept to 15 bits, so the count wraps every 327,680 m.
    s.pulseCount = static_cast<std::uint16_t>(static_cast<long long>(std::floor(s.distanceM / 10)) & 0x7FFF);
    s.gsmDbm = -70 + static_cast<int>(std::lround(8 * std::sin(seconds / 60)));
    return s;
}

} // namespace orbel::sim
