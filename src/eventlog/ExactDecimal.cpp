/*
 * Writes numbers as decimal or hex text into a std::string, without locale or floating point.
 * AppendScaled prints an integer times a multiplier divided by 10^decimals, rounded to 15
 * significant digits. It switches to exponent form for very large or very small results, and
 * builds its digits with AppendUnsigned.
 */
#include "eventlog/ExactDecimal.h"

#include <algorithm>
#include <cstdint>

namespace orbel::eventlog {

namespace {

constexpr int kSignificantDigits = 15;

} // namespace

// Digits are filled from the end of the buffer backwards; 40 chars hold the 39 digits of the
// largest 128-bit value.
void AppendUnsigned(std::string& out, unsigned __int128 value)
{
    char buf[40];
    char* p = buf + sizeof buf;
    // 128-bit division is slow; most values fit 64 bits.
    while (value > UINT64_MAX) {
        *--p = char('0' + int(value % 10));
        value /= 10;
    }
    auto low = std::uint64_t(value);
    // A do-while loop, so a value of zero still writes "0".
    do {
        *--p = char('0' + int(low % 10));
        low /= 10;
    } while (low != 0);
    out.append(p, buf + sizeof buf);
}

// Pads with leading zeros up to minDigits but never cuts digits: 0xABC with 2 gives "ABC", and 0x5
// with 4 gives "0005".
void AppendUpperHex(std::string& out, std::uint64_t value, int minDigits)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    char buf[16];
    int n = 0;
    do {
        buf[n++] = kHex[value & 0xF];
        value >>= 4;
    } while (value != 0);
    for (int i = n; i < minDigits; ++i)
        out.push_back('0');
    while (n > 0)
        out.push_back(buf[--n]);
}

void AppendScaled(std::string& out, __int128 value, std::uint32_t multiplier, int decimals, char separator)
{
    const bool negative = value < 0;
    // Negated in unsigned arithmetic, so the most negative __int128 also has a magnitude. The
    // product with the multiplier is taken in 128 bits.
    const unsigned __int128 magnitude = (negative ? -static_cast<unsigned __int128>(value) : static_cast<unsigned __int128>(value)) * multiplier;
    if (magnitude == 0) {
        out.push_back('0');
        return;
    }
    std::string digits;
    AppendUnsigned(digits, magnitude);
    // Decimal exponent of the leading digit.
    int exponent = int(digits.size()) - 1 - decimals;
    // Only the first 15 digits are kept, rounded half up on the 16th: 1234567890123456 becomes
    // 123456789012346 with the same exponent.
    if (digits.size() > std::size_t(kSignificantDigits)) {
        const bool roundUp = digits[kSignificantDigits] >= '5';
        digits.resize(kSignificantDigits);
        if (roundUp) {
            int i = kSignificantDigits - 1;
            while (i >= 0 && digits[std::size_t(i)] == '9')
                digits[std::size_t(i--)] = '0';
            // Here every kept digit was a 9 and the carry ran off the front. The leading 1 is
            // added, the length is held at 15, and the exponent rises by one.
            if (i < 0) {
                digits.insert(digits.begin(), '1');
                digits.pop_back();
                ++exponent;
            } else {
                ++digits[std::size_t(i)];
            }
        }
    }
    // Trailing zeros can go, because the exponent now fixes the magnitude rather than the digit
    // count.
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    if (negative)
        out.push_back('-');
    // Exponent form is used at 10^15 and above or below 10^-4: a magnitude of 12345 with decimals
    // 9 gives exponent -5 and prints 1.2345e-05.
    if (exponent >= kSignificantDigits || exponent < -4) {
        out.push_back(digits[0]);
        if (digits.size() > 1) {
            out.push_back(separator);
            out.append(digits, 1);
        }
        out.push_back('e');
        out.push_back(exponent < 0 ? '-' : '+');
        const int e = exponent < 0 ? -exponent : exponent;
        if (e < 10)
            out.push_back('0');
        AppendUnsigned(out, unsigned(e));
        return;
    }
    // Values below 1: a magnitude of 5 with decimals 3 has exponent -3 and prints 0.005.
    if (exponent < 0) {
        out += '0';
        out.push_back(separator);
        out.append(std::size_t(-exponent - 1), '0');
        out += digits;
        return;
    }
    const std::size_t whole = std::size_t(exponent) + 1;
    // A whole number whose zeros were trimmed: 1200 with decimals 0 keeps the digits "12" with
    // exponent 3, so two zeros are put back.
    if (digits.size() <= whole) {
        out += digits;
        out.append(whole - digits.size(), '0');
        return;
    }
    // Otherwise the separator goes after the whole digits: 12345 with decimals 2 gives 123 and 45.
    out.append(digits, 0, whole);
    out.push_back(separator);
    out.append(digits, whole);
}

} // namespace orbel::eventlog
