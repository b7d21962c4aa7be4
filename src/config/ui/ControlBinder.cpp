/*
 * Keeps each bound widget and its model control in step in both directions. bind, bindPage and
 * bindSwitch record a Binding per control index and connect the widget's user signals to the
 * form's operations (click, select, setValue, keyPress, leave, spin). The model's valueChanged and
 * stateChanged come back through showValue and showState. Every write into a widget happens under
 * a signal blocker, so showing a model value is never reported back to the form as a user edit.
 * Pages and page switches carry their tab widget in the binding and are shown by showPageState
 * instead of showValue. Binding shows nothing by itself, so showAll must run once the pages are
 * built.
 */
#include "config/ui/ControlBinder.h"

#include "config/model/SettingsForm.h"
#include "config/model/SettingsModel.h"
#include "config/ui/SettingWidgets.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>

namespace orbel::config::ui {
namespace {

// Keys that the edit's own handling keeps (caret moves, deletion, shortcuts).
bool IsTypedKey(const QKeyEvent* e)
{
    // Any Control, Alt or Meta chord stays with the edit, so copy, paste and undo never reach the
    // form as typed characters; Shift is allowed, so shifted characters still count.
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    // Backspace goes to the form like a character. Keys with no printable text, such as arrows or
    // Delete, stay with the edit.
    if (e->key() == Qt::Key_Backspace)
        return true;
    // Only the first character of the key's text is checked.
    return !e->text().isEmpty() && e->text().at(0).isPrint();
}

// Rebuilding the list clears the current entry and emits signals, so an unchanged list is left
// alone. The drop-down is sized to show every item, and at least one row when the list is empty.
void SetItems(QComboBox* box, const QStringList& items)
{
    QStringList now;
    for (int i = 0; i < box->count(); ++i)
        now << box->itemText(i);
    if (now == items)
        return;
    box->clear();
    box->addItems(items);
    box->setMaxVisibleItems(std::max<int>(1, int(items.size())));
}

// The text with the caret kept where it was while the user types.
void ShowText(QLineEdit* edit, const QString& text)
{
    // An equal text is skipped, so the caret and selection stay as they are.
    if (edit->text() == text)
        return;
    // setText moves the caret to the end. A focused edit gets its old caret back, clamped to the
    // new length: a caret at 8 in a text cut to 5 lands at 5.
    const int caret = edit->cursorPosition();
    edit->setText(text);
    if (edit->hasFocus())
        edit->setCursorPosition(std::min(caret, int(text.size())));
}

void SetItems(QListWidget* list, const QStringList& items)
{
    QStringList now;
    for (int i = 0; i < list->count(); ++i)
        now << list->item(i)->text();
    // Only a changed list is rebuilt, because clear loses the current row.
    if (now == items)
        return;
    list->clear();
    list->addItems(items);
}

} // namespace

// m_bindings has one slot per model control, indexed as the model is. Unbound slots keep a null
// widget and are skipped by every show method.
ControlBinder::ControlBinder(SettingsForm& form, QObject* parent)
    : QObject(parent)
    , m_form(form)
    , m_model(form.model())
    , m_bindings(std::size_t(m_model.size()))
{
    connect(&m_model, &SettingsModel::valueChanged, this, &ControlBinder::showValue);
    connect(&m_model, &SettingsModel::stateChanged, this, &ControlBinder::showState);
}

// Null for a control that was never bound.
QWidget* ControlBinder::widget(int index) const { return m_bindings[std::size_t(index)].widget; }

void ControlBinder::bind(int index, QWidget* widget, std::vector<QWidget*> companions)
{
    widget->setObjectName(m_model.control(index).name);
    m_bindings[std::size_t(index)].widget = widget;
    m_bindings[std::size_t(index)].companions = std::move(companions);
    // Only the widget itself is connected. Companions are only enabled, shown and hidden by
    // showState.
    connectWidget(index, widget);
}

void ControlBinder::bindPage(int index, QTabWidget* tabs, QWidget* page)
{
    page->setObjectName(m_model.control(index).name);
    // A page binding has no user signals to connect. isPage makes showPageState show or hide the
    // page's tab instead of choosing a page by caption.
    m_bindings[std::size_t(index)] = {page, tabs, true, {}};
}

void ControlBinder::bindSwitch(int index, QTabWidget* tabs)
{
    tabs->setObjectName(m_model.control(index).name);
    m_bindings[std::size_t(index)] = {tabs, tabs, false, {}};
    // m_switchOf lets a page whose tab visibility changes find the switch of the same page control
    // and reselect the model's page.
    m_switchOf.insert(tabs, index);
    const QString name = m_model.control(index).name;
    connect(tabs, &QTabWidget::currentChanged, this, [this, name, tabs](int at) {
        // Choosing a tab writes its title into the control's caption. The index -1 that a page
        // control with no tabs reports is ignored.
        if (at >= 0)
            m_model.setCaption(name, tabs->tabText(at));
    });
}

void ControlBinder::connectEdit(int index, FieldEdit* edit)
{
    const QString name = m_model.control(index).name;
    // The form computes the new text for each typed key. A false return leaves the key to the
    // edit's own handling.
    edit->setKeyHandler([this, name, edit](QKeyEvent* e) {
        // Copy and paste are reported to the form and then fall through to the edit, since
        // IsTypedKey rejects Control chords.
        if (e->matches(QKeySequence::Copy) || e->matches(QKeySequence::Paste))
            m_form.copyPasteShortcut();
        if (!IsTypedKey(e) || edit->isReadOnly())
            return false;
        // Backspace travels as U+0008, the character that TypeKey compares with
        // editing::kBackspace.
        const QChar key = e->key() == Qt::Key_Backspace ? QChar(0x08) : e->text().at(0);
        // With a selection, the form gets its start and length, so typing replaces it. Example:
        // selecting characters 2 to 5 and typing 'x' sends caret 2 and length 3.
        const int caret = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
        // The caret is placed from the form's caret and clamped to the text the model pushed back.
        // Even a refused key returns true, so the edit never inserts it itself.
        if (m_form.keyPress(name, key, caret, int(edit->selectedText().size())))
            edit->setCursorPosition(std::min(m_form.caret(name), int(edit->text().size())));
        return true;
    });
    // Deletion and paste reach the text without a typed key. A mask keeps
    // its positions: an edit that changes its length is undone.
    connect(edit, &QLineEdit::textEdited, this, [this, name, index](const QString& t) {
        // For a mask edit, text of a new length is discarded by showing the model's text again.
        // showValue blocks the edit's signals, so this does not come back here.
        if (m_model.control(index).kind == ControlKind::MaskEdit && t.size() != m_model.text(name).size())
            return showValue(index);
        m_form.setValue(name, t);
    });
    connect(edit, &FieldEdit::left, this, [this, name] { m_form.leave(name); });
}

void ControlBinder::connectWidget(int index, QWidget* widget)
{
    const QString name = m_model.control(index).name;
    auto* offering = qobject_cast<QComboBox*>(widget);
    // Order matters here. An editable combo is recognised by its FieldEdit line edit before the
    // plain FieldEdit and QComboBox branches. A non-editable combo has no line edit and falls to
    // the QComboBox branch. QGroupBox is tested before QAbstractButton.
    if (auto* edit = qobject_cast<FieldEdit*>(offering ? offering->lineEdit() : nullptr)) {
        connectEdit(index, edit);
        // An entry picked from the list is a whole identifier: taken and left at once.
        const auto take = [this, name, offering] {
            if (offering->currentText() == m_model.text(name))
                return;
            m_form.setValue(name, offering->currentText());
            m_form.leave(name);
        };
        connect(offering, &QComboBox::activated, this, take);
        connect(offering, &QComboBox::currentIndexChanged, this, take);
    } else if (auto* edit = qobject_cast<FieldEdit*>(widget)) {
        connectEdit(index, edit);
        QWidget* box = edit->parentWidget();
        // Spin buttons are looked up as a direct child of the edit's parent, named after the
        // control plus "SpinButtons". Without them the edit is connected alone.
        if (auto* spin = box ? box->findChild<SpinButtons*>(name + QStringLiteral("SpinButtons"),
                                                              Qt::FindDirectChildrenOnly)
                             : nullptr) {
            connect(spin, &SpinButtons::up, this, [this, name] { m_form.spinUp(name); });
            connect(spin, &SpinButtons::down, this, [this, name] { m_form.spinDown(name); });
        }
    } else if (auto* box = qobject_cast<QGroupBox*>(widget)) {
        // QGroupBox has already toggled itself when clicked. Showing the model's check state
        // afterwards undoes a click that the form refused.
        connect(box, &QGroupBox::clicked, this, [this, name] {
            m_form.click(name);
            showValue(m_model.indexOf(name));
        });
    } else if (auto* toggle = qobject_cast<ToggleLabel*>(widget)) {
        connect(toggle, &ToggleLabel::clicked, this, [this, name] { m_form.click(name); });
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        connect(button, &QAbstractButton::clicked, this, [this, name] {
            m_form.click(name);
            showValue(m_model.indexOf(name)); // a refused click leaves the model, not the box, unchanged
        });
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        connect(combo, &QComboBox::activated, this, [this, name](int at) {
            m_form.select(name, at);
            showValue(m_model.indexOf(name)); // a read-only list keeps its entry
        });
    } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
        connect(list, &QListWidget::currentRowChanged, this, [this, name](int row) {
            // The row is handed on only when it differs from the model's, and the -1 of a cleared
            // list is ignored.
            if (row >= 0 && row != m_model.index(name))
                m_form.select(name, row);
        });
    } else if (auto* spin = qobject_cast<QSpinBox*>(widget)) {
        // Each step of a spin box or slider goes straight to setValue.
        connect(spin, &QSpinBox::valueChanged, this, [this, name](int v) { m_form.setValue(name, v); });
    } else if (auto* slider = qobject_cast<QSlider*>(widget)) {
        connect(slider, &QSlider::valueChanged, this, [this, name](int v) { m_form.setValue(name, v); });
    }
}

