#pragma once

class QLabel;
class QWidget;

namespace orbel::ui {

// A value the program shows beside its caption (the caption may be null, as
// for a table cell). A screen reader reads the value as the label's own text,
// current whenever the text changes, and the caption through the label
// relation: the caption is the value's buddy and a sibling of it. The label
// never gets narrower than its text, so a layout cannot cut the value.
QLabel* MakeValueLabel(QLabel* caption, QWidget* parent);

} // namespace orbel::ui
