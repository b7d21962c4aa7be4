#pragma once

#include "sim/VehicleMotion.h"

#include <QByteArray>
#include <QList>

#include <array>

#include <cstdint>

namespace orbel::sim {

struct CanFrame {
    std::uint32_t id = 0;
    std::array<std::uint8_t, 8> data{};
};

// What the vehicle's bus carries at one moment: the FMS parameter groups and
// the navigation groups FEE6, FEF3, FED6, FED7, FEE8, FED8.
QList<CanFrame> BusFrames(const VehicleState& state, std::uint32_t unixTime, std::uint32_t mileageKm);
// 0x93: count, then per frame the identifier (little-endian) and eight data bytes.
QByteArray CanScanReply(const QList<CanFrame>& frames);
// 0x92: the CAN converter's report (1 CAN-LOG, 2 CANTEC).
QByteArray CanConverterReply(int type, std::uint16_t programNumber, const VehicleState& state, std::uint32_t mileageKm);

} // namespace orbel::sim
