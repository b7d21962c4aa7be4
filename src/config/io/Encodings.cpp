/*
 * Holds the field codecs shared by all image sections: little-endian integers, comma-decimal
 * fixed-point numbers, Windows-1251 text, digit masks, coordinates in 1/10000 arc minute, and
 * doubles. Fixed-point parsing works on the decimal digits themselves, never through floating
 * point, so ("2,55", 2) gives exactly 255. Text decoding reuses one decoder per thread, while each
 * encode opens a fresh encoder.
 */
#include "config/io/Encodings.h"

#include <QLocale>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cmath>
#include <cstdlib>

namespace orbel::config {
namespace {

constexpr const char* kCodePage = "windows-1251";
constexpr int kMaxDigits = 15; // keeps every scaled value far inside int64

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Multiplies n times, so n of zero or less gives 1.
std::int64_t Pow10(int n)
{
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

} // namespace

std::uint32_t ReadUnsigned(std::span<const std::uint8_t> image, int offset, int width)
{
    std::uint32_t value = 0;
    // Starts from the highest byte, so bytes {0x34, 0x12} at width 2 give 0x1234.
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | image[static_cast<std::size_t>(offset + i)];
    return value;
}

void WriteUnsigned(std::span<std::uint8_t> image, int offset, int width, std::uint32_t value)
{
    // Writes the lowest byte first; bits above width*8 are dropped.
    for (int i = 0; i < width; ++i) {
        image[static_cast<std::size_t>(offset + i)] = static_cast<std::uint8_t>(value & 0xFF);
        value >>= 8;
    }
}

std::int32_t ReadSigned(std::span<const std::uint8_t> image, int offset, int width)
{
    const std::uint32_t raw = ReadUnsigned(image, offset, width);
    if (width >= 4)
        return static_cast<std::int32_t>(raw);
    // Sign-extends narrow fields. At width 2, raw 0xFFFE gives sign 0x8000 and raw^sign 0x7FFE
    // (32766); 32766 - 32768 = -2.
    const std::uint32_t sign = 1u << (width * 8 - 1);
    return static_cast<std::int32_t>(raw ^ sign) - static_cast<std::int32_t>(sign);
}

std::uint32_t MaxUnsigned(int width)
{
    // Width 4 is handled apart because shifting 1u by 32 is undefined.
    return width >= 4 ? 0xFFFFFFFFu : (1u << (width * 8)) - 1;
}

std::optional<std::int64_t> ParseInteger(const QString& text)
{
    // ParseScaled with 0 decimals would accept a fraction and drop it, so a comma is refused up
    // front.
    if (text.contains(u','))
        return std::nullopt;
    return ParseScaled(text, 0);
}

std::optional<std::int64_t> ParseScaled(const QString& text, int decimals)
{
    qsizetype i = 0;
    const bool negative = text.startsWith(u'-');
    if (negative)
        ++i;
    std::int64_t whole = 0;
    int wholeDigits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i, ++wholeDigits) {
        whole = whole * 10 + (text[i].unicode() - u'0');
        // Checked after every digit, so the whole part never grows past 10^15 and the later
        // scaling cannot overflow.
        if (whole > Pow10(kMaxDigits))
            return std::nullopt;
    }
    std::int64_t fraction = 0;
    int fractionDigits = 0;
    bool anyFractionDigit = false;
    if (i < text.size() && text[i] == u',') {
        for (++i; i < text.size() && IsDigit(text[i]); ++i) {
            anyFractionDigit = true;
            // Digits past `decimals` are consumed but ignored, which truncates: ("2,559", 2) gives
            // 255.
            if (fractionDigits < decimals) {
                fraction = fraction * 10 + (text[i].unicode() - u'0');
                ++fractionDigits;
            }
        }
    }
    // Refuses trailing characters, and text with no digits at all, such as "", "-" or ",". ",5"
    // and "5," are both accepted.
    if (i != text.size() || (wholeDigits == 0 && !anyFractionDigit))
        return std::nullopt;
    // A short fraction is scaled up: ("0,5", 3) has fraction 5 with one digit, so 5 * 10^2 = 500.
    const std::int64_t value = whole * Pow10(decimals) + fraction * Pow10(decimals - fractionDigits);
    return negative ? -value : value;
}

QString FormatScaled(std::int64_t value, int decimals)
{
    const std::int64_t scale = Pow10(decimals);
    // The magnitude is found in unsigned arithmetic, so the most negative int64 negates without
    // overflow.
    const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    QString text = value < 0 ? QStringLiteral("-") : QString();
    text += QString::number(magnitude / static_cast<std::uint64_t>(scale));
    std::uint64_t fraction = magnitude % static_cast<std::uint64_t>(scale);
    if (fraction != 0) {
        // The fraction is zero-padded to `decimals` before trailing zeros are chopped. With (30,
        // 2): "30" becomes "3", giving "0,3". With (5, 3): "005" gives "0,005".
        QString digits = QStringLiteral("%1").arg(fraction, decimals, 10, QLatin1Char('0'));
        while (digits.endsWith(u'0'))
            digits.chop(1);
        text += u',' + digits;
    }
    return text;
}

namespace {

// Opening a code page converter is far dearer than a short text: one decoder
// per thread, reset per use. Encoding opens its own, as its error flag must
// start clear.
QStringDecoder& Decoder()
{
    // resetState clears anything left over from the previous decode on this thread.
    thread_local QStringDecoder decoder(kCodePage);
    decoder.resetState();
    return decoder;
}

} // namespace

bool WriteText(std::span<std::uint8_t> image, int offset, int width, const QString& text)
{
    QStringEncoder encoder(kCodePage);
    const QByteArray bytes = encoder.encode(text);
    // On failure nothing is written. On success only the encoded bytes are copied, and the rest of
    // the field keeps its bytes, which are zero in a freshly cleared image.
    if (encoder.hasError() || bytes.size() > width)
        return false;
    std::copy(bytes.begin(), bytes.end(), image.begin() + offset);
    return true;
}

QString ReadText(std::span<const std::uint8_t> image, int offset, int width)
{
    const auto field = image.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(width));
    // Stops at the first zero byte, or at the end of the field.
    const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
    return Decoder().decode(QByteArrayView(field.data(), end - field.begin()));
}

