/*
 * Editing rules as pure functions on edit texts: key filters that accept, refuse or rewrite one
 * key, clamps run on each change, defaults applied on exit, digit-group caps and spin steps.
 * Decimal texts are compared as whole numbers of millionths, read by ParseScaled and written by
 * FormatScaled, so comma texts compare exactly; integer texts go through ParseInteger. A filter
 * sees the edit's text, caret and selection before the key lands and returns the character to
 * insert, or nothing.
 */
#include "config/rules/EditingRules.h"

#include "config/io/Encodings.h"

#include <cmath>

namespace orbel::config::editing {
namespace {

// Decimal values are compared in millionths so that the comma texts stay exact.
constexpr int kDecimals = 6;
// kScale must stay equal to 10 to the power kDecimals, or doubles and parsed texts would be scaled
// differently.
constexpr double kScale = 1e6;

std::optional<std::int64_t> Micro(const QString& text) { return ParseScaled(text, kDecimals); }
// Rounding absorbs binary-fraction error: 0.3 * 1e6 is slightly under 300000, and llround gives
// 300000 where truncation would give 299999.
std::int64_t Micro(double v) { return std::llround(v * kScale); }

QString IntegerText(double v) { return QString::number(std::llround(v)); }

} // namespace

QString DecimalText(double value) { return FormatScaled(Micro(value), kDecimals); }

// Empty stays empty, and a text with no integer gives an empty string. Above max the text becomes
// max, so "950" with max 900 gives "900"; below min it becomes min. Otherwise the parsed number is
// printed again rather than the typed text returned.
QString ClampOnChange(const QString& text, double max, std::optional<double> min)
{
    if (text.isEmpty())
        return text;
    const auto v = ParseInteger(text);
    if (!v)
        return {};
    if (*v > max)
        return IntegerText(max);
    if (min && *v < *min)
        return IntegerText(*min);
    return QString::number(*v);
}

// Only an empty edit takes the default. A value under min is raised to min, and any other text,
// including one with no number, stays as typed.
QString DefaultOnExit(const QString& text, const QString& defaultText, std::optional<double> min)
{
    if (text.isEmpty())
        return defaultText;
    const auto v = ParseInteger(text);
    if (v && min && *v < *min)
        return IntegerText(*min);
    return text;
}

QString ClampDecimalOnChange(const QString& text, double max, std::optional<double> min)
{
    // "00" collapses to "0" before any parsing.
    if (text == QLatin1String("00"))
        return QStringLiteral("0");
    if (text.isEmpty())
        return text;
    const auto v = Micro(text);
    if (!v)
        return {};
    std::int64_t value = *v;
    QString result = text;
    if (value > Micro(max)) {
        value = Micro(max);
        result = DecimalText(max);
    }
    // The min check runs after the max cap, so min wins if max is below it. Within range the typed
    // text comes back unchanged, not reformatted.
    if (min && value < Micro(*min))
        result = DecimalText(*min);
    return result;
}

QString DecimalDefaultOnExit(const QString& text, const QString& defaultText, std::optional<double> min)
{
    if (text.isEmpty())
        return defaultText;
    const auto v = Micro(text);
    if (v && min && *v < Micro(*min))
        return DecimalText(*min);
    return text;
}

// Walks runs of digits and blanks separated by any other character. A run whose value, read after
// BlanksToZeros, exceeds max is replaced by max right-justified with blanks to the run's width.
// For example, "45:99" with max 59 becomes "45:59". A run holding a blank is capped only when
// completeGroupsOnly is false, and a run shorter than max's digits is never capped.
QString CapDigitGroups(const QString& text, int max, bool completeGroupsOnly)
{
    QString result = text;
    const QString capped = QString::number(max);
    for (qsizetype start = 0; start < result.size();) {
        qsizetype end = start;
        while (end < result.size() && (result[end].isDigit() || result[end] == u' '))
            ++end;
        const QString group = result.mid(start, end - start);
        const bool complete = !group.contains(u' ');
        if (!group.trimmed().isEmpty() && (complete || !completeGroupsOnly) && group.size() >= capped.size()
            && BlanksToZeros(group).toLongLong() > max)
            result.replace(start, group.size(), capped.rightJustified(group.size(), u' '));
        // Skips exactly one separator; two adjacent separators give an empty run, which the
        // trimmed check ignores.
        start = end + 1;
    }
    return result;
}

namespace {

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool IsLatin(QChar c)
{
    const QChar u = c.toUpper();
    return u >= u'A' && u <= u'Z';
}
bool IsHex(QChar c)
{
    const QChar u = c.toUpper();
    return IsDigit(c) || (u >= u'A' && u <= u'F');
}
bool IsSeparatorKey(QChar c) { return c == u'.' || c == u','; }

// The decimal filters share the separator rule; they differ in when a digit is refused.
enum class DigitRule { OneAfterComma, LongerThan4, LongerThan3 };

std::optional<QChar> AcceptIf(bool ok, QChar key) { return ok ? std::optional<QChar>(key) : std::nullopt; }

// Backspace always passes, and a minus passes only at caret 0 on a signed filter. A '.' or ',' is
// accepted only with the caret at 1 and is inserted as kDecimalSeparator. For digits,
// OneAfterComma refuses one typed more than one place past the separator ("5,3" with the caret at
// 3 refuses). LongerThan4 allows up to 5 characters. LongerThan3 allows up to 4 characters, or any
// length while exactly 4 are selected.
std::optional<QChar> DecimalKey(const EditText& e, QChar key, bool signedValue, DigitRule rule)
{
    if (key == kBackspace)
        return key;
    if (signedValue && key == u'-')
        return AcceptIf(e.caret == 0, key);
    if (IsSeparatorKey(key))
        return AcceptIf(e.caret == 1, kDecimalSeparator);
    if (!IsDigit(key))
        return std::nullopt;
    switch (rule) {
    case DigitRule::OneAfterComma: {
        const qsizetype comma = e.text.indexOf(kDecimalSeparator);
        return AcceptIf(comma < 0 || e.caret <= comma + 1, key);
    }
    case DigitRule::LongerThan4: return AcceptIf(e.text.size() <= 4, key);
    case DigitRule::LongerThan3: return AcceptIf(e.text.size() <= 3 || e.selectionLength == 4, key);
    }
    return std::nullopt;
}

} // namespace

// None passes every key, backspace included. The latitude and longitude letters are matched in
// either case but returned as typed. Phone takes '+' only in an empty edit, and Vin refuses I, O
// and Q. OneSeparatorDecimal turns either separator key into kDecimalSeparator, but only while the
// text has none.
std::optional<QChar> FilterKey(KeyFilter filter, const EditText& e, QChar key)
{
    const bool bs = key == kBackspace;
    const QChar up = key.toUpper();
    switch (filter) {
    case KeyFilter::None: return key;
    case KeyFilter::Digits: return AcceptIf(bs || IsDigit(key), key);
    case KeyFilter::Decimal: return DecimalKey(e, key, false, DigitRule::OneAfterComma);
    case KeyFilter::SignedDecimal: return DecimalKey(e, key, true, DigitRule::OneAfterComma);
    case KeyFilter::CalibrationDecimal: return DecimalKey(e, key, true, DigitRule::LongerThan4);
    case KeyFilter::ShortDecimal: return DecimalKey(e, key, false, DigitRule::LongerThan3);
    case KeyFilter::OneSeparatorDecimal:
        if (IsSeparatorKey(key))
            return AcceptIf(!e.text.contains(kDecimalSeparator), kDecimalSeparator);
        return AcceptIf(bs || IsDigit(key), key);
    case KeyFilter::Hex: return AcceptIf(bs || IsHex(key), key);
    case KeyFilter::AccessPoint:
        return AcceptIf(bs || IsDigit(key) || IsLatin(key) || key == u'-' || key == u'_' || key == u'.', key);
    case KeyFilter::Login: return AcceptIf(bs || IsDigit(key) || IsLatin(key) || key == u'_', key);
    case KeyFilter::Phone: return AcceptIf(bs || IsDigit(key) || (key == u'+' && e.text.isEmpty()), key);
    case KeyFilter::LatitudeLetters: return AcceptIf(bs || IsDigit(key) || up == u'N' || up == u'S', key);
    case KeyFilter::LongitudeLetters: return AcceptIf(bs || IsDigit(key) || up == u'E' || up == u'W', key);
    case KeyFilter::RtkCoordinate: return AcceptIf(bs || IsDigit(key) || IsSeparatorKey(key), key);
    case KeyFilter::Vin:
        return AcceptIf(bs || IsDigit(key) || (IsLatin(key) && up != u'I' && up != u'O' && up != u'Q'), key);
    }
    return std::nullopt;
}

namespace {

// A text that does not parse gives nothing, and SpinUp and SpinDown treat that like an empty edit.
std::optional<double> SpinValue(const SpinRule& rule, const QString& text)
{
    if (rule.decimal) {
        const auto v = Micro(text);
        return v ? std::optional<double>(double(*v) / kScale) : std::nullopt;
    }
    const auto v = ParseInteger(text);
    return v ? std::optional<double>(double(*v)) : std::nullopt;
}

QString SpinText(const SpinRule& rule, double v) { return rule.decimal ? DecimalText(v) : IntegerText(v); }

} // namespace

// An empty or unreadable text gives upFromEmpty, or else low. Below high, by millionths, the step
// is added; at high or above, wrap returns low and otherwise the text stays as is. With low 0,
// high 10, step 1 and wrap, "9" gives "10" and "10" gives "0".
QString SpinUp(const SpinRule& rule, const QString& text)
{
    const auto v = SpinValue(rule, text);
    if (!v)
        return rule.upFromEmpty.value_or(SpinText(rule, rule.low));
    if (Micro(*v) < Micro(rule.high))
        return SpinText(rule, *v + rule.step);
    return rule.wrap ? SpinText(rule, rule.low) : text;
}

// This mirrors SpinUp: an empty text gives downFromEmpty or else high, and a value at low or below
// wraps to high or stays unchanged.
QString SpinDown(const SpinRule& rule, const QString& text)
{
    const auto v = SpinValue(rule, text);
    if (!v)
        return rule.downFromEmpty.value_or(SpinText(rule, rule.high));
    if (Micro(*v) > Micro(rule.low))
        return SpinText(rule, *v - rule.step);
    return rule.wrap ? SpinText(rule, rule.high) : text;
}

} // namespace orbel::config::editing
