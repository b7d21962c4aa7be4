/*
 * Unit tests for the CAN table helpers, run without a form. DecodeFmsValue turns frame bytes into
 * an FMS row's shown text, and FmsRows lists those rows. ByteRunValue and HighlightedByteLabels
 * handle a row's byte mask. NormaliseIdBox checks identifier box text, and AssignFmsIdentifiers
 * fills row identifiers from PGNs and scanned frames.
 */
#include "config/sections/CanTable.h"

#include "common/FrameBytes.h"

#include <gtest/gtest.h>

using namespace orbel::config;

namespace {

const auto Bytes = orbel::test::FrameBytes;

} // namespace

TEST(FmsDecoding, RowValuesFromFrames)
{
    struct Case {
        int row;
        FrameData data;
        const char* shown;
    };
    // Values use a comma as decimal separator. Row 3 reads 0x20FF = 8447, and 8447 / 256 = 32.99
    // shows as 32.
    const Case cases[] = {
        {0, Bytes({0, 0, 0, 0, 3, 0, 0, 0}), "1,5"},
        {1, Bytes({200, 0, 0, 0}), "1"},
        {2, Bytes({0, 250}), "100"},
        {3, Bytes({0, 0xFF, 0x20}), "32"}, // 0x20FF / 256 truncated
        {4, Bytes({0, 0, 0, 0x40, 0x1F}), "1000"},
        {5, Bytes({0}), "-40"},
        {6, Bytes({0, 1}), "0,4"},
        {7, Bytes({0, 0, 0}), "-160635"},
        {8, Bytes({1, 0, 0, 0}), "0,05"},
        {9, Bytes({0, 0, 77}), "77"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeFmsValue(c.row, c.data), QString::fromUtf8(c.shown)) << "row " << c.row;
}

TEST(FmsDecoding, RowsOfOnePgnAndTheirMasks)
{
    int f003Rows = 0;
    for (const auto& row : FmsRows())
        f003Rows += row.pgn == PgnKey(0x0CF00300);
    EXPECT_EQ(f003Rows, 2); // pedal and engine load
    EXPECT_EQ(FmsRows()[6].name, QStringLiteral("Положение педали акселератора"));
    EXPECT_EQ(FmsRows()[9].unit, QStringLiteral("%"));
}

TEST(ByteSelection, ValueUsesFirstRunOnly)
{
    const FrameData data = Bytes({0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88});
    struct Case {
        std::uint8_t mask;
        std::uint64_t value;
    };
    // Mask 0xFF takes all eight bytes, the widest value the 64-bit result can hold.
    const Case cases[] = {
        {0x00, 0},
        {0x16, 0x3322},          // labels 0,1,1,0,1: bytes 1 and 2, byte 1 least significant
        {0x03, 0x2211},
        {0x80, 0x88},
        {0xFF, 0x8877665544332211ull},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ByteRunValue(c.mask, data), QString::number(c.value)) << int(c.mask);
    // Only the labels of the first run light up, so bit 4 of 0x16 stays dark even though it is
    // set.
    const auto lit = HighlightedByteLabels(0x16);
    EXPECT_EQ(lit, (std::array<bool, 8>{false, true, true, false, false, false, false, false}));
}

TEST(IdBox, NormalisedOnLeaving)
{
    struct Case {
        const char* typed;
        bool valid;
        const char* shown;
        std::uint32_t id;
    };
    // Text that parses as hex is padded to eight upper-case digits, and a zero identifier shows as
    // an empty box; invalid text is kept as typed with id 0.
    const Case cases[] = {
        {"fee6", true, "0000FEE6", 0xFEE6},
        {"0", true, "", 0},
        {"", true, "", 0},
        {"18fef100", true, "18FEF100", 0x18FEF100},
        {"12G", false, "12G", 0},
    };
    for (const Case& c : cases) {
        const IdBoxResult r = NormaliseIdBox(QString::fromLatin1(c.typed));
        EXPECT_EQ(r.valid, c.valid) << c.typed;
        EXPECT_EQ(r.text, QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(r.id, c.id) << c.typed;
    }
}

TEST(FmsIdentifiersAtWrite, PgnTimes256ThenScannedFrames)
{
    CanTable table;
    AssignFmsIdentifiers(table);
    EXPECT_EQ(table.rows[0].id, 0x00FEE900u);
    EXPECT_EQ(table.rows[4].id, 0x00F00400u);
    EXPECT_EQ(table.rows[9].id, 0x00F00300u);
    table.snapshot = {{0x0CF00300, {}}, {0x18FEE917, {}}, {0x18FEE921, {}}};
    AssignFmsIdentifiers(table);
    EXPECT_EQ(table.rows[0].id, 0x18FEE921u); // a later frame overwrites an earlier one
    EXPECT_EQ(table.rows[6].id, 0x0CF00300u);
    EXPECT_EQ(table.rows[9].id, 0x0CF00300u);
    // Row 1 has no matching frame and keeps its PGN-derived 0x00FEC100.
    EXPECT_EQ(table.rows[1].id, 0x00FEC100u);
}
