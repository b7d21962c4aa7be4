#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <span>

// The field encodings that every section of the configuration image shares.
namespace orbel::config {

// Little-endian unsigned integer of 1 to 4 bytes.
std::uint32_t ReadUnsigned(std::span<const std::uint8_t> image, int offset, int width);
void WriteUnsigned(std::span<std::uint8_t> image, int offset, int width, std::uint32_t value);
std::int32_t ReadSigned(std::span<const std::uint8_t> image, int offset, int width);

// Largest value an unsigned field of this width holds.
std::uint32_t MaxUnsigned(int width);

// A plain decimal integer ("007", "-5"); no blanks, no sign other than a leading '-'.
std::optional<std::int64_t> ParseInteger(const QString& text);

// Exact decimal text with the comma as separator, scaled by 10^decimals and
// truncated toward zero: ("2,55", 2) -> 255, ("-0,5", 3) -> -500.
std::optional<std::int64_t> ParseScaled(const QString& text, int decimals);
// value / 10^decimals with the comma and no trailing zeros: (30, 2) -> "0,3".
QString FormatScaled(std::int64_t value, int decimals);

// Windows-1251 text field: zero-padded, no terminator at full width. Returns
// false when the text does not fit or has characters outside the code page.
bool WriteText(std::span<std::uint8_t> image, int offset, int width, const QString& text);
// The field's bytes up to the first zero (or all of them).
QString ReadText(std::span<const std::uint8_t> image, int offset, int width);

// A digit mask text (PIN, password, server address): blanks become '0'.
QString BlanksToZeros(QString text);

// Coordinates in 1/10000 arc minute. The text is the mask editor's form:
// latitude "DD°MM.MMMMN", longitude "DDD°MM.MMMME", degrees blank-padded.
enum class Axis { Latitude, Longitude };
std::optional<std::int32_t> ParseCoordinate(const QString& text, Axis axis);
QString FormatCoordinate(std::int32_t value, Axis axis);

// A double typed with either '.' or ',' as its decimal mark.
std::optional<double> ParseDecimalDouble(const QString& text);
// Shortest text that converts back to the same double, with the comma.
QString FormatDecimalDouble(double value);

} // namespace orbel::config