void ControlBinder::showAll()
{
    for (int i = 0; i < m_model.size(); ++i) {
        showValue(i);
        showState(i);
    }
}

void ControlBinder::showValue(int index)
{
    const Binding& b = m_bindings[std::size_t(index)];
    // Unbound controls and tab bindings (pages and switches) have no value to show.
    if (!b.widget || b.tabs)
        return;
    const Control& c = m_model.control(index);
    QWidget* w = b.widget;
    const QSignalBlocker block(w);
    // The tests run from specific to general. A combo's own line edit is reached through the combo
    // branch below, not here.
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        edit->setReadOnly(c.readOnly);
        ShowText(edit, c.text);
    } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
        box->setChecked(c.checked);
    } else if (auto* toggle = qobject_cast<ToggleLabel*>(w)) {
        toggle->setText(c.text);
    } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
        check->setChecked(c.checked);
    } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
        radio->setChecked(c.checked);
    } else if (auto* button = qobject_cast<QPushButton*>(w)) {
        // A push button shows a value only when it is a toggle button, whose text is its value.
        if (c.kind == ControlKind::ToggleButton)
            button->setText(c.text);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (auto* choice = qobject_cast<ChoiceBox*>(combo))
            choice->setReadOnly(c.readOnly);
        // Items are set before the current entry, since SetItems may clear the list and lose it.
        // An editable combo shows the model's text, a fixed one its index.
        SetItems(combo, c.items);
        if (QLineEdit* edit = combo->lineEdit()) {
            // The line edit is a separate object from the combo, so it needs a blocker of its own.
            const QSignalBlocker blockEdit(edit);
            ShowText(edit, c.text);
        } else {
            combo->setCurrentIndex(c.index);
        }
    } else if (auto* list = qobject_cast<QListWidget*>(w)) {
        SetItems(list, c.items);
        list->setCurrentRow(c.index);
    } else if (auto* spin = qobject_cast<QSpinBox*>(w)) {
        // A decoded value outside the editing range is shown as it is, never clamped out of sight.
        if (c.number < spin->minimum() || c.number > spin->maximum())
            spin->setRange(std::min(c.number, spin->minimum()), std::max(c.number, spin->maximum()));
        spin->setValue(c.number);
    } else if (auto* slider = qobject_cast<QSlider*>(w)) {
        slider->setValue(c.number); // the track bar echoes it to its display itself
    }
}

