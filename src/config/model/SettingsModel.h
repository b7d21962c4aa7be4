#pragma once

#include "config/model/Control.h"
#include "config/model/Descriptor.h"
#include "config/model/FormState.h"

#include <QObject>
#include <QVariant>

#include <vector>

namespace orbel::config {

// The controls of the configuration pages, one per descriptor of every
// section, keyed by control name. Widgets bind to it; the image codec, the
// editing and view rules, JSON and diff act on it.
class SettingsModel : public QObject {
    Q_OBJECT
public:
    explicit SettingsModel(QObject* parent = nullptr);

    int size() const { return int(m_controls.size()); }
    int indexOf(const QString& name) const; // -1 when there is no such control
    bool contains(const QString& name) const { return indexOf(name) >= 0; }

    const Control& control(int i) const
    {
        if (m_readTrace)
            m_readTrace->push_back(i);
        return m_controls[std::size_t(i)];
    }
    // Appends the index of every control read to `trace` until called with
    // null: how a test holds a rule to the reads it declares.
    void traceReads(std::vector<int>* trace) const { m_readTrace = trace; }
    const Control& control(const QString& name) const { return control(require(name)); }
    const Descriptor& descriptor(int i) const;
    const Descriptor& descriptor(const QString& name) const { return descriptor(require(name)); }

    // Values through keys of their kind; a key made at run time whose control
    // keeps another kind of value stops the program naming it.
    QString text(const TextKey& key) const { return control(require(key)).text; }
    bool checked(const CheckKey& key) const { return control(require(key)).checked; }
    int index(const ListKey& key) const { return control(require(key)).index; }
    int number(const NumberKey& key) const { return control(require(key)).number; }
    // The list's chosen entry; empty when nothing is chosen.
    QString entry(const ListKey& key) const
    {
        const Control& c = control(require(key));
        return c.index >= 0 && c.index < c.items.size() ? c.items[c.index] : QString();
    }

    void setText(int i, const QString& text);
    void setChecked(int i, bool checked); // a checked radio button unchecks its group
    void setIndex(int i, int index);      // outside the items selects nothing (-1)
    void setNumber(int i, int number);
    // The index setters check the kind.
    void setText(const TextKey& key, const QString& text) { setText(require(key.name()), text); }
    void setChecked(const CheckKey& key, bool checked) { setChecked(require(key.name()), checked); }
    void setIndex(const ListKey& key, int index) { setIndex(require(key.name()), index); }
    void setNumber(const NumberKey& key, int number) { setNumber(require(key.name()), number); }

    void setItems(const QString& name, const QStringList& items);
    void setCaption(const QString& name, const QString& caption);
    void setColor(const QString& name, const QString& color);
    void setEnabled(const QString& name, bool enabled);
    void setVisible(const QString& name, bool visible);
    // A list the user cannot change; the rules still select its entries.
    void setReadOnly(const QString& name, bool readOnly);

    // What the form holds beyond its controls (tables, what the rules remember).
    FormState& formState() { return m_state; }
    const FormState& formState() const { return m_state; }
    // Places a device group of the RS-232 page under the settings of `port`.
    void placeGroup(const QString& group, Port port);

    // The value as JSON and the reset table see it: QString for edits, mask
    // edits and toggles, bool for checks, int for lists and spins.
    QVariant value(int i) const;
    void setValue(int i, const QVariant& value);

    // Every control back to the state of a freshly opened window.
    void restoreInitial();

signals:
    void valueChanged(int index);
    void stateChanged(int index); // items, caption, colour, enabled, visible or read-only
    void formStateChanged();      // where the device groups stand

private:
    int require(const QString& name) const;
    template <KeyKind Kind> int require(const Key<Kind>& key) const
    {
        const int i = require(key.name());
        requireKind(i, Kind);
        return i;
    }
    void requireKind(int i, KeyKind kind) const;
    // Sets one state field of a control; emits stateChanged only on a change.
    template <typename T>
    void setState(const QString& name, T Control::*field, const T& value);

    std::vector<Control> m_controls;
    mutable std::vector<int>* m_readTrace = nullptr;
    FormState m_state;
};

// A control's value as JSON and the reset table see it (see SettingsModel::value).
QVariant ValueOf(const Control& c);

// Whether the kind keeps its value in `text`, `checked`, `index` or `number`.
bool HoldsText(ControlKind kind);
bool HoldsCheck(ControlKind kind);

} // namespace orbel::config
