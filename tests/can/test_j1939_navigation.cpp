/*
 * Checks the split of 29-bit J1939 identifiers into their parts and the decoding of navigation
 * frames into the text fields of a NavigationReadout. Each frame is an identifier plus bytes from
 * the shared FrameBytes helper. DecodeNavigationFrame picks the fields it fills from the frame's
 * PGN key. One readout is reused across frames, so each expectation reads the field the latest
 * frame set.
 */
#include "can/J1939.h"
#include "can/NavigationDecoding.h"

#include "common/FrameBytes.h"

#include <gtest/gtest.h>

using namespace orbel;
using namespace orbel::can;
using config::FrameData;

namespace {

// The shared helper turns a list of byte values into frame data.
const auto Bytes = orbel::test::FrameBytes;

} // namespace

TEST(J1939Split, PartsOfPdu1AndPdu2Identifiers)
{
    struct Case {
        std::uint32_t id;
        int priority;
        std::uint32_t pgn;
        std::uint16_t key;
        int destination;
        int source;
    };
    // Priority is the top three bits: 0x18 >> 2 = 6. A PF under 0xF0 (PDU1) makes PS the
    // destination, so 0x18EA21F9 has PGN 0xEA00 and destination 0x21, while its key keeps 0xEA21.
    // PDU2 ids have destination 0xFF. With the data page bit set, 0x19FEF117 has PGN 0x1FEF1 but
    // key 0xFEF1.
    const Case cases[] = {
        {0x18FEE600, 6, 0xFEE6, 0xFEE6, 0xFF, 0x00},
        {0x0CF00300, 3, 0xF003, 0xF003, 0xFF, 0x00},
        {0x18EA21F9, 6, 0xEA00, 0xEA21, 0x21, 0xF9}, // PDU1: destination in the PS byte
        {0x19FEF117, 6, 0x1FEF1, 0xFEF1, 0xFF, 0x17}, // data page set
    };
    for (const Case& c : cases) {
        const J1939Id id = SplitJ1939(c.id);
        EXPECT_EQ(id.priority, c.priority) << std::hex << c.id;
        EXPECT_EQ(id.pgn, c.pgn) << std::hex << c.id;
        EXPECT_EQ(id.pgnKey, c.key) << std::hex << c.id;
        EXPECT_EQ(id.destination, c.destination) << std::hex << c.id;
        EXPECT_EQ(id.source, c.source) << std::hex << c.id;
    }
}

TEST(NavigationDecoding, FramesByPgnKey)
{
    NavigationReadout out;
    // The bytes 0x8000 and 0x0100 show as course 256 and speed 1. The readout joins its four
    // values into one text with a CRLF inside.
    DecodeNavigationFrame({0x18FEE800, Bytes({0, 0x80, 0, 0x01, 0, 0, 0, 0})}, out);
    EXPECT_EQ(out.course, QStringLiteral("Course: 256.000, Speed: 1.000, \r\nAngle: 0.000, Altitude: 2500.000"));
    // One 0x18FED800 frame fills four fields at once, and its first byte, 9, is the satellite
    // count.
    DecodeNavigationFrame({0x18FED800, Bytes({9, 4, 8, 0, 0xE8, 3, 0, 0})}, out);
    EXPECT_EQ(out.satellites, QStringLiteral("Sat: 9"));
    EXPECT_EQ(out.solutionType, QStringLiteral("Type: RTK Fix / RTK Int"));
    EXPECT_EQ(out.age, QStringLiteral("Age: 1.000"));
    EXPECT_EQ(out.distance, QStringLiteral("Distance: 1.000"));
    // Seconds and day count quarters, so 40 → 10 and 60 → 15. The minutes 30, hours 12 and month 6
    // are taken as they are.
    DecodeNavigationFrame({0x18FEE600, Bytes({40, 30, 12, 6, 60, 40, 0xE8, 0x03})}, out);
    EXPECT_EQ(out.dateTime, QStringLiteral("Date: 12:30:10:125   15 06 2025"));
    // raw -1 550 000 000 x 1e-7 + 210 = 55 degrees
    const std::int32_t raw = -1550000000;
    const auto u = static_cast<std::uint32_t>(raw);
    // Bytes 0–3 hold the raw latitude, least significant first. The longitude bytes are zero, so
    // the longitude is the offset 210 alone.
    DecodeNavigationFrame({0x18FEF300, Bytes({int(u & 0xFF), int((u >> 8) & 0xFF), int((u >> 16) & 0xFF),
                                             int(u >> 24), 0, 0, 0, 0})}, out);
    EXPECT_EQ(out.latitude, QStringLiteral("55° 0.000000 N"));
    EXPECT_EQ(out.longitude, QStringLiteral("210° 0.000000 E"));
    // A 64-bit precise coordinate far outside any degree count still prints
    // its whole degrees; one just below zero prints "0", never "-0".
    DecodeNavigationFrame({0x18FED600, Bytes({0, 0, 0, 0, 0, 0, 0, 0x80})}, out);
    // −2^63 × 1e-9 + 210 ≈ −9223371826.85, and its whole degrees print without overflow.
    EXPECT_TRUE(out.preciseLatitude.startsWith(QStringLiteral("-9223371826° "))) << out.preciseLatitude.toStdString();
    // −2105000000 × 1e-7 + 210 = −0.5 degrees. The degrees truncate to 0 with no sign, and the
    // minus moves to the minutes, −30.
    const std::int32_t belowZero = -2105000000; // -0.5 degrees
    const auto b = static_cast<std::uint32_t>(belowZero);
    DecodeNavigationFrame({0x18FEF300, Bytes({int(b & 0xFF), int((b >> 8) & 0xFF), int((b >> 16) & 0xFF), int(b >> 24), 0, 0, 0, 0})}, out);
    EXPECT_EQ(out.latitude, QStringLiteral("0° -30.000000 N"));
    NavigationReadout untouched;
    // A three-byte frame with key 0xFEF1 leaves a fresh readout's course empty.
    DecodeNavigationFrame({0x18FEF100, Bytes({1, 2, 3})}, untouched);
    EXPECT_TRUE(untouched.course.isEmpty());
    // A solution type code with no name prints "no".
    EXPECT_EQ(SolutionTypeName(6), QStringLiteral("no"));
}
