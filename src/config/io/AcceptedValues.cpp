/*
 * Builds the short phrase that tells a user what a control accepts, for use in refusal messages.
 * AcceptedValues chooses by control kind. Edits and mask edits go through EditAccepts, which joins
 * mask form, digit group limit, range, key hints and length with "; ". Spin edits and track bars
 * report their spin range, and lists and toggles quote their entries. KeysOf turns a key filter
 * into words, and NumberText formats the ends of a range.
 */
#include "config/io/AcceptedValues.h"

#include "config/rules/EditingRules.h"
#include "config/model/SettingsModel.h"

#include <QStringList>

namespace orbel::config {
namespace {

// Gives empty text for KeyFilter::None and for any value not listed, so the caller adds no key
// hint. Decimal and ShortDecimal share one wording.
QString KeysOf(KeyFilter filter)
{
    switch (filter) {
    case KeyFilter::None: return {};
    case KeyFilter::Digits: return QStringLiteral("только цифры");
    case KeyFilter::Decimal:
    case KeyFilter::ShortDecimal: return QStringLiteral("цифры, запятая только после первой цифры");
    case KeyFilter::SignedDecimal: return QStringLiteral("цифры, минус в начале, запятая только после первой цифры");
    case KeyFilter::CalibrationDecimal:
        return QStringLiteral("цифры, минус в начале, запятая только после первой цифры, не больше пяти знаков");
    case KeyFilter::OneSeparatorDecimal: return QStringLiteral("цифры и одна запятая");
    case KeyFilter::Hex: return QStringLiteral("шестнадцатеричные цифры");
    case KeyFilter::AccessPoint: return QStringLiteral("латинские буквы, цифры, «-», «_» и «.»");
    case KeyFilter::Login: return QStringLiteral("латинские буквы, цифры и «_»");
    case KeyFilter::Phone: return QStringLiteral("цифры, «+» только в начале");
    case KeyFilter::LatitudeLetters: return QStringLiteral("цифры и полушарие N или S");
    case KeyFilter::LongitudeLetters: return QStringLiteral("цифры и полушарие E или W");
    case KeyFilter::RtkCoordinate: return QStringLiteral("число с запятой");
    case KeyFilter::Vin: return QStringLiteral("латинские буквы, кроме I, O и Q, и цифры");
    }
    return {};
}

// Integer ranges are cut toward zero through qint64, so 1440.0 gives "1440". Decimal ranges use
// editing::DecimalText.
QString NumberText(double value, bool decimal)
{
    return decimal ? editing::DecimalText(value) : QString::number(qint64(value));
}

// Wraps each entry in guillemets and joins them with ", ": {"A","B"} gives «A», «B». An empty list
// gives empty text.
QString Quoted(const QStringList& entries)
{
    QStringList quoted;
    for (const QString& entry : entries)
        quoted << QStringLiteral("«%1»").arg(entry);
    return quoted.join(QStringLiteral(", "));
}

// Parts always come in the same order: mask form, group limit, range, keys, length. The mask form
// shown is the descriptor's initial value as text.
QString EditAccepts(const Control& c, const EditRules& rules, const QVariant& initial)
{
    QStringList parts;
    if (c.kind == ControlKind::MaskEdit)
        parts << QStringLiteral("в виде «%1»").arg(initial.toString());
    if (rules.groupMax > 0)
        parts << QStringLiteral("каждая группа цифр не более %1").arg(rules.groupMax);
    if (rules.changeMax) {
        // The lower end prefers exitMin, then changeMin, then 0. With exitMin unset, changeMin 3
        // and changeMax 1440, the part reads "допустимо от 3 до 1440".
        const double min = rules.exitMin.value_or(rules.changeMin.value_or(0));
        parts << QStringLiteral("допустимо от %1 до %2")
                     .arg(NumberText(min, rules.decimal), NumberText(*rules.changeMax, rules.decimal));
    }
    // A range speaks for the digits of an integer; decimal keys need their own words.
    if (!rules.changeMax || rules.decimal)
        if (const QString keys = KeysOf(rules.keyFilter); !keys.isEmpty())
            parts << keys;
    if (rules.maxLength > 0)
        parts << QStringLiteral("не длиннее %1 символов").arg(rules.maxLength);
    return parts.join(QStringLiteral("; "));
}

} // namespace

QString AcceptedValues(const SettingsModel& model, int i)
{
    const Control& c = model.control(i);
    const Descriptor& d = model.descriptor(i);
    switch (c.kind) {
    case ControlKind::Edit:
    case ControlKind::MaskEdit: return EditAccepts(c, d.edit, d.initial);
    case ControlKind::SpinEdit:
    case ControlKind::TrackBar:
        // A step of zero or less means no usable range, so nothing is said.
        if (d.edit.spinStep <= 0)
            return {};
        return QStringLiteral("допустимо от %1 до %2").arg(d.edit.spinMin).arg(d.edit.spinMax);
    case ControlKind::ComboBox:
        // An empty list is named outright rather than left as empty text.
        return c.items.isEmpty() ? QStringLiteral("список пуст") : QStringLiteral("допустимо: %1").arg(Quoted(c.items));
    case ControlKind::ToggleLabel:
    case ControlKind::ToggleButton: return QStringLiteral("допустимо: %1").arg(Quoted(c.items));
    // Any other control kind gives empty text.
    default: return {};
    }
}

} // namespace orbel::config
