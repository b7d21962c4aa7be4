/*
 * Builds one Control per layout descriptor and keeps each control's value and view state. Every
 * setter writes only on a real change, then emits valueChanged for a value or stateChanged for
 * items, caption, colour, enabled, visible or read-only. Name lookups go through the shared
 * layout's name index, and an unknown name or a request for the wrong value kind stops the program
 * with qFatal. setValue routes a QVariant to the typed setter for the kind the control holds, and
 * restoreInitial resets every control from its descriptor.
 */
#include "config/model/SettingsModel.h"

#include "config/model/Section.h"

namespace orbel::config {

bool HoldsText(ControlKind kind) { return HeldValue(kind) == KeyKind::Text; }

bool HoldsCheck(ControlKind kind) { return HeldValue(kind) == KeyKind::Check; }

SettingsModel::SettingsModel(QObject* parent)
    : QObject(parent)
{
    // The controls are stored in descriptor order, so index i here is the same i that
    // descriptor(i) and the layout's indexByName use.
    const SectionLayout& layout = ConfigLayout();
    m_controls.reserve(layout.descriptors.size());
    for (const Descriptor* d : layout.descriptors) {
        Control c;
        c.name = d->name;
        c.kind = d->kind;
        c.items = d->items;
        c.caption = d->caption;
        m_controls.push_back(std::move(c));
    }
    // The loop only copies name, kind, items and caption; enabled, visible, read-only and the
    // initial values come from this call.
    restoreInitial();
}

int SettingsModel::indexOf(const QString& name) const
{
    return ConfigLayout().indexByName.value(name, -1);
}

int SettingsModel::require(const QString& name) const
{
    const int i = indexOf(name);
    // qFatal ends the program, so a caller of require never receives -1.
    if (i < 0)
        qFatal("no configuration control named %s", qPrintable(name));
    return i;
}

void SettingsModel::requireKind(int i, KeyKind kind) const
{
    if (HeldValue(m_controls[std::size_t(i)].kind) != kind)
        qFatal("configuration control %s keeps no value of the kind asked for", qPrintable(m_controls[std::size_t(i)].name));
}

const Descriptor& SettingsModel::descriptor(int i) const
{
    return *ConfigLayout().descriptors[std::size_t(i)];
}

void SettingsModel::setText(int i, const QString& text)
{
    requireKind(i, KeyKind::Text);
    Control& c = m_controls[std::size_t(i)];
    if (c.text == text)
        return;
    c.text = text;
    emit valueChanged(i);
}

void SettingsModel::setChecked(int i, bool checked)
{
    requireKind(i, KeyKind::Check);
    Control& c = m_controls[std::size_t(i)];
    // Checking a radio button first clears each peer listed in the layout's radioPeers, and each
    // peer emits its own valueChanged before this button does. Unchecking touches no peer.
    if (checked && c.kind == ControlKind::RadioButton)
        for (int peer : ConfigLayout().radioPeers[std::size_t(i)])
            setChecked(peer, false);
    if (c.checked == checked)
        return;
    c.checked = checked;
    emit valueChanged(i);
}

void SettingsModel::setIndex(int i, int index)
{
    requireKind(i, KeyKind::List);
    Control& c = m_controls[std::size_t(i)];
    // Any index outside the items becomes -1; for example, 5 on a list of 3 entries chooses
    // nothing.
    if (index < 0 || index >= c.items.size())
        index = -1;
    if (c.index == index)
        return;
    c.index = index;
    emit valueChanged(i);
}

void SettingsModel::setNumber(int i, int number)
{
    requireKind(i, KeyKind::Number);
    Control& c = m_controls[std::size_t(i)];
    if (c.number == number)
        return;
    c.number = number;
    emit valueChanged(i);
}

void SettingsModel::setItems(const QString& name, const QStringList& items)
{
    const int i = require(name);
    Control& c = m_controls[std::size_t(i)];
    if (c.items == items)
        return;
    c.items = items;
    // The items are announced before the index is cut back. A list shrunk from 4 entries to 2
    // while entry 3 is chosen emits stateChanged, then setIndex(-1) emits valueChanged.
    emit stateChanged(i);
    if (c.index >= items.size())
        setIndex(i, -1);
}

template <typename T>
void SettingsModel::setState(const QString& name, T Control::*field, const T& value)
{
    const int i = require(name);
    // The pointer to member lets one template serve all five state setters; `field` picks which
    // Control member is compared and written.
    T& current = m_controls[std::size_t(i)].*field;
    if (current == value)
        return;
    current = value;
    emit stateChanged(i);
}

void SettingsModel::setCaption(const QString& name, const QString& caption) { setState(name, &Control::caption, caption); }
void SettingsModel::setColor(const QString& name, const QString& color) { setState(name, &Control::color, color); }
void SettingsModel::setEnabled(const QString& name, bool enabled) { setState(name, &Control::enabled, enabled); }
void SettingsModel::setVisible(const QString& name, bool visible) { setState(name, &Control::visible, visible); }
void SettingsModel::setReadOnly(const QString& name, bool readOnly) { setState(name, &Control::readOnly, readOnly); }

void SettingsModel::placeGroup(const QString& group, Port port)
{
    // The signal fires only when the group is new or moves to another port.
    const auto at = m_state.groupPort.constFind(group);
    if (at != m_state.groupPort.cend() && *at == port)
        return;
    m_state.groupPort.insert(group, port);
    emit formStateChanged();
}

QVariant ValueOf(const Control& c)
{
    switch (HeldValue(c.kind)) {
    case KeyKind::Text:
        return c.text;
    case KeyKind::Check:
        return c.checked;
    case KeyKind::List:
        return c.index;
    case KeyKind::Number:
        return c.number;
    case KeyKind::Any:
        break;
    }
    // A control of KeyKind::Any holds no value and gives an invalid QVariant.
    return {};
}

QVariant SettingsModel::value(int i) const { return ValueOf(control(i)); }

void SettingsModel::setValue(int i, const QVariant& value)
{
    // The QVariant is converted with toString, toBool or toInt to fit the kind; a value for an Any
    // control is dropped.
    switch (HeldValue(control(i).kind)) {
    case KeyKind::Text:
        setText(i, value.toString());
        break;
    case KeyKind::Check:
        setChecked(i, value.toBool());
        break;
    case KeyKind::List:
        setIndex(i, value.toInt());
        break;
    case KeyKind::Number:
        setNumber(i, value.toInt());
        break;
    case KeyKind::Any:
        break;
    }
}

void SettingsModel::restoreInitial()
{
    for (int i = 0; i < size(); ++i) {
        const Descriptor& d = descriptor(i);
        Control& c = m_controls[std::size_t(i)];
        c.items = d.items;
        c.caption = d.caption;
        // The colour has no descriptor default, so it is cleared.
        c.color.clear();
        c.enabled = d.initiallyEnabled;
        c.visible = d.initiallyVisible;
        c.readOnly = d.initiallyReadOnly;
        // Only a valid initial value is written, and it goes through setValue, so a changed value
        // emits valueChanged; without one the control keeps its current value.
        if (d.initial.isValid())
            setValue(i, d.initial);
        // Unlike the setters, this emits stateChanged for every control even when nothing changed,
        // so bound widgets always refresh.
        emit stateChanged(i);
    }
}

} // namespace orbel::config
