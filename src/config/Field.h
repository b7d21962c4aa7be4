/*
 * Builds config Descriptor values through chained calls. A static factory fixes the control name
 * and kind, each further call fills one part of the descriptor and returns the same Field, and the
 * conversion to Descriptor ends the chain. Later calls overwrite what earlier ones set in the same
 * part, so order matters, for example value() before resetTo(), or filter() before maxLength().
 * Storage calls set encoding, offset and width together, while part() sets only the byte range.
 */
#pragma once

#include "config/Descriptor.h"
#include "config/SettingsModel.h"

// A compact way to write descriptors in section files:
//   Field::edit("CourseEdit").uint(50, 1).value("10").clamp(180).exit("10", 5)
namespace orbel::config {

class Field {
public:
    static Field edit(const QString& name) { return Field(name, ControlKind::Edit); }
    static Field mask(const QString& name) { return Field(name, ControlKind::MaskEdit); }
    // Check boxes, radio buttons and group boxes start unchecked, both in the window and on reset.
    static Field check(const QString& name) { return Field(name, ControlKind::CheckBox).value(false); }
    static Field radio(const QString& name, const QString& group)
    {
        Field f(name, ControlKind::RadioButton);
        f.d_.radioGroup = group;
        return f.value(false);
    }
    static Field groupBox(const QString& name) { return Field(name, ControlKind::GroupBox).value(false); }
    // The list entries go into items; no value is set, so the initial value stays as the
    // Descriptor's default.
    static Field combo(const QString& name, const QStringList& items)
    {
        Field f(name, ControlKind::ComboBox);
        f.d_.items = items;
        return f;
    }
    static Field spin(const QString& name) { return Field(name, ControlKind::SpinEdit); }
    static Field trackBar(const QString& name) { return Field(name, ControlKind::TrackBar); }
    // For toggle buttons, items holds the captions rather than list entries.
    static Field toggleButton(const QString& name, const QStringList& captions)
    {
        Field f(name, ControlKind::ToggleButton);
        f.d_.items = captions;
        return f;
    }
    static Field group(const QString& name) { return Field(name, ControlKind::Group); }
    static Field label(const QString& name) { return Field(name, ControlKind::Label); }

    // Each storage call fixes the encoding and the byte range at offset and width in one step.
    Field& uint(int offset, int width) { return store(Encoding::Unsigned, offset, width); }
    // decimals is stored before the range; the Scaled encoding uses it.
    Field& scaled(int offset, int width, int decimals)
    {
        d_.decimals = decimals;
        return store(Encoding::Scaled, offset, width);
    }
    Field& number(int offset, int width) { return store(Encoding::Number, offset, width); }
    // A choice, flag, inverted flag or bit always takes one byte.
    Field& choice(int offset) { return store(Encoding::Choice, offset, 1); }
    Field& flag(int offset, FlagDecode rule)
    {
        d_.flagDecode = rule;
        return store(Encoding::Flag, offset, 1);
    }
    Field& inverted(int offset) { return store(Encoding::InvertedFlag, offset, 1); }
    Field& bit(int offset, int bit)
    {
        d_.bit = bit;
        return store(Encoding::Bit, offset, 1);
    }
    Field& text(int offset, int width) { return store(Encoding::Text, offset, width); }
    Field& digits(int offset, int width) { return store(Encoding::Digits, offset, width); }
    // A real always takes 8 bytes.
    Field& real(int offset) { return store(Encoding::Double, offset, 8); }
    // The given functions replace the built-in codec for this field.
    Field& custom(int offset, int width, EncodeFn encode, DecodeFn decode)
    {
        d_.encode = encode;
        d_.decode = decode;
        return store(Encoding::Custom, offset, width);
    }
    Field& joining(const QStringList& controls)
    {
        d_.joins = controls;
        return *this;
    }
    // The field occupies bytes that another control's codec writes.
    Field& part(int offset, int width)
    {
        // Unlike store(), this leaves the encoding unchanged and only records which bytes the
        // field shares.
        d_.offset = offset;
        d_.width = width;
        return *this;
    }
    Field& only2612()
    {
        d_.scope = ModelScope::Only2612;
        return *this;
    }
    Field& except2612()
    {
        d_.scope = ModelScope::Except2612;
        return *this;
    }
    Field& divide(int divisor)
    {
        d_.divisor = divisor;
        return *this;
    }
    Field& signedValue()
    {
        d_.isSigned = true;
        return *this;
    }

    // Window value and reset value alike.
    Field& value(const QVariant& v)
    {
        d_.initial = v;
        d_.reset = v;
        return *this;
    }
    // Changes only the reset value, so it must come after value(), which sets both.
    Field& resetTo(const QVariant& v)
    {
        d_.reset = v;
        return *this;
    }
    // Empties the reset value, so a reset leaves this control as it is.
    Field& notReset()
    {
        d_.reset.reset();
        return *this;
    }

