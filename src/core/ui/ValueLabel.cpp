/*
 * Builds a mouse-selectable, tab-focusable value label and, when a caption is given, makes the
 * value that caption's buddy.
 */
#include "core/ui/ValueLabel.h"

#include <QLabel>

namespace orbel::ui {

QLabel* MakeValueLabel(QLabel* caption, QWidget* parent)
{
    auto* value = new QLabel(parent);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    value->setFocusPolicy(Qt::TabFocus);
    value->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    if (caption)
        caption->setBuddy(value);
    return value;
}

} // namespace orbel::ui
