/*
 * Works out the text and caret an edit would have after one key, without touching any widget. The
 * key passes the control's key filter (or the one-shot pass flag), may be upper-cased, and is then
 * either overwritten into a mask or inserted over the selection. A disabled control or a refused
 * key returns the text and caret unchanged, with accepted false.
 */
#include "config/ui/EditKeys.h"

#include "config/EditingRules.h"
#include "config/FormState.h"
#include "config/SettingsModel.h"

namespace orbel::config::ui {
namespace {

bool IsLiteral(QChar c) { return c == u'°' || c == u'.' || c == u':'; }

bool UpperCase(KeyFilter f) { return f == KeyFilter::Hex || f == KeyFilter::Vin; }

KeyResult Overwrite(const QString& text, int caret, QChar key)
{
    QString next = text;
    // Backspace in a mask blanks the nearest non-literal character before the caret and moves the
    // caret onto it. Example: in "12:34" with the caret at 3, the ':' is skipped, and the '2'
    // becomes a space with the caret at 1.
    if (key == editing::kBackspace) {
        int at = caret - 1;
        while (at >= 0 && IsLiteral(next[at]))
            --at;
        // When nothing is left to blank, the key is accepted and the text is unchanged.
        if (at < 0)
            return {true, next, caret};
        next[at] = u' ';
        return {true, next, at};
    }
    // Typing skips separators to the right and overwrites the next position. Example: in "12:34"
    // with the caret at 2, the key '5' gives "12:54" with the caret at 4. At the end of the mask
    // the key is refused.
    int at = caret;
    while (at < next.size() && IsLiteral(next[at]))
        ++at;
    if (at >= next.size())
        return {false, text, caret};
    next[at] = key;
    return {true, next, at + 1};
}

} // namespace

KeyResult TypeKey(SettingsModel& model, const QString& name, const QString& text, int caret, int selectionLength,
                  QChar key)
{
    const Control& c = model.control(name);
    const EditRules& rules = model.descriptor(name).edit;
    FormState& state = StateOf(model);
    if (!c.enabled)
        return {false, text, caret};
    QChar typed = key;
    if (state.passNextKey) {
        state.passNextKey = false;
    } else {
        const auto filtered = editing::FilterKey(rules.keyFilter, {text, caret, selectionLength}, key);
        if (!filtered)
            return {false, text, caret};
        typed = *filtered;
    }
    if (UpperCase(rules.keyFilter))
        typed = typed.toUpper();
    // Mask edits ignore the selection and always take the upper-case character.
    if (c.kind == ControlKind::MaskEdit)
        return Overwrite(text, caret, typed.toUpper());
    QString next = text;
    if (typed == editing::kBackspace) {
        // With a selection, backspace deletes it and keeps the caret at its start. With none, it
        // deletes the character before the caret, and at caret 0 it is accepted with no change.
        if (selectionLength > 0)
            next.remove(caret, selectionLength);
        else if (caret > 0)
            next.remove(--caret, 1);
        return {true, next, caret};
    }
    next.replace(caret, selectionLength, typed);
    // The length limit is checked on the result, so replacing a selection while at the limit still
    // works.
    if (rules.maxLength > 0 && next.size() > rules.maxLength)
        return {false, text, caret};
    return {true, next, caret + 1};
}

} // namespace orbel::config::ui
