/*
 * Simulates a vehicle bus from a VehicleState snapshot and packs it into two terminal replies.
 * BusFrames builds a fixed list of frames: frame() starts each one with every data byte at 0xFF,
 * and FrameData then writes little-endian fields at given byte offsets, so any byte no field
 * touches stays 0xFF. CanScanReply serialises such a list for the 0x93 reply. CanConverterReply
 * writes a flat little-endian record for 0x92 straight from the state. Both replies use engineRpm
 * and engineHours, so they agree.
 */
#include "sim/CanReplies.h"

#include "link/ReplyRecord.h"
#include "sim/ByteWriter.h"

#include <QDateTime>

#include <cmath>

namespace orbel::sim {

namespace {

// Writes little-endian values into a frame's eight data bytes at absolute offsets. The offsets are
// not range-checked, so each field must end by byte 7.
class FrameData {
public:
    explicit FrameData(CanFrame& frame) : m_frame(frame) {}
    FrameData& u8(int at, std::uint32_t v)
    {
        m_frame.data[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(v & 0xFF);
        return *this;
    }
    FrameData& u16(int at, std::uint32_t v) { return u8(at, v).u8(at + 1, v >> 8); }
    FrameData& u32(int at, std::uint32_t v) { return u16(at, v).u16(at + 2, v >> 16); }
    // Fills the whole frame, with the low word in bytes 0-3.
    FrameData& u64(std::uint64_t v) { return u32(0, static_cast<std::uint32_t>(v)).u32(4, static_cast<std::uint32_t>(v >> 32)); }

private:
    CanFrame& m_frame;
};

CanFrame frame(std::uint32_t id)
{
    CanFrame f;
    f.id = id;
    f.data.fill(0xFF);
    return f;
}

// With ignition on, 800 plus 25 per km/h, so 40 km/h gives 1800; with ignition off, zero.
double engineRpm(const VehicleState& s) { return s.ignition ? 800 + s.speedKmh * 25 : 0; }
// Derived from mileage alone: 9000 km gives 200 hours.
double engineHours(std::uint32_t mileageKm) { return mileageKm / 45.0; }

} // namespace

QList<CanFrame> BusFrames(const VehicleState& s, std::uint32_t unixTime, std::uint32_t mileageKm)
{
    QList<CanFrame> frames;
    // Builds one frame with its identifier, lets the lambda fill its data and appends it, so
    // frames come out in the order of the add calls.
    auto add = [&](std::uint32_t id, auto fill) {
        CanFrame f = frame(id);
        FrameData d(f);
        fill(d);
        frames.append(f);
    };
    // Maps fuelLevel1 linearly from 0..4000 onto 20..90 percent. 2000 gives 55, which the fuel
    // frame stores as lround(55 / 0.4) = 138.
    const double fuelPercent = 20 + 70 * s.fuelLevel1 / 4000.0;
    add(0x18FEE900, [&](FrameData& d) { d.u32(4, static_cast<std::uint32_t>(mileageKm * 0.32 / 0.5)); });
    add(0x18FEC100, [&](FrameData& d) { d.u32(0, static_cast<std::uint32_t>(mileageKm * 1000.0 / 5)); });
    add(0x18FEFC00, [&](FrameData& d) { d.u8(1, static_cast<std::uint32_t>(std::lround(fuelPercent / 0.4))); });
    // Speed is in 1/256 km/h: 50 km/h gives 12800 in bytes 1-2.
    add(0x18FEF100, [&](FrameData& d) { d.u16(1, static_cast<std::uint32_t>(std::lround(s.speedKmh * 256))); });
    // 1800 rpm is stored as 1800 / 0.125 = 14400.
    add(0x0CF00400, [&](FrameData& d) { d.u16(3, static_cast<std::uint32_t>(std::lround(engineRpm(s) / 0.125))); });
    add(0x18FEEE00, [&](FrameData& d) { d.u8(0, static_cast<std::uint32_t>(40 + 85 + s.temperature1 / 100)); });
    add(0x0CF00300, [&](FrameData& d) {
        d.u8(1, static_cast<std::uint32_t>(std::lround(std::min(s.speedKmh, 100.0) / 0.4 * 0.3)));
        d.u8(2, static_cast<std::uint32_t>(std::lround(s.moving ? 35 + s.accelX * 10 : 5)));
    });
    add(0x18FEC000, [&](FrameData& d) { d.u16(1, static_cast<std::uint32_t>((160635 + 14500 - static_cast<int>(mileageKm % 15000)) / 5)); });
    add(0x18FEE500, [&](FrameData& d) { d.u32(0, static_cast<std::uint32_t>(std::lround(engineHours(mileageKm) / 0.05))); });

    // Date and time fields come from UTC. Seconds and day are scaled by 4, and the year is stored
    // as its offset from 1985.
    const QDateTime at = QDateTime::fromSecsSinceEpoch(unixTime, Qt::UTC);
    add(0x18FEE600, [&](FrameData& d) {
        d.u8(0, static_cast<std::uint32_t>(at.time().second() * 4))
            .u8(1, static_cast<std::uint32_t>(at.time().minute()))
            .u8(2, static_cast<std::uint32_t>(at.time().hour()))
            .u8(3, static_cast<std::uint32_t>(at.date().month()))
            .u8(4, static_cast<std::uint32_t>(at.date().day() * 4))
            .u8(5, static_cast<std::uint32_t>(at.date().year() - 1985))
            .u16(6, 0);
    });
    // Coordinates travel shifted by -210 degrees, the way the configurator reads them back.
    const auto shifted = [](std::int32_t value1e7, double resolution) {
        // A latitude of 557500000 (55.75 degrees) becomes -154.25 degrees. That is -1542500000 at
        // resolution 1e-7 and -154250000000 at 1e-9, stored in two's complement.
        return static_cast<std::int64_t>(std::llround((value1e7 * 1e-7 - 210.0) / resolution));
    };
    add(0x18FEF300, [&](FrameData& d) {
        d.u32(0, static_cast<std::uint32_t>(shifted(s.latitude, 1e-7))).u32(4, static_cast<std::uint32_t>(shifted(s.longitude, 1e-7)));
    });
    add(0x18FED600, [&](FrameData& d) { d.u64(static_cast<std::uint64_t>(shifted(s.latitude, 1e-9))); });
    add(0x18FED700, [&](FrameData& d) { d.u64(static_cast<std::uint64_t>(shifted(s.longitude, 1e-9))); });
    add(0x18FEE800, [&](FrameData& d) {
        // Course is in 1/128 degree and height is (heightM - 2500) * 8, narrowed to a signed
        // 16-bit value. For example, 90 degrees gives 11520 and 150 m gives -18800.
        d.u16(0, static_cast<std::uint32_t>(std::lround(s.courseDeg * 128)))
            .u16(2, static_cast<std::uint32_t>(std::lround(s.speedKmh * 256)))
            .u16(4, 0)
            .u16(6, static_cast<std::uint32_t>(static_cast<std::int16_t>(std::lround((s.heightM - 2500) * 8))));
    });
    add(0x18FED800, [&](FrameData& d) {
        // The satellite byte is the GPS and GLONASS counts added together; the other fields are
        // fixed.
        d.u8(0, static_cast<std::uint32_t>(s.gpsSatellites + s.glonassSatellites)).u8(1, 1).u16(2, 8).u32(4, 1500);
    });
    return frames;
}

QByteArray CanScanReply(const QList<CanFrame>& frames)
{
    QByteArray out;
    ByteWriter w(out);
    // At most kCanScanMaxFrames frames go out, and the count byte gives the number sent, so a
    // longer list is cut rather than split.
    const auto count = std::min<qsizetype>(frames.size(), kCanScanMaxFrames);
    w.u8(kReplyCanScan).u8(static_cast<std::uint32_t>(count));
    for (qsizetype i = 0; i < count; ++i) {
        // Each frame takes 12 bytes (identifier, then the data bytes as stored), so the reply is 2
        // + 12 * count bytes.
        w.u32(frames[i].id);
        for (std::uint8_t b : frames[i].data)
            w.u8(b);
    }
    return out;
}

QByteArray CanConverterReply(int type, std::uint16_t programNumber, const VehicleState& s, std::uint32_t mileageKm)
{
    QByteArray out;
    ByteWriter w(out);
    // After the reply code, converter type and program number, the fields follow in a fixed
    // little-endian order. With 9000 km, engine minutes are 200 * 60 = 12000, and the last field
    // in this chain is 14500 - 9000 = 5500.
    w.u8(kReplyCanValues)
        .u8(static_cast<std::uint32_t>(type))
        .u16(programNumber)
        .f32(static_cast<float>(mileageKm * 0.32))
        .f32(static_cast<float>(mileageKm))
        .u32(static_cast<std::uint32_t>(engineHours(mileageKm) * 60))
        .f32(static_cast<float>(20 + 70 * s.fuelLevel1 / 4000.0))
        .u16(static_cast<std::uint32_t>(static_cast<std::int16_t>(85 + s.temperature1 / 100)))
        .u16(static_cast<std::uint32_t>(std::lround(s.speedKmh)))
        .u16(static_cast<std::uint32_t>(std::lround(engineRpm(s))))
        .u32(static_cast<std::uint32_t>(14500 - static_cast<int>(mileageKm % 15000)));
    // Six per-axle values, rising by 350 from 4200 to 5950.
    for (int axle = 0; axle < 6; ++axle)
        w.f32(static_cast<float>(4200.0 + 350.0 * axle));
    // Constant fields come first, then two bytes from speed and motion. The speed byte caps at 100
    // km/h, which gives lround(30) = 30.
    w.u32(0x000105)
        .u32(0x00000002)
        .f32(67.5F)
        .u64(0x0000A1B2C3D4ULL)
        .f32(12.25F)
        .f32(3.5F)
        .f32(1.75F)
        .f32(8.4F)
        .f32(14.2F)
        .u16(950)
        .u16(18)
        .u8(static_cast<std::uint32_t>(std::lround(std::min(s.speedKmh, 100.0) * 0.3)))
        .u8(static_cast<std::uint32_t>(static_cast<std::int8_t>(s.moving ? 42 : 3)));
    return out;
}

} // namespace orbel::sim
