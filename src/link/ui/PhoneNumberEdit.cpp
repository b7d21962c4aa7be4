/*
 * Keeps a line edit to a phone number. keyPressEvent drops printable keys other than digits and
 * one leading plus, and text changed by pasting or editing is passed through
 * DataCall::normalizedNumber.
 */
#include "link/ui/PhoneNumberEdit.h"

#include "link/DataCall.h"

#include <QKeyEvent>

namespace orbel {

PhoneNumberEdit::PhoneNumberEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setMaxLength(15);
    // Pasted text goes through the same rule as typed text.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString number = DataCall::normalizedNumber(text);
        if (number != text) {
            setText(number);
            // The cursor goes to the end because the normalized text can differ in length from
            // what was edited.
            setCursorPosition(int(number.size()));
        }
    });
}

void PhoneNumberEdit::keyPressEvent(QKeyEvent* event)
{
    const QString t = event->text();
    // Keys with no printable text, such as Backspace, arrows and shortcuts, pass through
    // unfiltered.
    const bool printable = !t.isEmpty() && t.at(0).isPrint();
    if (printable) {
        const QChar c = t.at(0);
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        // A plus is accepted only at position zero and only when the text has none yet.
        const bool leadingPlus = c == QLatin1Char('+') && cursorPosition() == 0 && !text().startsWith(QLatin1Char('+'));
        if (!digit && !leadingPlus)
            return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace orbel
