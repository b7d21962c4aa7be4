/*
 * Builds a Descriptor by chaining calls. A static factory fixes the name and control kind, each
 * later call sets some members of the one Descriptor held inside and returns the same Field, and
 * the conversion to Descriptor hands out a copy. Calls that set the same members override one
 * another, so the last one wins: a later gate replaces an earlier one, value after resetTo
 * overwrites the reset value, and filter without a length sets maxLength back to 0. The storage
 * calls share store, which sets encoding, offset and width together.
 */
#pragma once

#include "config/model/Descriptor.h"
#include "config/model/SettingsModel.h"

// A compact way to write descriptors in section files:
//   Field::edit("CourseEdit").uint(50, 1).value("10").clamp(180).exit("10", 5)
namespace orbel::config {

class Field {
public:
    static Field edit(const QString& name) { return Field(name, ControlKind::Edit); }
    static Field mask(const QString& name) { return Field(name, ControlKind::MaskEdit); }
    // Check boxes, radio buttons and group boxes start unchecked, both when the window opens and
    // on reset.
    static Field check(const QString& name) { return Field(name, ControlKind::CheckBox).value(false); }
    static Field radio(const QString& name, const QString& group)
    {
        Field f(name, ControlKind::RadioButton);
        f.m_d.radioGroup = group;
        return f.value(false);
    }
    static Field groupBox(const QString& name) { return Field(name, ControlKind::GroupBox).value(false); }
    // The Choice encoding stores the position in items, so reordering the entries changes what an
    // image means.
    static Field combo(const QString& name, const QStringList& items)
    {
        Field f(name, ControlKind::ComboBox);
        f.m_d.items = items;
        return f;
    }
    static Field spin(const QString& name) { return Field(name, ControlKind::SpinEdit); }
    static Field trackBar(const QString& name) { return Field(name, ControlKind::TrackBar); }
    static Field toggleButton(const QString& name, const QStringList& captions)
    {
        Field f(name, ControlKind::ToggleButton);
        f.m_d.items = captions;
        return f;
    }
    static Field group(const QString& name) { return Field(name, ControlKind::Group); }
    static Field label(const QString& name) { return Field(name, ControlKind::Label); }

    // For example, uint(50, 1) stores the edit's decimal text in the one byte at offset 50,
    // divided by the divisor, which is 1 unless divide sets it.
    Field& uint(int offset, int width) { return store(Encoding::Unsigned, offset, width); }
    // With decimals 1, the text "12.5" is stored as 125.
    Field& scaled(int offset, int width, int decimals)
    {
        m_d.decimals = decimals;
        return store(Encoding::Scaled, offset, width);
    }
    Field& number(int offset, int width) { return store(Encoding::Number, offset, width); }
    // A list position, a flag, an inverted flag and a bit each take one byte.
    Field& choice(int offset) { return store(Encoding::Choice, offset, 1); }
    Field& flag(int offset, FlagDecode rule)
    {
        m_d.flagDecode = rule;
        return store(Encoding::Flag, offset, 1);
    }
    Field& inverted(int offset) { return store(Encoding::InvertedFlag, offset, 1); }
    Field& bit(int offset, int bit)
    {
        m_d.bit = bit;
        return store(Encoding::Bit, offset, 1);
    }
    Field& text(int offset, int width) { return store(Encoding::Text, offset, width); }
    Field& digits(int offset, int width) { return store(Encoding::Digits, offset, width); }
    // The width is fixed at the 8 bytes of an IEEE double.
    Field& real(int offset) { return store(Encoding::Double, offset, 8); }
    Field& custom(int offset, int width, EncodeFn encode, DecodeFn decode)
    {
        m_d.encode = encode;
        m_d.decode = decode;
        return store(Encoding::Custom, offset, width);
    }
    // Names the further controls that this field's custom codec writes into the same bytes.
    Field& joining(const QStringList& controls)
    {
        m_d.joins = controls;
        return *this;
    }
    // The field occupies bytes that another control's codec writes.
    Field& part(int offset, int width)
    {
        m_d.offset = offset;
        m_d.width = width;
        return *this;
    }
    // Only2612 and Except2612 replace each other; the last call decides the scope.
    Field& only2612()
    {
        m_d.scope = ModelScope::Only2612;
        return *this;
    }
    Field& except2612()
    {
        m_d.scope = ModelScope::Except2612;
        return *this;
    }
    Field& divide(int divisor)
    {
        m_d.divisor = divisor;
        return *this;
    }
    Field& signedValue()
    {
        m_d.isSigned = true;
        return *this;
    }

    // Window value and reset value alike.
    Field& value(const QVariant& v)
    {
        m_d.initial = v;
        m_d.reset = v;
        return *this;
    }
    Field& resetTo(const QVariant& v)
    {
        m_d.reset = v;
        return *this;
    }
    // Without a reset value, resetting to defaults leaves the control as it is.
    Field& notReset()
    {
        m_d.reset.reset();
        return *this;
    }

