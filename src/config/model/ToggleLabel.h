#pragma once

#include "config/model/Field.h"

namespace orbel::config {

// A label that toggles between its captions when clicked; its text is the value.
inline Descriptor ToggleLabel(const Field& field)
{
    Descriptor d = field;
    d.kind = ControlKind::ToggleLabel;
    d.edit.keyFilter = KeyFilter::None;
    return d;
}

} // namespace orbel::config
