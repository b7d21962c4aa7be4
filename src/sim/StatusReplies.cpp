/*
 * Builds the terminal's status reply payloads. Each function writes its reply code and then a
 * fixed run of fields through a ByteWriter, taking values from an Identity, a VehicleState
 * snapshot or its arguments. All other bytes in the layouts are constants. The results carry no
 * framing; TerminalDevice::reply adds that.
 */
#include "sim/StatusReplies.h"

#include "link/ReplyRecord.h"
#include "sim/ByteWriter.h"

#include <algorithm>
#include <cmath>

namespace orbel::sim {

namespace {

// Sent in the first 1-Wire slot of the live state while the ignition is off.
constexpr std::uint64_t kDriverKey = 0x0800F7E6D5C4B301ULL;

std::uint32_t scaled(double value, double unit)
{
    // Divides by the unit, rounds to the nearest integer and passes the result through int32, so
    // negative values wrap. A height of -1.234 m at 0.01 gives -123, sent as 0xFFFFFF85; 9.81
    // gives 981.
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(value / unit)));
}

} // namespace

QByteArray IdentityReply(const Identity& identity)
{
    QByteArray out;
    // The field widths add up to 89 bytes: 1 + 4 + 4 + 8 + 20 + 16 + 16 + 16 + 4.
    ByteWriter(out)
        .u8(kReplyIdent)
        .text(identity.type, 4)
        .u32(identity.identifier)
        .text(identity.hardware, 8)
        .text(identity.software, 20)
        .text(identity.gnss, 16)
        .text(identity.gsm, 16)
        .text(identity.imei, 16)
        .u32(identity.mileageKm);
    return out;
}

QByteArray ModuleInfoReply(const Identity& identity)
{
    // "0123.45" travels as its main part and its second part; each field keeps
    // a terminating zero inside its bytes.
    const qsizetype dot = identity.gnss.indexOf(QLatin1Char('.'));
    const QString main = dot < 0 ? identity.gnss : identity.gnss.left(dot);
    const QString second = dot < 0 ? QString() : identity.gnss.mid(dot + 1);
    // The GSM string splits at its first space into type and revision. "A B" gives "A" and "B";
    // with no space the revision is empty.
    const QString gsmType = identity.gsm.section(QLatin1Char(' '), 0, 0);
    const QString gsmRevision = identity.gsm.section(QLatin1Char(' '), 1, 1);
    QByteArray out;
    // Counting the zero runs, the widths total 110 bytes.
    ByteWriter(out)
        .u8(kReplyTelemetry1)
        .zeros(6)
        .text(main, 4)
        .zeros(1)
        .text(second, 2)
        .zeros(1)
        .text(QStringLiteral("12.11.2026"), 11)
        .zeros(1)
        .zeros(9)
        .text(QStringLiteral("ML8088sE GPS/ГЛОНАСС"), 29)
        .zeros(1)
        .text(gsmType, 6)
        .zeros(1)
        .text(gsmRevision, 6)
        .zeros(1)
        .text(identity.imei, 15)
        .zeros(1)
        .text(QStringLiteral("+79161234567"), 13)
        .zeros(1);
    return out;
}

QByteArray LiveStateReply(const VehicleState& s, std::uint32_t unixTime, bool rtk)
{
    QByteArray out;
    ByteWriter w(out);
    // The fields total 135 bytes. The first temperature is clamped at zero here but sent unclamped
    // in the 1-Wire block.
    w.u8(kReplyTelemetry2)
        .u16(s.supplyMv)
        .u16(s.batteryMv)
        .u16(s.ignition ? 350 : 0)
        .u16(static_cast<std::uint16_t>(std::max<std::int16_t>(s.temperature1, 0)))
        .u8(s.ignition ? 0x03 : 0x01)
        .u8(0x01 | 0x02 | 0x20 | 0x40)
        .u32(unixTime)
        .u32(static_cast<std::uint32_t>(s.latitude))
        .u32(static_cast<std::uint32_t>(s.longitude))
        .u32(scaled(s.heightM, 0.01))
        .u8(s.gpsSatellites)
        .u8(s.glonassSatellites)
        .u8(0)
        .u32(scaled(s.speedKmh, 0.01))
        .u32(scaled(s.courseDeg, 0.01))
        .u8(rtk ? 4 : 1)
        .u16(scaled(s.accelX, 0.01))
        .u16(scaled(s.accelY, 0.01))
        .u16(scaled(s.accelZ, 0.01))
        .u8(s.moving ? 1 : 0)
        .u8(0x01 | 0x02 | 0x08 | (s.gsmDbm > -70 ? 0x20 : 0)) // 3G where the signal is good
        .u8(0x07)
        .u8(s.inputs)
        .u16(s.pulseCount)
        .u16(0xFFFF)
        .u8(0x03)
        .u8(s.outputs);
    // Analog inputs 1 to 3 in use.
    w.u8(0x07).u16(s.supplyMv).u16(s.batteryMv).u16(s.fuelLevel1).u16(0).u16(0);
    // 1-Wire: sensors 1 and 2 present; while the ignition is off the driver's
    // key is at the reader instead of sensor 1.
    const bool key = !s.ignition;
    // The sensor mask is 0x05 while the key is present and 0x06 otherwise. The first 8-byte slot
    // carries either the key or sensor 1's id.
    w.u8(key ? 0x01 | 0x04 : 0x06)
        .u64(key ? kDriverKey : 0x280000A1B2C3D401ULL)
        .u16(static_cast<std::uint16_t>(s.temperature1))
        .u64(0x280000A1B2C3D402ULL)
        .u16(static_cast<std::uint16_t>(s.temperature2))
        .zeros(8)
        .u16(0);
    // RS-232 sensor and RS-485 sensors 1 and 2.
    w.u8(0x01 | 0x04 | 0x08)
        .u16(s.fuelLevel2)
        .u8(0x1F)
        .u16(s.fuelLevel1)
        .u8(0x20)
        .u16(s.fuelLevel2)
        .zeros(9);
    // RTK also shows in the last byte: 9 with it, 0 without.
    w.u8(0)
        .u8(s.ignition ? 1 : 8)
        .text(QStringLiteral("ISN0001234567"), 15)
        .zeros(1)
        .u8(0)
        .u8(rtk ? 9 : 0);
    return out;
}

QByteArray KeyIdReply(std::uint64_t key)
{
    QByteArray out;
    ByteWriter(out).u8(kReplyKeyId).u64(key);
    return out;
}

QByteArray BalanceReply(const QString& text)
{
    QByteArray out;
    // The CP1251 bytes are cut to 254 before the terminating zero, so the payload is at most 256
    // bytes.
    ByteWriter(out).u8(kReplyBalance).bytes(ToCp1251(text).left(254)).u8(0);
    return out;
}

} // namespace orbel::sim
