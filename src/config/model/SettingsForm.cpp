/*
 * Simulates the user's editing of the settings model: key presses, overwriting in masks, typing,
 * pasting, spinning, clicks and list selection. Each of these ends in the declared change rules
 * through a RuleContext. A key press passes editing::FilterKey unless the pass flag is set, then
 * goes to insert or overwrite and on to textChanged. textChanged clamps the text and runs the
 * change rules. leave applies the exit rules before the leave rules. Carets and selections are
 * kept per control name, and a control with no stored caret has its caret at the end of its text.
 * typedText checks a whole text as if it were typed, without changing the model.
 */
#include "config/model/SettingsForm.h"

#include "config/io/ConfigLog.h"
#include "config/rules/EditingRules.h"
#include "config/sections/Geozones.h"
#include "config/io/Encodings.h"
#include "config/sections/InputsOutputs.h"
#include "config/rules/Rules.h"
#include "config/model/SettingsModel.h"

#include <cmath>

namespace orbel::config {
namespace {

using editing::kBackspace;

// The literal characters of masks: the caret skips them and overwrite never replaces them.
bool IsLiteral(QChar c) { return c == u'°' || c == u'.' || c == u':'; }

// Hex and VIN edits store the letters they accept in upper case.
bool UpperCase(KeyFilter f) { return f == KeyFilter::Hex || f == KeyFilter::Vin; }

// Delays of counting inputs are limited to one second in hundredths.
bool CountingDelay(const SettingsModel& model, const QString& name)
{
    // A `countingInput` of 0 binds the edit to no input.
    const EditRules& rules = model.descriptor(name).edit;
    if (rules.countingInput == 0)
        return false;
    return rules.universalInput ? IsCountingUniversalInput(model, rules.countingInput)
                                : IsCountingInput(model, rules.countingInput);
}

std::optional<Axis> CoordinateAxis(KeyFilter f)
{
    if (f == KeyFilter::LatitudeLetters)
        return Axis::Latitude;
    if (f == KeyFilter::LongitudeLetters)
        return Axis::Longitude;
    return std::nullopt;
}

// A coordinate mask ends in its hemisphere letter; every other position holds a digit.
bool MaskPositionTakes(KeyFilter f, const QString& mask, int at, QChar key)
{
    // Only the last position of a coordinate mask is a letter slot, so a mask of length 10 takes a
    // letter at 9 and non-letters at 0..8. For any other filter `letterSlot` is false, so letters
    // never fit.
    const bool letterSlot = CoordinateAxis(f) && at == mask.size() - 1;
    return letterSlot == key.isLetter();
}

// Rounds to a multiple of 100, a half going to the even hundred.
qint64 RoundToEvenHundred(qint64 v)
{
    // Worked examples: 250 has hundreds 2, which is even, so it gives 200; 350 gives 400; 251
    // gives 300; 249 gives 200.
    const qint64 hundreds = v / 100;
    const qint64 rest = v % 100;
    if (rest > 50 || (rest == 50 && hundreds % 2 != 0))
        return (hundreds + 1) * 100;
    return hundreds * 100;
}

} // namespace

SettingsForm::SettingsForm(SettingsModel& model, Prompts& prompts)
    : m_model(model)
    , m_prompts(prompts)
{
}

// With no caret stored, the caret stands at the end of the control's current text.
int SettingsForm::caret(const QString& name) const { return m_carets.value(name, int(m_model.text(name).size())); }

// Sets the pass flag, so the next key press skips the key filter once.
void SettingsForm::copyPasteShortcut() { m_model.formState().passNextKey = true; }

bool SettingsForm::keyPress(const QString& name, QChar key, int caret, int selectionLength)
{
    m_carets[name] = caret;
    m_selections[name] = selectionLength;
    return keyPress(name, key);
}

bool SettingsForm::keyPress(const QString& name, QChar key)
{
    const Control& c = m_model.control(name);
    // Disabled and read-only controls refuse every key.
    if (!c.enabled || c.readOnly)
        return false;
    const Descriptor& d = m_model.descriptor(name);
    FormState& state = m_model.formState();
    QChar accepted = key;
    // The pass flag is consumed by this one key.
    if (state.passNextKey) {
        state.passNextKey = false;
    } else {
        const int at = caret(name);
        const auto filtered = editing::FilterKey(d.edit.keyFilter, {c.text, at, m_selections.value(name)}, key);
        // A refused key returns before the selection is taken, so the selection is still there for
        // the next key.
        if (!filtered)
            return false;
        accepted = *filtered;
    }
    // `take` removes the selection, so it applies to this key only.
    const int selected = m_selections.take(name);
    // Masks keep their length, so their keys go to overwrite and the selection is dropped.
    if (c.kind == ControlKind::MaskEdit)
        return overwrite(name, accepted);
    // A selection is deleted from the caret onward; otherwise the character before the caret is
    // deleted. For "1234" with the caret at 2 and no selection, the result is "134" with the caret
    // at 1.
    if (accepted == kBackspace) {
        int at = caret(name);
        QString text = c.text;
        if (selected > 0)
            text.remove(at, selected);
        else if (at > 0)
            text.remove(--at, 1);
        m_carets[name] = at;
        m_model.setText(name, text);
        textChanged(name);
        return true;
    }
    // Characters being replaced do not count toward the limit. With a limit of 5, text of 5
    // characters and 2 selected, the key is accepted.
    if (d.edit.maxLength > 0 && c.text.size() - selected >= d.edit.maxLength)
        return false;
    insert(name, QString(UpperCase(d.edit.keyFilter) ? accepted.toUpper() : accepted), selected);
    return true;
}

bool SettingsForm::overwrite(const QString& name, QChar key)
{
    QString value = m_model.text(name);
    int at = caret(name);
    // Backspace steps back over literals and blanks the first real position it finds. For "12.3"
    // with the caret at 3, it skips '.' at 2, blanks 1 and gives "1 .3" with the caret at 1.
    if (key == kBackspace) {
        do
            --at;
        while (at >= 0 && IsLiteral(value[at]));
        // Backspace at the start changes nothing and runs no rules, but still counts as handled.
        if (at < 0)
            return true;
        value[at] = u' ';
        m_carets[name] = at;
    } else {
        // A typed key skips forward past literals. It is refused at the end of the mask or where
        // the position does not take that kind of character.
        while (at < value.size() && IsLiteral(value[at]))
            ++at;
        if (at >= value.size())
            return false;
        if (!MaskPositionTakes(m_model.descriptor(name).edit.keyFilter, value, at, key))
            return false;
        value[at] = key.toUpper();
        m_carets[name] = at + 1;
    }
    m_model.setText(name, value);
    textChanged(name);
    return true;
}

// Replaces `replacing` characters at the caret with `text` and moves the caret past the inserted
// text.
void SettingsForm::insert(const QString& name, const QString& text, int replacing)
{
    const int at = caret(name);
    QString value = m_model.text(name);
    value.replace(at, replacing, text);
    m_carets[name] = at + int(text.size());
    m_model.setText(name, value);
    textChanged(name);
}

void SettingsForm::type(const QString& name, const QString& text)
{
    if (m_model.control(name).kind == ControlKind::MaskEdit) {
        // A mask is typed from position 0, overwriting one position per character.
        m_carets[name] = 0;
        for (QChar ch : text)
            keyPress(name, ch);
        return;
    }
    m_carets[name] = 0;
    // The whole text is selected, so the first accepted key replaces it. For an empty text a
    // backspace deletes the selection. Each key runs textChanged, so clamping and change rules run
    // per character.
    m_selections[name] = int(m_model.control(name).text.size());
    if (text.isEmpty())
        keyPress(name, kBackspace);
    for (QChar ch : text)
        keyPress(name, ch);
    // Drops a selection that no key consumed, for example when every key was refused.
    m_selections.remove(name);
}

void SettingsForm::paste(const QString& name, const QString& text)
{
    copyPasteShortcut();
    // Ctrl+V arrives as a key press of its own, which the pass flag lets through.
    m_model.formState().passNextKey = false;
    // With the caret at 0 and the whole length replaced, the pasted text takes the place of all
    // contents without passing the key filter, and textChanged runs once.
    m_carets[name] = 0;
    insert(name, text, int(m_model.text(name).size()));
}

QString SettingsForm::clampedText(const QString& name, const QString& text) const
{
    const Descriptor& d = m_model.descriptor(name);
    // A non-empty RTK coordinate that does not parse as a decimal empties the edit.
    if (d.edit.keyFilter == KeyFilter::RtkCoordinate)
        return !text.isEmpty() && !ParseDecimalDouble(text) ? QString() : text;
    if (const auto axis = CoordinateAxis(d.edit.keyFilter))
        return CorrectCoordinateText(text, *axis);
    // The checks apply in this order: coordinate correction, digit group caps, then the numeric
    // maximum. An edit with none of these keeps its text.
    if (d.edit.groupMax > 0)
        return editing::CapDigitGroups(text, d.edit.groupMax, true);
    if (!d.edit.changeMax)
        return text;
    // An edit bound to a counting input is limited to 1.0 while that input counts, whatever its
    // own maximum.
    const double max = CountingDelay(m_model, name) ? 1.0 : *d.edit.changeMax;
    if (!d.edit.decimal)
        return editing::ClampOnChange(text, max, d.edit.changeMin);
    // A lone minus is the start of a negative number.
    const bool signedEdit = d.edit.keyFilter == KeyFilter::SignedDecimal || d.edit.keyFilter == KeyFilter::CalibrationDecimal;
    if (signedEdit && text == QLatin1String("-"))
        return text;
    return editing::ClampDecimalOnChange(text, max, d.edit.changeMin);
}

void SettingsForm::clamp(const QString& name)
{
    const QString text = m_model.text(name);
    const QString result = clampedText(name, text);
    if (result != text) {
        // A mask keeps its length, so its caret stays where the user types.
        if (m_model.control(name).kind != ControlKind::MaskEdit)
            m_carets[name] = int(result.size());
        m_model.setText(name, result);
    }
}

// Clamping comes before the rules, so the change rules see the clamped text.
void SettingsForm::textChanged(const QString& name)
{
    clamp(name);
    changed(name);
}

void SettingsForm::changed(const QString& name)
{
    RuleContext context{m_model, this, &m_prompts};
    RunChangeRules(context, m_model.indexOf(name));
}

QString SettingsForm::exitText(const QString& name, const QString& text) const
{
    const Descriptor& d = m_model.descriptor(name);
    QString result = text;
    // The exit default and minimum apply first, then the digit group cap, then the exit rule on
    // the result.
    if (d.edit.exitDefault) {
        result = d.edit.decimal ? editing::DecimalDefaultOnExit(text, *d.edit.exitDefault, d.edit.exitMin)
                                : editing::DefaultOnExit(text, *d.edit.exitDefault, d.edit.exitMin);
    }
    if (d.edit.groupMax > 0)
        result = editing::CapDigitGroups(result, d.edit.groupMax, false);
    const auto value = ParseInteger(result);
    switch (d.edit.exitRule) {
    case ExitRule::None: break;
    case ExitRule::RoundDownToTen:
        // Integer division drops the units digit: 57 gives 50. Text that parses as no integer is
        // left as it is.
        if (value)
            result = QString::number(*value / 10 * 10);
        break;
    case ExitRule::RoundToEvenHundred:
        if (value)
            result = QString::number(RoundToEvenHundred(*value));
        break;
    case ExitRule::ZeroOrAtLeastMinimum:
        // "0" stays; DefaultOnExit has raised any other value below the minimum.
        if (text == QLatin1String("0"))
            result = text;
        break;
    }
    return result;
}

// Returns the text the control would hold after the text was typed into it and the edit was left,
// or nullopt as soon as any character would be refused.
std::optional<QString> SettingsForm::typedText(const QString& name, const QString& text) const
{
    const Descriptor& d = m_model.descriptor(name);
    const KeyFilter filter = d.edit.keyFilter;
    QString value;
    if (m_model.control(name).kind == ControlKind::MaskEdit) {
        // An edit read from zero bytes shows nothing, and builds as blanks do.
        if (text.isEmpty())
            return text;
        // The initial value is the blank mask, so the typed text must have its length and keep its
        // literals in the same places.
        const QString empty = d.initial.toString();
        if (text.size() != empty.size())
            return std::nullopt;
        value = empty;
        for (int at = 0; at < text.size(); ++at) {
            if (IsLiteral(empty[at]) || IsLiteral(text[at])) {
                if (text[at] != empty[at])
                    return std::nullopt;
                continue;
            }
            if (text[at] == u' ') { // a position left blank
                value[at] = u' ';
                continue;
            }
            const auto key = editing::FilterKey(filter, {value, at, 0}, text[at]);
            if (!key || *key == kBackspace || !MaskPositionTakes(filter, value, at, *key))
                return std::nullopt;
            value[at] = key->toUpper();
            // Clamps after every position, as keyPress does through textChanged.
            value = clampedText(name, value);
        }
    } else {
        for (QChar ch : text) {
            const auto key = editing::FilterKey(filter, {value, int(value.size()), 0}, ch);
            if (!key || *key == kBackspace || (d.edit.maxLength > 0 && value.size() >= d.edit.maxLength))
                return std::nullopt;
            value += UpperCase(filter) ? key->toUpper() : *key;
            // A clamp that empties the edit found no number in it.
            value = clampedText(name, value);
            if (value.isEmpty())
                return std::nullopt;
        }
    }
    const QString left = exitText(name, value);
    // If the exit rules changed the text, it is clamped again, as leave does through textChanged.
    return left == value ? value : clampedText(name, left);
}

void SettingsForm::leave(const QString& name)
{
    const QString text = m_model.text(name);
    const QString result = exitText(name, text);
    if (result != text) {
        // textChanged runs only when the exit rules changed the text, so the change rules always
        // run before the leave rules.
        m_carets[name] = int(result.size());
        m_model.setText(name, result);
        textChanged(name);
    }
    RuleContext context{m_model, this, &m_prompts};
    RunLeaveRules(context, m_model.indexOf(name));
}

namespace {

// Builds the spin rule from the descriptor. While the input counts, an edit bound to a counting
// input spins in steps of 0.01 up to 1.
editing::SpinRule SpinOf(const SettingsModel& model, const QString& name)
{
    const Descriptor& d = model.descriptor(name);
    editing::SpinRule rule{d.edit.spinStep, d.edit.spinMin, d.edit.spinMax, d.edit.decimal, d.edit.spinWraps, {}, {}};
    if (CountingDelay(model, name)) {
        rule.step = 0.01;
        rule.high = 1;
    }
    rule.upFromEmpty = d.edit.spinUpFromEmpty;
    rule.downFromEmpty = d.edit.spinDownFromEmpty;
    return rule;
}

} // namespace

void SettingsForm::spinUp(const QString& name)
{
    const Control& c = m_model.control(name);
    const Descriptor& d = m_model.descriptor(name);
    if (!c.enabled)
        return;
    if (HeldValue(c.kind) == KeyKind::Number) {
        const int max = int(d.edit.spinMax);
        // Number controls spin as integers. With min 1, max 3 and step 1, spinning up from 3 gives
        // 1 if the control wraps and stays at 3 if not. A step of 5 from 1 gives min(3, 6), which
        // is 3.
        const int next = c.number >= max ? (d.edit.spinWraps ? int(d.edit.spinMin) : max)
                                         : std::min(max, c.number + int(d.edit.spinStep));
        m_model.setNumber(name, next);
        return;
    }
    // A text control with no positive step does not spin.
    if (d.edit.spinStep <= 0)
        return;
    m_model.setText(name, editing::SpinUp(SpinOf(m_model, name), c.text));
    textChanged(name);
}

void SettingsForm::spinDown(const QString& name)
{
    const Control& c = m_model.control(name);
    const Descriptor& d = m_model.descriptor(name);
    if (!c.enabled)
        return;
    if (HeldValue(c.kind) == KeyKind::Number) {
        const int min = int(d.edit.spinMin);
        const int next = c.number <= min ? (d.edit.spinWraps ? int(d.edit.spinMax) : min)
                                         : std::max(min, c.number - int(d.edit.spinStep));
        m_model.setNumber(name, next);
        return;
    }
    if (d.edit.spinStep <= 0)
        return;
    m_model.setText(name, editing::SpinDown(SpinOf(m_model, name), c.text));
    textChanged(name);
}

void SettingsForm::click(const QString& name)
{
    const Control& c = m_model.control(name);
    if (!c.enabled)
        return;
    const int i = m_model.indexOf(name);
    RuleContext context{m_model, this, &m_prompts};
    // A handler that returns true replaces the default action, and the change rules do not run.
    if (RunHandler(context, i))
        return;
    switch (c.kind) {
    case ControlKind::CheckBox:
    case ControlKind::GroupBox:
        m_model.setChecked(i, !c.checked);
        break;
    case ControlKind::RadioButton:
        m_model.setChecked(i, true);
        break;
    case ControlKind::ToggleLabel:
    case ControlKind::ToggleButton: {
        // Moves to the next item, wrapping at the end: for items {A, B, C} and text "C" the result
        // is "A". Text that is not among the items gives index -1, so the first item is chosen.
        const qsizetype at = c.items.indexOf(c.text);
        if (!c.items.isEmpty())
            m_model.setText(i, c.items[(at + 1) % c.items.size()]);
        break;
    }
    default:
        // Other kinds do nothing on a click and run no rules.
        return;
    }
    RunChangeRules(context, i);
}

void SettingsForm::select(const QString& name, const QString& entry)
{
    // An entry not in the list gives index -1.
    select(name, int(m_model.control(name).items.indexOf(entry)));
}

void SettingsForm::select(const QString& name, int index)
{
    const Control& c = m_model.control(name);
    if (!c.enabled || c.readOnly)
        return;
    const int i = m_model.indexOf(name);
    // The chosen index goes into the context, so a handler sees it before the model holds it.
    RuleContext context{m_model, this, &m_prompts, index};
    if (RunHandler(context, i))
        return;
    m_model.setIndex(i, index);
    RunChangeRules(context, i);
}

void SettingsForm::setValue(const QString& name, const QVariant& value)
{
    const int i = m_model.indexOf(name);
    const QVariant before = m_model.value(i);
    m_model.setValue(i, value);
    // The value is compared after the model has stored it, so a value the model stores the same as
    // before runs no rules. Edits go through textChanged, so they are clamped as well.
    if (m_model.value(i) == before)
        return;
    const ControlKind kind = m_model.control(i).kind;
    if (kind == ControlKind::Edit || kind == ControlKind::MaskEdit)
        textChanged(name);
    else
        changed(name);
}

} // namespace orbel::config