QString BlanksToZeros(QString text)
{
    return text.replace(u' ', u'0');
}

std::optional<std::int32_t> ParseCoordinate(const QString& text, Axis axis)
{
    const int degreeDigits = axis == Axis::Latitude ? 2 : 3;
    // A latitude must be 11 characters, with '°' at index 2 and '.' at index 5; a longitude shifts
    // each by one.
    if (text.size() != degreeDigits + 9 || text[degreeDigits] != u'°' || text[degreeDigits + 3] != u'.')
        return std::nullopt;
    auto number = [&](int from, int count) -> std::optional<std::int64_t> {
        std::int64_t v = 0;
        for (int k = from; k < from + count; ++k) {
            const QChar c = text[k];
            if (!IsDigit(c) && c != u' ')
                return std::nullopt;
            // Blanks count as zero digits, so blank-padded degrees parse.
            v = v * 10 + (c == u' ' ? 0 : c.unicode() - u'0');
        }
        return v;
    };
    const auto degrees = number(0, degreeDigits);
    const auto minutes = number(degreeDigits + 1, 2);
    const auto fraction = number(degreeDigits + 4, 4);
    if (!degrees || !minutes || !fraction)
        return std::nullopt;
    // "55°45.1234N" gives (55*60 + 45) * 10000 + 1234 = 33451234. Any last character other than S
    // (latitude) or W (longitude) gives a positive value.
    const std::int64_t value = (*degrees * 60 + *minutes) * 10000 + *fraction;
    const QChar letter = text.back().toUpper();
    const QChar negative = axis == Axis::Latitude ? u'S' : u'W';
    return static_cast<std::int32_t>(letter == negative ? -value : value);
}

QString FormatCoordinate(std::int32_t value, Axis axis)
{
    const std::int64_t magnitude = std::llabs(static_cast<std::int64_t>(value));
    const bool latitude = axis == Axis::Latitude;
    const QChar letter = latitude ? (value < 0 ? u'S' : u'N') : (value < 0 ? u'W' : u'E');
    // There are 600000 units per degree (60 minutes × 10000). 33451234 splits into 55, 45 and
    // 1234, giving "55°45.1234N", with the degrees blank-padded.
    return QStringLiteral("%1°%2.%3%4")
        .arg(magnitude / 600000, latitude ? 2 : 3, 10, QLatin1Char(' '))
        .arg(magnitude % 600000 / 10000, 2, 10, QLatin1Char('0'))
        .arg(magnitude % 10000, 4, 10, QLatin1Char('0'))
        .arg(letter);
}

std::optional<double> ParseDecimalDouble(const QString& text)
{
    QString c = text;
    // Turning commas into dots lets either mark parse under the C locale. Infinities and NaN are
    // refused.
    c.replace(u',', u'.');
    bool ok = false;
    const double value = QLocale::c().toDouble(c, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString FormatDecimalDouble(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest).replace(u'.', u',');
}

} // namespace orbel::config
