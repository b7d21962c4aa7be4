/*
 * Builds simulated black-box event records in memory. The constructor makes count records, spaced
 * 60 seconds apart and ending at endTime, with perTime records sharing each timestamp. Each record
 * is built from VehicleMotion::at at its offset from startTime and then encoded by
 * EncodeEventRecord, and records that encode to nothing are skipped. select() joins the encoded
 * records whose times fall in a range, and clear() drops them all.
 */
#include "sim/BlackBox.h"

#include "eventlog/EventRecordWriter.h"
#include "sim/VehicleMotion.h"

#include <algorithm>
#include <cmath>

namespace orbel::sim {

namespace {

constexpr std::uint32_t kRecordIntervalS = 60;

// The value's two's-complement bits are cut to the given width, so -3 at 8 bits gives 253. Width
// 64 uses a full mask, because shifting 1 by 64 is undefined.
std::uint64_t unsignedOf(long long value, int bits)
{
    return static_cast<std::uint64_t>(value) & ((bits == 64) ? ~0ULL : ((1ULL << bits) - 1));
}

eventlog::EventRecordValues recordValues(std::uint32_t number, std::uint32_t time, const VehicleState& s)
{
    eventlog::EventRecordValues v;
    v.fixed.number = number;
    v.fixed.time = time;
    // The event code is 2 for every fifth record number (5, 10, 15 and so on) and 1 for the
    // others.
    v.fixed.event = static_cast<std::uint8_t>(number % 5 == 0 ? 2 : 1);
    v.fixed.latitude = s.latitude;
    v.fixed.longitude = s.longitude;
    v.fixed.height = static_cast<std::uint16_t>(std::lround(s.heightM));
    // The course is rounded, then taken modulo 360, so a course of 359.6 degrees rounds to 360 and
    // is stored as 0.
    v.fixed.course = static_cast<std::uint16_t>(std::lround(s.courseDeg) % 360);
    v.fixed.satellites = static_cast<std::uint8_t>(s.gpsSatellites + s.glonassSatellites);
    v.fixed.speed = static_cast<std::uint16_t>(std::lround(s.speedKmh));
    v.fixed.fixStatus = 1;
    v.fixed.navSystems = 3;

    auto& g1 = v.groups[0];
    for (std::uint8_t in = 1; in <= 7; ++in)
        g1.push_back({in, static_cast<std::uint64_t>((s.inputs >> in) & 1)});
    g1.push_back({8, s.ignition ? 1U : 0U});
    g1.push_back({18, 0});
    g1.push_back({19, 0});
    // A signal of -70 dBm is stored as 186.
    g1.push_back({21, unsignedOf(s.gsmDbm, 8)});
    g1.push_back({25, 0});
    g1.push_back({30, s.ignition ? 1U : 8U});
    for (std::uint8_t out = 0; out < 8; ++out)
        g1.push_back({static_cast<std::uint8_t>(31 + out), static_cast<std::uint64_t>((s.outputs >> out) & 1)});
    g1.push_back({65, 0});
    g1.push_back({102, 1});
    g1.push_back({240, s.moving ? 1U : 0U});

    auto& g2 = v.groups[1];
    for (std::uint8_t in = 9; in <= 16; ++in)
        g2.push_back({in, in <= 11 ? static_cast<std::uint64_t>(s.supplyMv - 100 * (in - 9)) : 0U});
    // Acceleration in units of 0.1 g.
    g2.push_back({22, unsignedOf(std::lround(s.accelX / 0.98), 16)});
    g2.push_back({23, unsignedOf(std::lround(s.accelY / 0.98), 16)});
    g2.push_back({24, unsignedOf(std::lround(s.accelZ / 0.98), 16)});
    // The magnitude is the length of the three-axis vector, which is never negative and needs no
    // mask. (0, 0, 9.8) gives 10.
    g2.push_back({27, static_cast<std::uint64_t>(std::lround(std::hypot(s.accelX, s.accelY, s.accelZ) / 0.98))});
    g2.push_back({41, 675});
    g2.push_back({66, s.supplyMv});
    g2.push_back({67, s.batteryMv});
    g2.push_back({68, s.ignition ? 350U : 0U});
    g2.push_back({72, unsignedOf(s.temperature1, 16)});
    g2.push_back({73, unsignedOf(s.temperature2, 16)});
    g2.push_back({74, 0});
    for (std::uint8_t t = 95; t <= 98; ++t)
        g2.push_back({t, static_cast<std::uint64_t>(18 + (t - 95))});

    // Odometer readings start far from zero so that records before the simulated
    // clock's start (negative distance) still read sensibly.
    const auto distance = static_cast<std::uint64_t>(std::max(s.distanceM + 5e6, 0.0));
    // The shifted odometer is clamped at 0 below -5e6 m, so a distanceM of -1000 gives 4,999,000
    // and a distanceM of -6e6 gives 0.
    auto& g4 = v.groups[2];
    g4.push_back({39, 0x00012345});
    g4.push_back({40, 0x00000002});
    g4.push_back({43, 250});
    g4.push_back({44, 35});
    g4.push_back({71, unsignedOf(s.temperature1, 32)});
    // At 5,000,000 m this gives 1666.
    g4.push_back({80, distance / 3000});
    for (std::uint8_t f = 90; f <= 94; ++f)
        g4.push_back({f, f >= 93 ? static_cast<std::uint64_t>(s.fuelLevel1) : 0U});
    g4.push_back({105, number});
    // The value steps every 10 record numbers and wraps after 16 steps; record 25 gives 2 and
    // record 165 gives 0.
    g4.push_back({180, (number / 10) % 16});
    g4.push_back({199, distance});
    g4.push_back({211, distance * 32 / 100});
    g4.push_back({212, distance});
    g4.push_back({213, distance / 750});
    g4.push_back({214, 20 + s.fuelLevel1 / 60U});
    g4.push_back({215, 85});
    g4.push_back({216, static_cast<std::uint64_t>(std::lround(s.speedKmh))});
    g4.push_back({217, s.ignition ? static_cast<std::uint64_t>(800 + std::lround(s.speedKmh * 25)) : 0U});
    // The value counts down over 15000-km cycles. 5,000,000 m is 5000 km, which gives 10000, and
    // the result always lies from 1 to 15000.
    g4.push_back({218, 15000 - (distance / 1000) % 15000});
    for (std::uint8_t a = 0; a < 6; ++a)
        g4.push_back({static_cast<std::uint8_t>(219 + a), 42000U + 3500U * a});

    auto& g8 = v.groups[3];
    g8.push_back({42, 0x0000A1B2C3D4ULL});
    g8.push_back({78, 0x0100001A2B3C4D01ULL});
    for (std::uint8_t c = 0; c < 10; ++c)
        g8.push_back({static_cast<std::uint8_t>(145 + c), 0x1122334455667700ULL + c});
    return v;
}

} // namespace

BlackBox::BlackBox(int count, std::uint32_t endTime, std::uint32_t startTime, int perTime)
{
    // A perTime below 1 is treated as 1, which also keeps the division below from dividing by
    // zero.
    perTime = std::max(perTime, 1);
    for (int i = 0; i < count; ++i) {
        // Records run oldest first, and the last perTime records share endTime. With count 5 and
        // perTime 2, the times are endTime-120, -60, -60, 0 and 0.
        const std::uint32_t time = endTime - static_cast<std::uint32_t>((count - 1 - i) / perTime) * kRecordIntervalS;
        // The vehicle state is taken at the record's offset from startTime, which is negative for
        // records older than startTime.
        const VehicleState s = VehicleMotion::at(static_cast<double>(static_cast<std::int64_t>(time) - startTime));
        // Record numbers start at 1, and a record that fails to encode still uses up its number.
        const QByteArray record = eventlog::EncodeEventRecord(recordValues(static_cast<std::uint32_t>(i + 1), time, s));
        if (record.isEmpty())
            continue;
        m_times.append(time);
        m_records.append(record);
    }
}

QByteArray BlackBox::select(std::uint32_t from, std::uint32_t to) const
{
    // A from and to that are both 0 select every record; otherwise the range is inclusive at both
    // ends, and a from greater than to selects nothing.
    const bool all = from == 0 && to == 0;
    QByteArray out;
    for (qsizetype i = 0; i < m_records.size(); ++i) {
        if (all || (m_times[i] >= from && m_times[i] <= to))
            out += m_records[i];
    }
    return out;
}

void BlackBox::clear()
{
    // m_times and m_records are parallel lists, so both are cleared together.
    m_times.clear();
    m_records.clear();
}

} // namespace orbel::sim
