#pragma once

#include <QString>

namespace orbel::config {
class SettingsModel;
}

namespace orbel::config::ui {

// The text an edit holds after one typed key.
struct KeyResult {
    bool accepted = false;
    QString text;
    int caret = 0;
};

// A printable key (or backspace, U+0008) typed into the edit `name` at the
// widget's real caret and selection, through the edit's key filter. The pass
// flag of the copy-and-paste shortcut lets one key through and is cleared.
// Mask edits are overwritten in place, their separators kept.
KeyResult TypeKey(SettingsModel& model, const QString& name, const QString& text, int caret, int selectionLength,
                  QChar key);

} // namespace orbel::config::ui
