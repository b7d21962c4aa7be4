#pragma once

#include <QStringList>

class QLabel;
class QWidget;

namespace orbel::guitest {

// Why the label does not show its whole text, empty when it does: a line
// wider than the label, a wrapped text taller than it, or a part that its
// window cuts off and no scroll bar brings into view.
QString CutText(const QLabel* label);

// CutText of every shown label with a text in `window`, each with its object
// name and text; `checked` counts the labels looked at.
QStringList CutLabels(const QWidget* window, int* checked);

} // namespace orbel::guitest
