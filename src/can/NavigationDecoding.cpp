/*
 * Turns navigation frames from a CAN scan into read-out texts. DecodeNavigationFrame picks a frame
 * by its PGN key and rewrites only the fields that frame carries. A readout fed with several
 * frames therefore gathers all of them, and a later frame with the same key wins. Multi-byte
 * values are little-endian, and coordinates, angle and altitude get fixed offsets added before
 * they are shown.
 */
#include "can/NavigationDecoding.h"

#include <cmath>

namespace orbel::can {
namespace {

using config::FrameData;

std::uint64_t Le(const FrameData& d, int first, int count)
{
    std::uint64_t v = 0;
    // Walks from the last byte down, so the first byte ends up least significant: bytes 34 12 with
    // count 2 give 0x1234.
    for (int i = count - 1; i >= 0; --i)
        v = (v << 8) | d[std::size_t(first + i)];
    return v;
}

// The narrowing casts read the low bits as two's complement, so 0xFFFF through Le16s is -1.
std::int16_t Le16s(const FrameData& d, int first) { return static_cast<std::int16_t>(Le(d, first, 2)); }
std::int32_t Le32s(const FrameData& d, int first) { return static_cast<std::int32_t>(Le(d, first, 4)); }
std::int64_t Le64s(const FrameData& d) { return static_cast<std::int64_t>(Le(d, 0, 8)); }

// The letter never turns into S or W: the terminal sends offset values.
// Degrees stay a double: a garbled 64-bit value is far outside int.
QString Coordinate(double x, int decimals, char letter)
{
    const double degrees = std::trunc(x) + 0.0; // never "-0"
    // The minutes are the fraction of a degree times 60: 55.75 gives "55° 45.000000" with six
    // decimals.
    const double minutes = (x - degrees) * 60.0;
    return QStringLiteral("%1° %2 %3").arg(degrees, 0, 'f', 0).arg(minutes, 0, 'f', decimals).arg(QLatin1Char(letter));
}

} // namespace

QString SolutionTypeName(int type)
{
    switch (type) {
    case 1: return QStringLiteral("3D");
    case 2: return QStringLiteral("3D diff");
    case 3: return QStringLiteral("Dead Reckoning");
    case 4: return QStringLiteral("RTK Fix / RTK Int");
    case 5: return QStringLiteral("RTK Float");
    default: return QStringLiteral("no");
    }
}

void DecodeNavigationFrame(const config::CanFrame& frame, NavigationReadout& out)
{
    const FrameData& d = frame.data;
    switch (config::PgnKey(frame.id)) {
    case 0xFEE6:
        // Printed in the order hour d[2], minute d[1], seconds d[0]/4, milliseconds Le(6,2)/8,
        // then day d[4]/4, month d[3] and year d[5]+1985. For example, d[0] = 40 prints 10
        // seconds.
        out.dateTime = QString::asprintf("Date: %02d:%02d:%02d:%03d   %02d %02d %04d", int(d[2]), int(d[1]),
                                         int(d[0] * 0.25), int(Le(d, 6, 2) * 0.125), int(d[4] * 0.25), int(d[3]),
                                         d[5] + 1985);
        break;
    case 0xFEF3:
        // Raw value times 1e-7 plus 210, so a raw 0 prints "210° 0.000000 N".
        out.latitude = Coordinate(Le32s(d, 0) * 1e-7 + 210, 6, 'N');
        out.longitude = Coordinate(Le32s(d, 4) * 1e-7 + 210, 6, 'E');
        break;
    case 0xFED6: out.preciseLatitude = Coordinate(double(Le64s(d)) * 1e-9 + 210, 9, 'N'); break;
    case 0xFED7: out.preciseLongitude = Coordinate(double(Le64s(d)) * 1e-9 + 210, 9, 'E'); break;
    case 0xFEE8: {
        const std::int16_t rawAngle = Le16s(d, 4);
        // A raw angle of 0 shows 0 rather than the offset value 200.
        const double angle = rawAngle == 0 ? 0.0 : rawAngle / 128.0 + 200;
        // Course is the first word over 128 and speed the second over 256; altitude is the last
        // word over 8, plus 2500.
        out.course = QString::asprintf("Course: %.3f, Speed: %.3f, \r\nAngle: %.3f, Altitude: %.3f",
                                       double(Le(d, 0, 2)) / 128.0, double(Le(d, 2, 2)) / 256.0, angle,
                                       Le16s(d, 6) * 0.125 + 2500);
        break;
    }
    case 0xFED8:
        out.satellites = QStringLiteral("Sat: ") + QString::number(d[0]);
        // Solution types outside 1 to 5 show "no".
        out.solutionType = QStringLiteral("Type: ") + SolutionTypeName(d[1]);
        // Age is the raw value over 8, and distance is the raw value over 1000.
        out.age = QString::asprintf("Age: %.3f", Le16s(d, 2) * 0.125);
        out.distance = QString::asprintf("Distance: %.3f", Le32s(d, 4) * 0.001);
        break;
    default: break;
    }
}

} // namespace orbel::can
