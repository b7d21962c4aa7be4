#pragma once

#include "config/model/ControlKey.h"

#include <QString>
#include <QStringList>

namespace orbel::config {

enum class ControlKind {
    Edit,
    MaskEdit,
    CheckBox,
    RadioButton,
    GroupBox,      // group box with a check box in its caption
    ComboBox,      // drop-down list
    SpinEdit,
    TrackBar,
    ToggleLabel,   // a label whose caption is the value
    ToggleButton,  // a button whose caption is the value
    Group,         // plain group box (view state only)
    Label,         // plain label (view state only)
};

// One editor of the configuration pages. Which value member is meaningful
// depends on the kind: text (edits, mask edits, toggles), checked (check
// boxes, radio buttons, group boxes), index (drop-down lists), number (spin
// edits, track bars).
struct Control {
    QString name;
    ControlKind kind = ControlKind::Edit;
    QString text;
    bool checked = false;
    int index = -1;
    int number = 0;
    QStringList items;  // list entries; for toggles their captions
    QString caption;    // the label a check box, radio button or group shows
    QString color;      // text colour a rule gives the control, empty for the default
    bool enabled = true;
    bool visible = true;
    bool readOnly = false; // lists and edits: shown, but the user cannot choose another entry or type
};

// The kind of value a control keeps: what a key must be to read or set it.
constexpr KeyKind HeldValue(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Edit:
    case ControlKind::MaskEdit:
    case ControlKind::ToggleLabel:
    case ControlKind::ToggleButton:
        return KeyKind::Text;
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
    case ControlKind::GroupBox:
        return KeyKind::Check;
    case ControlKind::ComboBox:
        return KeyKind::List;
    case ControlKind::SpinEdit:
    case ControlKind::TrackBar:
        return KeyKind::Number;
    case ControlKind::Group:
    case ControlKind::Label:
        break;
    }
    return KeyKind::Any;
}

} // namespace orbel::config