    // Both building and decoding follow the gate. The default whenOff here is Keep, not the
    // Fallback of a plain Gate, and fallback is the text decoding shows when the gate decodes as
    // off.
    Field& gated(const CheckKey& control, WhenOff whenOff = WhenOff::Keep, const QString& fallback = {})
    {
        m_d.gate = Gate{control, true, true, whenOff, fallback};
        return *this;
    }
    // Building still leaves the field 0 while the gate is off, but decoding does not set the gate
    // from this field.
    Field& gateWithoutDecode(const QString& control)
    {
        m_d.gate = Gate{control, true, false, WhenOff::Value, {}};
        return *this;
    }
    // The opposite of gateWithoutDecode: building ignores the gate, while decoding still checks it
    // from this field.
    Field& decodesGate(const QString& control, WhenOff whenOff)
    {
        m_d.gate = Gate{control, false, true, whenOff, {}};
        return *this;
    }

    // Also replaces maxLength, so a maxLength call placed before filter is lost unless the length
    // is passed here.
    Field& filter(KeyFilter f, int maxLength = 0)
    {
        m_d.edit.keyFilter = f;
        m_d.edit.maxLength = maxLength;
        return *this;
    }
    Field& maxLength(int n)
    {
        m_d.edit.maxLength = n;
        return *this;
    }
    // Replaces both limits; leaving min out clears a minimum set by an earlier clamp.
    Field& clamp(std::optional<double> max, std::optional<double> min = std::nullopt)
    {
        m_d.edit.changeMax = max;
        m_d.edit.changeMin = min;
        return *this;
    }
    // The decimal flag stays set even if a plain clamp follows.
    Field& decimalClamp(std::optional<double> max, std::optional<double> min = std::nullopt)
    {
        m_d.edit.decimal = true;
        return clamp(max, min);
    }
    Field& exit(const QString& defaultText, std::optional<double> min = std::nullopt)
    {
        m_d.edit.exitDefault = defaultText;
        m_d.edit.exitMin = min;
        return *this;
    }
    Field& exitRule(ExitRule rule)
    {
        m_d.edit.exitRule = rule;
        return *this;
    }
    Field& capGroups(int max)
    {
        m_d.edit.groupMax = max;
        return *this;
    }
    // A step of 0 means no spin buttons, so the step must be non-zero for the buttons to appear.
    Field& spinButtons(double step, double min, double max, bool wraps = true)
    {
        m_d.edit.spinStep = step;
        m_d.edit.spinMin = min;
        m_d.edit.spinMax = max;
        m_d.edit.spinWraps = wraps;
        return *this;
    }

    Field& spinFromEmpty(const QString& up, const QString& down)
    {
        m_d.edit.spinUpFromEmpty = up;
        m_d.edit.spinDownFromEmpty = down;
        return *this;
    }
    // The delay edit of a discrete (or universal) input that may count pulses.
    Field& countingDelay(int input, bool universal)
    {
        m_d.edit.countingInput = input;
        m_d.edit.universalInput = universal;
        return *this;
    }

    Field& on(const QString& page, const QString& group = {})
    {
        m_d.page = page;
        m_d.group = group;
        return *this;
    }
    Field& caption(const QString& c)
    {
        m_d.caption = c;
        return *this;
    }
    Field& unit(const QString& u)
    {
        m_d.unit = u;
        return *this;
    }
    Field& hint(const QString& h)
    {
        m_d.hint = h;
        return *this;
    }
    Field& hidden()
    {
        m_d.initiallyVisible = false;
        return *this;
    }
    Field& disabled()
    {
        m_d.initiallyEnabled = false;
        return *this;
    }
    Field& readOnly()
    {
        m_d.initiallyReadOnly = true;
        return *this;
    }

    // Rules declared on the setting they react to.
    Field& onChange(const Rule& rule)
    {
        m_d.onChange.push_back(rule);
        return *this;
    }
    Field& onLeave(const Rule& rule)
    {
        m_d.onLeave.push_back(rule);
        return *this;
    }
    // The rule handles a click (buttons, toggles with rules of their own) or a
    // choice (lists) instead of the form's own handling.
    Field& handledBy(const Rule& rule)
    {
        m_d.handler = {rule};
        return *this;
    }
    // The controls are enabled while this check box, group box or radio button is checked.
    Field& enables(const QStringList& controls, bool whenChecked = true)
    {
        // The name is captured now. On each change every listed control is enabled when the
        // checked state equals whenChecked: with whenChecked false, checking the box disables
        // them. The rule declares that it reads this control and writes the Enabled aspect of the
        // listed ones.
        const QString self = m_d.name;
        return onChange(Rule([self, controls, whenChecked](RuleContext& r) {
                            const bool on = r.model.checked(self) == whenChecked;
                            for (const QString& c : controls)
                                r.model.setEnabled(c, on);
                        })
                            .reads({self})
                            .writes(controls, Aspect::Enabled)
                            .derived());
    }

    // Hands out a copy, so one Field can go on being changed and converted again.
    operator Descriptor() const { return m_d; }

private:
    // Private, so a Field is made only through the factories, which set the kind.
    Field(const QString& name, ControlKind kind)
    {
        m_d.name = name;
        m_d.kind = kind;
        // Edits and mask edits accept digits only until filter sets another key filter.
        if (kind == ControlKind::Edit || kind == ControlKind::MaskEdit)
            m_d.edit.keyFilter = KeyFilter::Digits;
    }
    Field& store(Encoding e, int offset, int width)
    {
        m_d.encoding = e;
        m_d.offset = offset;
        m_d.width = width;
        return *this;
    }

    Descriptor m_d;
};

} // namespace orbel::config
