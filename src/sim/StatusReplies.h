#pragma once

#include "sim/VehicleMotion.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace orbel::sim {

// The texts and numbers the terminal reports about itself.
struct Identity {
    QString type;
    std::uint32_t identifier = 0;
    QString hardware;
    QString software;
    QString gnss;
    QString gsm;
    QString imei;
    std::uint32_t mileageKm = 0;
};

// Reply payloads, reply code first.
QByteArray IdentityReply(const Identity& identity);                                      // 0x81, 89 bytes
QByteArray ModuleInfoReply(const Identity& identity);                                    // 0x83, 110 bytes
QByteArray LiveStateReply(const VehicleState& state, std::uint32_t unixTime, bool rtk);  // 0x84, 135 bytes
QByteArray KeyIdReply(std::uint64_t key);                                                // 0x86
QByteArray BalanceReply(const QString& text);                                            // 0x87, text and a zero byte

} // namespace orbel::sim
