#pragma once

#include <cstdint>

namespace orbel::sim {

// What the simulated vehicle is doing at one moment.
struct VehicleState {
    std::int32_t latitude = 0;  // 1e-7 degree
    std::int32_t longitude = 0; // 1e-7 degree
    double heightM = 0;
    double speedKmh = 0;
    double courseDeg = 0;
    double accelX = 0; // m/s², along the track
    double accelY = 0;
    double accelZ = 0;
    double distanceM = 0; // travelled since the start of the simulated clock
    bool moving = false;
    bool ignition = false;
    std::uint8_t gpsSatellites = 0;
    std::uint8_t glonassSatellites = 0;
    std::uint8_t inputs = 0;  // bit 0 ignition, bits 1.. inputs 1..
    std::uint8_t outputs = 0; // bits 0..3 outputs 1..4
    std::uint16_t supplyMv = 0;
    std::uint16_t batteryMv = 0;
    std::int16_t temperature1 = 0; // 0.1 °C
    std::int16_t temperature2 = 0;
    std::uint16_t fuelLevel1 = 0; // RS-485 sensor raw values
    std::uint16_t fuelLevel2 = 0;
    std::uint16_t pulseCount = 0;
    int gsmDbm = 0;
};

// A vehicle driving one closed loop per ten-minute cycle: it pulls away, holds
// 60 km/h round a circle, brakes and stands for a minute with the ignition off
// for the last half of it. Every value is a pure function of the time, so
// records from the past and live telemetry tell the same story.
class VehicleMotion {
public:
    static constexpr double kCycleS = 600;

    // seconds: time since the start of the simulated clock (may be negative).
    static VehicleState at(double seconds);
    static double distanceM(double seconds);
};

} // namespace orbel::sim
