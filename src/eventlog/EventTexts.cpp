/*
 * Formats a record's fixed fields as text: times as UTC dates, coordinates as degrees and decimal
 * minutes, and fix and navigation codes as names. The Append functions write Windows-1251 bytes
 * into a std::string. The QString forms either decode those bytes or pick from the same name
 * tables. The 1251 name tables are encoded from the QString tables once, on first use.
 */
#include "eventlog/EventTexts.h"

#include "eventlog/ExactDecimal.h"
#include "eventlog/Text1251.h"

#include <array>

namespace orbel::eventlog {

namespace {

// Only valid for 0 to 99; a leading zero is kept, so 7 gives "07".
void AppendTwo(std::string& out, unsigned v)
{
    out.push_back(char('0' + v / 10));
    out.push_back(char('0' + v % 10));
}

// Written after the degrees as one 1251 byte, which is why CoordinateText decodes with From1251
// rather than Latin-1.
constexpr char kDegree1251 = char(0xB0);

// Indexed by fix status code; codes past the end give an empty text.
const std::array<QString, 6> kFixTexts = {"OLD", "3D", "diff", "DR", "RTK FIX", "RTK FLOAT"};
// Code 0 maps to an empty name, the same as codes past the end.
const std::array<QString, 7> kNavTexts = {
    "", "GPS", "ГЛОНАСС", "GPS/ГЛОНАСС", "GPS/SBAS", "ГЛОНАСС/SBAS", "GPS/ГЛОНАСС/SBAS"};

template <std::size_t N>
std::array<std::string, N> Encode(const std::array<QString, N>& texts)
{
    std::array<std::string, N> out;
    for (std::size_t i = 0; i < N; ++i)
        out[i] = To1251(texts[i]);
    return out;
}

// Unknown codes return a reference to this, so it lives at namespace scope and outlives every
// caller.
const std::string kEmpty;

struct CivilTime {
    std::int64_t year = 0;
    unsigned month = 0;
    unsigned day = 0;
    unsigned secs = 0; // of the day
};

// Civil date from a day count (proleptic Gregorian, days since 1970-01-01).
CivilTime CivilOf(std::uint32_t seconds)
{
    // Days since 1970 are shifted by 719468 to count from 0000-03-01, so each 400-year era of
    // 146097 days starts in March and ends on the leap day. For example, 86400 seconds gives doe
    // 135081, yoe 369, doy 307 and mp 10, which is 02.01.1970.
    const std::int64_t days = seconds / 86400;
    const std::int64_t z = days + 719468;
    const std::int64_t era = z / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    CivilTime t;
    t.day = doy - (153 * mp + 2) / 5 + 1;
    // mp counts months from March: 0 to 9 are March to December, while 10 and 11 are January and
    // February of the following year, hence the extra year below.
    t.month = mp < 10 ? mp + 3 : mp - 9;
    t.year = std::int64_t(yoe) + era * 400 + (t.month <= 2 ? 1 : 0);
    t.secs = seconds % 86400;
    return t;
}

void AppendClock(std::string& out, unsigned secs)
{
    // secs is under 86400, so hours stay within 0 to 23 and fit in AppendTwo.
    AppendTwo(out, secs / 3600);
    out.push_back(':');
    AppendTwo(out, secs / 60 % 60);
    out.push_back(':');
    AppendTwo(out, secs % 60);
}

} // namespace

void AppendDateTime(std::string& out, std::uint32_t seconds)
{
    const CivilTime t = CivilOf(seconds);
    AppendTwo(out, t.day);
    out.push_back('.');
    AppendTwo(out, t.month);
    out.push_back('.');
    // A 32-bit second count spans the years 1970 to 2106, printed without padding.
    AppendUnsigned(out, static_cast<unsigned __int128>(t.year));
    out.push_back(' ');
    AppendClock(out, t.secs);
}

void AppendIsoDateTime(std::string& out, std::uint32_t seconds)
{
    const CivilTime t = CivilOf(seconds);
    AppendUnsigned(out, static_cast<unsigned __int128>(t.year)); // 1970 to 2106: four digits
    out.push_back('-');
    AppendTwo(out, t.month);
    out.push_back('-');
    AppendTwo(out, t.day);
    out.push_back('T');
    AppendClock(out, t.secs);
    out.push_back('Z');
}

QString DateTimeText(std::uint32_t seconds)
{
    std::string s;
    AppendDateTime(s, seconds);
    // The text holds only digits, dots, colons and a space, so Latin-1 reads it unchanged.
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

void AppendCoordinate(std::string& out, std::int32_t value, Axis axis)
{
    char letter = ' ';
    if (value > 0)
        letter = axis == Axis::Latitude ? 'N' : 'E';
    else if (value < 0)
        letter = axis == Axis::Latitude ? 'S' : 'W';
    // Widened to 64 bits before negating, so INT32_MIN has a magnitude too.
    const std::uint64_t a = value < 0 ? std::uint64_t(-std::int64_t(value)) : std::uint64_t(value);
    const std::uint64_t degrees = a / 10000000;
    // Minutes in 1/10000: (a mod 10^7) × 60 / 10^7 × 10^4, rounded half up.
    const std::uint64_t rest6 = a % 10000000 * 6;
    // For example, 557512345 is 55 degrees with a rest of 7512345. Times 6 that gives 45074070,
    // which is 450740 with 70 left over, rounded up to 450741 and written as 55°45.0741N.
    const std::uint64_t minutes = rest6 / 100 + (rest6 % 100 >= 50 ? 1 : 0);
    AppendUnsigned(out, degrees);
    out.push_back(kDegree1251);
    AppendUnsigned(out, minutes / 10000);
    out.push_back('.');
    const unsigned frac = unsigned(minutes % 10000);
    AppendTwo(out, frac / 100);
    AppendTwo(out, frac % 100);
    out.push_back(letter);
}

QString CoordinateText(std::int32_t value, Axis axis)
{
    std::string s;
    AppendCoordinate(s, value, axis);
    return From1251(s);
}

// Codes past the table give an empty string rather than a number.
QString FixStatusText(std::uint8_t code) { return code < kFixTexts.size() ? kFixTexts[code] : QString(); }

QString NavSystemsText(std::uint8_t code) { return code < kNavTexts.size() ? kNavTexts[code] : QString(); }

const std::string& FixStatusText1251(std::uint8_t code)
{
    // A function-local static, so the table is encoded on the first call and reused after that.
    static const auto texts = Encode(kFixTexts);
    return code < texts.size() ? texts[code] : kEmpty;
}

const std::string& NavSystemsText1251(std::uint8_t code)
{
    static const auto texts = Encode(kNavTexts);
    return code < texts.size() ? texts[code] : kEmpty;
}

} // namespace orbel::eventlog
