#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

#include <optional>

namespace orbel {
class Prompts;
}

namespace orbel::config {

class SettingsModel;

// The configuration form without windows: the operations a widget performs on
// a control, each running the editing rules (key filter, change clamp, exit
// rule, spin buttons) and the view rules tied to that control. The widgets and
// the tests drive the form through these operations.
class SettingsForm {
public:
    SettingsForm(SettingsModel& model, Prompts& prompts);

    SettingsModel& model() { return m_model; }
    Prompts& prompts() { return m_prompts; }

    // Selects the whole text and types `text` key by key over it ("" clears the edit).
    // A mask edit is overwritten from its first position instead.
    void type(const QString& name, const QString& text);
    // One key at the caret, through the edit's key filter; false when refused.
    // A mask edit is overwritten in place, its separators kept. Backspace is U+0008.
    bool keyPress(const QString& name, QChar key);
    // The same key where a widget has its caret and selection.
    bool keyPress(const QString& name, QChar key, int caret, int selectionLength);
    // Ctrl+C or Ctrl+V held down: the next key passes every filter.
    void copyPasteShortcut();
    // Ctrl+V with `text` on the clipboard.
    void paste(const QString& name, const QString& text);
    void leave(const QString& name);
    void spinUp(const QString& name);
    void spinDown(const QString& name);
    // Check boxes, group boxes, radio buttons, toggle labels and buttons.
    void click(const QString& name);
    // Chooses a list entry by position or by text.
    void select(const QString& name, int index);
    void select(const QString& name, const QString& entry);

    // A value set through the control as if the user had changed it: the
    // change rules of the control run, but not its exit rule.
    void setValue(const QString& name, const QVariant& value);

    int caret(const QString& name) const;

    // What edit `name` holds when `text` is typed key by key into the emptied
    // edit and the edit is left: its key filter, its change clamp after every
    // key and its exit rule. A mask edit takes a text of the mask's length
    // with the mask's separators in place, blanks for positions not typed.
    // Nothing when a key is refused (by the filter, a full edit, or a clamp
    // that finds no number in the text).
    std::optional<QString> typedText(const QString& name, const QString& text) const;

private:
    void insert(const QString& name, const QString& text, int replacing);
    bool overwrite(const QString& name, QChar key);
    void textChanged(const QString& name); // clamps, then runs the change rules
    void changed(const QString& name);
    QString clampedText(const QString& name, const QString& text) const;
    QString exitText(const QString& name, const QString& text) const;
    void clamp(const QString& name);

    SettingsModel& m_model;
    Prompts& m_prompts;
    QHash<QString, int> m_carets;
    QHash<QString, int> m_selections; // selected characters from the caret
};

} // namespace orbel::config