    // gated() sets both Gate flags and takes a fallback; gateWithoutDecode() clears the second
    // flag and decodesGate() clears the first. Each call replaces any gate set earlier.
    Field& gated(const QString& control, WhenOff whenOff = WhenOff::Keep, const QString& fallback = {})
    {
        d_.gate = Gate{control, true, true, whenOff, fallback};
        return *this;
    }
    Field& gateWithoutDecode(const QString& control)
    {
        d_.gate = Gate{control, true, false, WhenOff::Value, {}};
        return *this;
    }
    Field& decodesGate(const QString& control, WhenOff whenOff)
    {
        d_.gate = Gate{control, false, true, whenOff, {}};
        return *this;
    }

    // Also sets the maximum length, to 0 by default, so call it before maxLength().
    Field& filter(KeyFilter f, int maxLength = 0)
    {
        d_.edit.keyFilter = f;
        d_.edit.maxLength = maxLength;
        return *this;
    }
    Field& maxLength(int n)
    {
        d_.edit.maxLength = n;
        return *this;
    }
    // Both bounds are replaced on every call; leaving out min clears a minimum set earlier.
    Field& clamp(std::optional<double> max, std::optional<double> min = std::nullopt)
    {
        d_.edit.changeMax = max;
        d_.edit.changeMin = min;
        return *this;
    }
    // Marks the edit as decimal, then sets the bounds like clamp().
    Field& decimalClamp(std::optional<double> max, std::optional<double> min = std::nullopt)
    {
        d_.edit.decimal = true;
        return clamp(max, min);
    }
    // The text used when the edit is left, with an optional lower bound for that check.
    Field& exit(const QString& defaultText, std::optional<double> min = std::nullopt)
    {
        d_.edit.exitDefault = defaultText;
        d_.edit.exitMin = min;
        return *this;
    }
    Field& exitRule(ExitRule rule)
    {
        d_.edit.exitRule = rule;
        return *this;
    }
    Field& capGroups(int max)
    {
        d_.edit.groupMax = max;
        return *this;
    }
    // By default the spin buttons wrap around past their bounds.
    Field& spinButtons(double step, double min, double max, bool wraps = true)
    {
        d_.edit.spinStep = step;
        d_.edit.spinMin = min;
        d_.edit.spinMax = max;
        d_.edit.spinWraps = wraps;
        return *this;
    }

    // The texts that the up and down buttons put into an empty edit.
    Field& spinFromEmpty(const QString& up, const QString& down)
    {
        d_.edit.spinUpFromEmpty = up;
        d_.edit.spinDownFromEmpty = down;
        return *this;
    }
    // The delay edit of a discrete (or universal) input that may count pulses.
    Field& countingDelay(int input, bool universal)
    {
        d_.edit.countingInput = input;
        d_.edit.universalInput = universal;
        return *this;
    }

    // The group defaults to empty, so a second call without one clears an earlier group.
    Field& on(const QString& page, const QString& group = {})
    {
        d_.page = page;
        d_.group = group;
        return *this;
    }
    Field& caption(const QString& c)
    {
        d_.caption = c;
        return *this;
    }
    Field& unit(const QString& u)
    {
        d_.unit = u;
        return *this;
    }
    Field& hint(const QString& h)
    {
        d_.hint = h;
        return *this;
    }
    Field& hidden()
    {
        d_.initiallyVisible = false;
        return *this;
    }
    Field& disabled()
    {
        d_.initiallyEnabled = false;
        return *this;
    }

    // Rules declared on the setting they react to.
    Field& onChange(const Rule& rule)
    {
        // Rules accumulate in call order, both here and in onLeave().
        d_.onChange.push_back(rule);
        return *this;
    }
    Field& onLeave(const Rule& rule)
    {
        d_.onLeave.push_back(rule);
        return *this;
    }
    // The rule handles a click (buttons, toggles with rules of their own) or a
    // choice (lists) instead of the form's own handling.
    Field& handledBy(const Rule& rule)
    {
        // Replaces any earlier handler with this single rule.
        d_.handler = {rule};
        return *this;
    }
    // The controls are enabled while this check box, group box or radio button is checked.
    Field& enables(const QStringList& controls, bool whenChecked = true)
    {
        // The name is captured when the rule is built, and the rule reads it again each time it
        // runs.
        const QString self = d_.name;
        return onChange(Rule([self, controls, whenChecked](RuleContext& r) {
                            // With whenChecked false, the controls are enabled while the box is
                            // clear; for example, unchecking the box enables them.
                            const bool on = r.model.checked(self) == whenChecked;
                            for (const QString& c : controls)
                                r.model.setEnabled(c, on);
                        })
                            .reads({self})
                            .writes(controls, Aspect::Enabled)
                            .derived());
    }

    // Ends a chain by handing out the descriptor built so far.
    operator Descriptor() const { return d_; }

private:
    Field(const QString& name, ControlKind kind)
    {
        d_.name = name;
        d_.kind = kind;
        // Edits and mask edits accept digits unless filter() changes it.
        if (kind == ControlKind::Edit || kind == ControlKind::MaskEdit)
            d_.edit.keyFilter = KeyFilter::Digits;
    }
    // Shared by every storage call, so each one replaces the encoding and range set by an earlier
    // call.
    Field& store(Encoding e, int offset, int width)
    {
        d_.encoding = e;
        d_.offset = offset;
        d_.width = width;
        return *this;
    }

    Descriptor d_;
};

} // namespace orbel::config
