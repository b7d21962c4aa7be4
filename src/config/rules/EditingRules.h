#pragma once

#include "config/model/Descriptor.h"

#include <QChar>
#include <QString>
#include <optional>

// The shared routines that keep typed values inside what the image can hold:
// key filters, the clamps run on every change, the default-and-minimum rules
// run on leaving an edit, and the spin buttons. They work on text only.
namespace orbel::config::editing {

inline constexpr QChar kDecimalSeparator = u',';
inline constexpr QChar kBackspace = QChar(0x08);

// A text edit's state as the key filters see it.
struct EditText {
    QString text;
    int caret = 0; // insertion point, 0 .. text.size()
    int selectionLength = 0;
};

// Integer routines; a missing minimum means none.
QString ClampOnChange(const QString& text, double max, std::optional<double> min);
QString DefaultOnExit(const QString& text, const QString& defaultText, std::optional<double> min);
// Decimal routines with the comma; "00" becomes "0".
QString ClampDecimalOnChange(const QString& text, double max, std::optional<double> min);
QString DecimalDefaultOnExit(const QString& text, const QString& defaultText, std::optional<double> min);

// Mask edits of addresses: each group of digit positions above `max` becomes
// `max`, right-aligned. While typing only complete groups are capped; on
// leaving every group, its blanks counting as the zeros they are stored as.
QString CapDigitGroups(const QString& text, int max, bool completeGroupsOnly);

// The character a key press inserts after the filter (possibly replaced, e.g.
// "." by the comma), or nothing when the key is refused.
std::optional<QChar> FilterKey(KeyFilter filter, const EditText& edit, QChar key);

// Spin buttons: step within [low, high], wrapping at the ends unless told not to.
struct SpinRule {
    double step = 1;
    double low = 0;
    double high = 0;
    bool decimal = false;
    bool wrap = true;
    std::optional<QString> upFromEmpty;   // default: low
    std::optional<QString> downFromEmpty; // default: high
};
QString SpinUp(const SpinRule& rule, const QString& text);
QString SpinDown(const SpinRule& rule, const QString& text);

// Decimal text of a double with the comma and no trailing zeros.
QString DecimalText(double value);

} // namespace orbel::config::editing
