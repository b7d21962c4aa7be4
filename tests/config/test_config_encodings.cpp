/*
 * Table-driven checks of the conversions between texts and stored values: scaled decimals with a
 * comma separator, integers, coordinates in the editor's mask, Windows-1251 text fields, doubles,
 * and signed and unsigned little-endian reads. Most tests run parse and format on the same cases,
 * so each case also proves the round trip.
 */
#include "config/io/Encodings.h"

#include <gtest/gtest.h>

#include <array>

using namespace orbel::config;

TEST(ConfigEncodings, ScaledDecimalsConvertExactly)
{
    struct Case {
        const char* text;
        int decimals;
        std::optional<std::int64_t> expected;
    };
    // Digits past the scale are truncated toward zero ("2,559" at 2 gives 255). An empty whole or
    // fraction part is accepted ("1,", ",5"), but a lone comma or sign, a dot, a leading blank, an
    // exponent, a second sign or comma, and a 20-digit value beyond the int64 range give nullopt.
    const Case cases[] = {
        {"2,55", 2, 255},  // binary floating point would give 254
        {"0,3", 2, 30},    {"0,29", 2, 29}, {"1,15", 2, 115}, {"11,5", 1, 115}, {"80", 1, 800},
        {"-0,5", 3, -500}, {"0,165", 3, 165}, {"2,559", 2, 255}, // truncated toward zero
        {"-1,0009", 3, -1000}, {"1,", 1, 10}, {",5", 1, 5}, {"007", 0, 7},
        {"", 1, std::nullopt}, {",", 1, std::nullopt}, {"-", 1, std::nullopt}, {"1.5", 1, std::nullopt},
        {"1,5,0", 1, std::nullopt}, {" 1", 0, std::nullopt}, {"1e3", 0, std::nullopt}, {"--1", 0, std::nullopt},
        {"99999999999999999999", 0, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseScaled(QString::fromUtf8(c.text), c.decimals), c.expected) << c.text;
}

TEST(ConfigEncodings, ScaledValuesFormatWithCommaAndNoTrailingZeros)
{
    struct Case {
        std::int64_t value;
        int decimals;
        const char* text;
    };
    // Trailing zeros and a bare comma are dropped: 800 at 1 decimal is "80", and 5 at 2 decimals
    // keeps its leading zeros as "0,05".
    const Case cases[] = {
        {30, 2, "0,3"}, {255, 2, "2,55"}, {800, 1, "80"}, {-500, 3, "-0,5"}, {0, 2, "0"},
        {65535, 2, "655,35"}, {5, 2, "0,05"}, {-1, 3, "-0,001"}, {115, 1, "11,5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatScaled(c.value, c.decimals), QString::fromUtf8(c.text));
        EXPECT_EQ(ParseScaled(QString::fromUtf8(c.text), c.decimals), c.value) << c.text;
    }
}

TEST(ConfigEncodings, IntegersRejectDecimalsAndBlanks)
{
    // ParseInteger accepts leading zeros and a minus but no comma, letter or empty text.
    EXPECT_EQ(ParseInteger("007"), 7);
    EXPECT_EQ(ParseInteger("-5"), -5);
    EXPECT_EQ(ParseInteger("1,0"), std::nullopt);
    EXPECT_EQ(ParseInteger("12a"), std::nullopt);
    EXPECT_EQ(ParseInteger(""), std::nullopt);
}

// Values count ten-thousandths of a minute, negative for S and W: 55°30.1234N is (55 × 60 +
// 30.1234) × 10000 = 33301234. Latitude degrees are padded with blanks to two places, longitude
// degrees to three.
TEST(ConfigEncodings, CoordinatesUseTheEditorsExactText)
{
    struct Case {
        const char* text;
        Axis axis;
        std::int32_t value;
    };
    // Minutes keep their leading zero, so the text fits the mask and converts back.
    const Case cases[] = {
        {"55°30.1234N", Axis::Latitude, 33301234},     {"55°30.1234S", Axis::Latitude, -33301234},
        {"55°05.0000N", Axis::Latitude, 33050000},     {" 0°00.0000N", Axis::Latitude, 0},
        {" 5°00.0001S", Axis::Latitude, -3000001},     {" 37°37.0000E", Axis::Longitude, 22570000},
        {"179°59.9999W", Axis::Longitude, -107999999}, {"  0°09.5000E", Axis::Longitude, 95000},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(ParseCoordinate(text, c.axis), c.value) << c.text;
        EXPECT_EQ(FormatCoordinate(c.value, c.axis), text) << c.value;
    }
}

TEST(ConfigEncodings, CoordinateTextsOutsideTheMaskAreRefused)
{
    // A single minute digit, a comma, and two-place degrees for a longitude are all refused; the
    // blank mask parses as 0, and a lower-case hemisphere letter is accepted.
    EXPECT_EQ(ParseCoordinate(QString::fromUtf8("55°5.1234N"), Axis::Latitude), std::nullopt);
    EXPECT_EQ(ParseCoordinate(QString::fromUtf8("55°30,1234N"), Axis::Latitude), std::nullopt);
    EXPECT_EQ(ParseCoordinate(QString::fromUtf8("55°30.1234N"), Axis::Longitude), std::nullopt);
    EXPECT_EQ(ParseCoordinate(QString::fromUtf8("  °  .    N"), Axis::Latitude), 0); // the empty mask
    EXPECT_EQ(ParseCoordinate(QString::fromUtf8("55°30.1234s"), Axis::Latitude), -33301234);
}

TEST(ConfigEncodings, ExtremeCoordinateValuesStayPrintable)
{
    // int32 min is 214748.3648 minutes, that is 3579 degrees and 08.3648 minutes, so the degrees
    // grow past the mask's three places rather than being clipped.
    EXPECT_EQ(FormatCoordinate(std::numeric_limits<std::int32_t>::min(), Axis::Longitude),
              QString::fromUtf8("3579°08.3648W"));
}

TEST(ConfigEncodings, TextFieldsUse1251AndRefuseWhatDoesNotFit)
{
    std::array<std::uint8_t, 8> field{};
    // Two characters take two bytes of the four-byte field.
    EXPECT_TRUE(WriteText(field, 0, 4, QString::fromUtf8("Ёж")));
    EXPECT_EQ(field[0], 0xA8);
    EXPECT_EQ(field[1], 0xE6);
    EXPECT_EQ(ReadText(field, 0, 4), QString::fromUtf8("Ёж"));
    field.fill(0);
    EXPECT_TRUE(WriteText(field, 0, 4, "abcd"));
    // Four characters fill the field exactly, and the byte after it stays zero.
    EXPECT_EQ(field[4], 0);
    EXPECT_EQ(ReadText(field, 0, 4), "abcd");
    // Text longer than the width, or with characters that have no Windows-1251 code, makes
    // WriteText return false.
    EXPECT_FALSE(WriteText(field, 0, 4, "abcde"));
    EXPECT_FALSE(WriteText(field, 0, 4, QString::fromUtf8("日本")));
}

TEST(ConfigEncodings, DoublesRoundTripThroughTheirShortestText)
{
    // Each value must come back exactly from its formatted text, and the text never contains a
    // dot.
    for (double v : {12.5, -0.1, 2846055.123456789, 0.9599310885968813, 1e-300, 0.0}) {
        const QString text = FormatDecimalDouble(v);
        EXPECT_FALSE(text.contains(u'.')) << text.toStdString();
        EXPECT_EQ(ParseDecimalDouble(text), v) << text.toStdString();
    }
    // Parsing accepts either a dot or a comma, but refuses empty text and a second separator.
    EXPECT_EQ(ParseDecimalDouble("12.5"), 12.5);
    EXPECT_EQ(ParseDecimalDouble("12,5"), 12.5);
    EXPECT_EQ(ParseDecimalDouble(""), std::nullopt);
    EXPECT_EQ(ParseDecimalDouble("1,2,3"), std::nullopt);
}

TEST(ConfigEncodings, SignedFieldsExtendTheirSign)
{
    const std::array<std::uint8_t, 4> bytes = {0x0C, 0xFE, 0xFF, 0x7F};
    // Bytes are read low first, so 0x0C, 0xFE is 0xFE0C, which sign-extends to -500, while 0xFF,
    // 0x7F is the positive 0x7FFF.
    EXPECT_EQ(ReadSigned(bytes, 0, 2), -500);
    EXPECT_EQ(ReadSigned(bytes, 2, 2), 0x7FFF);
    EXPECT_EQ(ReadUnsigned(bytes, 0, 2), 0xFE0Cu);
}
