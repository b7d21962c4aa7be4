/*
 * Tests the formatting of scaled integers as decimals, of 128-bit unsigned values and of
 * zero-padded upper-case hex.
 */
#include "eventlog/ExactDecimal.h"

#include <gtest/gtest.h>

namespace orbel::eventlog {
namespace {

TEST(AppendScaled, GeneralFormWithFifteenDigits)
{
    // AppendScaled prints value × multiplier / 10^decimals with up to 15 significant digits and
    // the given separator. Very small or large results switch to exponent form. For example, -100
    // × 98 / 100 is -98, 1 / 10^5 is 1e-05, and 9999999999999995 rounds up to 1e+16.
    struct Case { __int128 value; std::uint32_t multiplier; int decimals; const char* text; };
    const Case cases[] = {
        {0, 98, 2, "0"},
        {-100, 98, 2, "-98"},
        {1, 1, 3, "0,001"},
        {5, 1, 4, "0,0005"},
        {1, 1, 5, "1e-05"},
        {120, 1, 1, "12"},
        {123456789012345678, 1, 3, "123456789012346"},
        {999999999999999, 1, 0, "999999999999999"},
        {9999999999999995, 1, 0, "1e+16"},
        {9999999999999994, 1, 0, "9,99999999999999e+15"},
        {1000000000000000, 1, 0, "1e+15"},
        {18446744073709551615ull, 1, 2, "1,84467440737096e+17"},
    };
    for (const Case& c : cases) {
        std::string out;
        AppendScaled(out, c.value, c.multiplier, c.decimals, ',');
        EXPECT_EQ(out, c.text) << c.text;
    }
}

TEST(AppendUnsigned, WholeValuesBeyondSixtyFourBits)
{
    std::string out;
    // 2^64 − 1 times 100 needs more than 64 bits.
    AppendUnsigned(out, static_cast<unsigned __int128>(18446744073709551615ull) * 100);
    EXPECT_EQ(out, "1844674407370955161500");
}

TEST(AppendUpperHex, PadsButNeverCuts)
{
    struct Case { std::uint64_t value; int digits; const char* text; };
    // Hex is zero-padded to the given digit count, but longer values keep all their digits.
    for (const Case c : {Case{0, 8, "00000000"}, Case{0xABCDEF, 8, "00ABCDEF"}, Case{0x1FFFFFFFFull, 8, "1FFFFFFFF"},
                         Case{0xFFFFFFFFFFFFFFFFull, 16, "FFFFFFFFFFFFFFFF"}}) {
        std::string out;
        AppendUpperHex(out, c.value, c.digits);
        EXPECT_EQ(out, c.text);
    }
}

} // namespace
} // namespace orbel::eventlog