// For a page binding, the page's contents are enabled and its tab is shown or hidden. For a switch
// binding, the tab whose title equals the control's caption is selected.
void ControlBinder::showPageState(int index, const Binding& b)
{
    const Control& c = m_model.control(index);
    if (b.isPage) {
        // A scrolling page keeps its scroll bar while its settings are off, so
        // what it holds can still be read to the end.
        auto* scroll = qobject_cast<QScrollArea*>(b.widget);
        (scroll && scroll->widget() ? scroll->widget() : b.widget)->setEnabled(c.enabled);
        const int at = b.tabs->indexOf(b.widget);
        // A page not found in its page control is left alone. Only a change of visibility touches
        // the tab.
        if (at >= 0 && b.tabs->isTabVisible(at) != c.visible) {
            // Hiding the shown page moves the page control on by itself; the
            // model's choice of page is shown again afterwards.
            {
                // The signals are blocked, so the automatic move to another tab is not taken as
                // the user choosing it and written into the switch's caption.
                const QSignalBlocker block(b.tabs);
                b.tabs->setTabVisible(at, c.visible);
            }
            // If a switch names this page control, it reselects the model's page.
            if (const int s = m_switchOf.value(b.tabs, -1); s >= 0)
                showPageState(s, m_bindings[std::size_t(s)]);
        }
        return;
    }
    for (int at = 0; at < b.tabs->count(); ++at) {
        // With duplicate titles, the last matching tab ends up current. With no match, the current
        // tab stays.
        if (b.tabs->tabText(at) == c.caption && b.tabs->currentIndex() != at) {
            // The signals are blocked, so bindSwitch's currentChanged handler does not write the
            // caption back into the model.
            const QSignalBlocker block(b.tabs);
            b.tabs->setCurrentIndex(at);
        }
    }
}

void ControlBinder::showState(int index)
{
    const Binding& b = m_bindings[std::size_t(index)];
    if (!b.widget)
        return;
    // Tab bindings go to showPageState and skip showValue.
    if (b.tabs)
        return showPageState(index, b);
    const Control& c = m_model.control(index);
    QWidget* w = b.widget;
    w->setEnabled(c.enabled);
    // Hidden before a page is shown means nothing to Qt; setVisible(true)
    // on a widget whose page is not yet shown would open it as a window.
    w->setHidden(!c.visible);
    // Companions follow the control's enabled and visible state, but not its colour or caption.
    for (QWidget* companion : b.companions) {
        companion->setEnabled(c.enabled);
        companion->setHidden(!c.visible);
    }
    // The style sheet is reapplied only when the colour stored in the property changes.
    if (w->property("controlColour").toString() != c.color) {
        w->setProperty("controlColour", c.color);
        ApplyOwnSheet(w);
    }
    if (auto* box = qobject_cast<QGroupBox*>(w)) {
        // An empty caption keeps the group box's built title, while a label shows any caption,
        // even an empty one. ToggleLabel is left out because its text is its value, set in
        // showValue.
        if (!c.caption.isEmpty())
            box->setTitle(c.caption);
    } else if (auto* label = qobject_cast<QLabel*>(w); label && !qobject_cast<ToggleLabel*>(w)) {
        label->setText(c.caption);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
        // The memo is rewritten only on a change, since setPlainText resets its cursor and undo
        // history.
        if (memo->toPlainText() != c.caption)
            memo->setPlainText(c.caption);
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        // A toggle button's text is its value, so only other buttons take the caption.
        if (c.kind != ControlKind::ToggleButton)
            button->setText(c.caption);
    }
    showValue(index); // items and read-only state live with the value
}

} // namespace orbel::config::ui
