/*
 * Reacts to changes in the discrete and universal inputs. Changing an input's function can switch
 * COM1 to AXIS scales, keep the paired counting inputs 4 to 7 on different counters, correct the
 * counting time edit, and refresh the content boxes that depend on counting inputs. A universal
 * input's type hides its digital panel when it is Analog and locks its assignment list when it is
 * a counting type. Each Rule wraps one update together with the controls it reads and writes.
 */
#include "config/sections/InputRules.h"

#include "config/io/Encodings.h"
#include "config/sections/FunctionCodes.h"
#include "config/sections/InputsOutputs.h"
#include "config/model/NumberedControls.h"
#include "config/sections/OneWireRules.h"
#include "config/sections/PortDeviceRules.h"
#include "config/sections/SerialPorts.h"
#include "config/model/SettingsModel.h"

namespace orbel::config {
namespace {

void CountingTimeChanged(SettingsModel& model, int input)
{
    const QString edit = kTimeActiveSignalDigInEdit(input);
    // Dots are replaced by commas before parsing, so "0.5" and "0,5" read alike. Text that does
    // not parse becomes "0", and on a counting input a value above 1000000 becomes "1".
    const auto value = ParseScaled(QString(model.text(edit)).replace(u'.', u','), 6);
    if (!value)
        model.setText(edit, QStringLiteral("0"));
    else if (IsCountingInput(model, input) && *value > 1000000)
        model.setText(edit, QStringLiteral("1"));
}

void UpdateCountingValuesBox(SettingsModel& model)
{
    bool on = false;
    // The box is ticked while any of inputs 4 to 7 is ticked and counting.
    for (int n = 4; n <= 7; ++n)
        on = on || (model.checked(kDigitalInCheckBox(n)) && IsCountingInput(model, n));
    model.setChecked(CheckCtl<"ValueCounterInCheckBox">, on);
}

void UpdateCountingOptionalData(SettingsModel& model)
{
    bool c1 = false;
    bool c2 = false;
    for (int n = 4; n <= 7; ++n) {
        const QString text = model.entry(kUseDigInComboBox(n));
        c1 = c1 || text == CountingEntryText(1);
        c2 = c2 || text == CountingEntryText(2);
    }
    // Optional data boxes 11, 12 and 13 follow whether counter 1 is used, counter 2 is used, or
    // both are used. A box that gets disabled is also unticked.
    const bool conditions[] = {c1, c2, c1 && c2};
    for (int i = 0; i < 3; ++i) {
        const QString box = kOptionalDataCheckBox(11 + i);
        model.setEnabled(box, conditions[i]);
        if (!conditions[i])
            model.setChecked(box, false);
    }
}

void InputFunctionChanged(SettingsModel& model, int input)
{
    const QString list = kUseDigInComboBox(input);
    const QString entry = model.entry(list);
    // Choosing AXIS weight fixing ticks the key group, which unticks the 1-Wire sensor group, and
    // sets COM1 to the AXIS scales.
    if (entry == QStringLiteral("фиксация веса AXIS")) {
        KeyGroupChecked(model, CheckCtl<"iButtonGroupBox">, true);
        SelectPortDevice(model, Port::Com1, QStringLiteral("Электронные весы AXIS"));
        ApplyPortDevice(model, Port::Com1);
    }
    if (input >= 4 && input <= 7) {
        if (entry == CountingEntryText(1) || entry == CountingEntryText(2)) {
            CountingTimeChanged(model, input);
            // Inputs are paired 4 with 5 and 6 with 7: 4 gives 5, and 7 gives 6. If input 6 takes
            // "счетный вход 1" while 7 shows it, then 7 moves to "счетный вход 2". Only the
            // partner is checked, not the other pair.
            const int partner = input % 2 == 0 ? input + 1 : input - 1;
            const QString partnerList = kUseDigInComboBox(partner);
            if (model.entry(partnerList) == entry) {
                const QString swapped = entry == CountingEntryText(1) ? CountingEntryText(2) : CountingEntryText(1);
                model.setIndex(partnerList, int(model.control(partnerList).items.indexOf(swapped)));
            }
        }
        UpdateCountingOptionalData(model);
        UpdateCountingValuesBox(model);
    }
}

void ApplyUniversalInputType(SettingsModel& model, int input)
{
    // The digital panel is hidden only for Analog, and the assignment list is disabled for the
    // counting types.
    model.setVisible(kDigPanel(input), UniversalTypeOf(model, input) != UniversalType::Analog);
    model.setEnabled(kInAssignComboBox(input), !IsCountingUniversalInput(model, input));
}

} // namespace

Rule CountingValuesRule()
{
    return Rule(UpdateCountingValuesBox)
        .reads(kDigitalInCheckBox.range(4, 7) + kUseDigInComboBox.range(4, 7))
        .writes({CheckCtl<"ValueCounterInCheckBox">}, Aspect::Value);
}

Rule CountingOptionalDataRule()
{
    return Rule(UpdateCountingOptionalData)
        .reads(kUseDigInComboBox.range(4, 7))
        .writes(kOptionalDataCheckBox.range(11, 13), Aspect::Value | Aspect::Enabled)
        .derived();
}

Rule CountingTimeRule(int input)
{
    return Rule([input](RuleContext& r) { CountingTimeChanged(r.model, input); })
        .reads({kUseDigInComboBox(input)})
        .writes({kTimeActiveSignalDigInEdit(input)}, Aspect::Value);
}

Rule InputFunctionRule(int input)
{
    Rule rule([input](RuleContext& r) { InputFunctionChanged(r.model, input); });
    // The writes cover all of lists 4 to 7 because the partner may be changed, and they include
    // the port device writes because AXIS changes COM1.
    rule.writes({kTimeActiveSignalDigInEdit(input), CheckCtl<"ValueCounterInCheckBox">}, Aspect::Value)
        .writes(kUseDigInComboBox.range(4, 7), Aspect::Value)
        .writes(kOptionalDataCheckBox.range(11, 13), Aspect::Value | Aspect::Enabled)
        .reads(kDigitalInCheckBox.range(4, 7));
    return PortDeviceWrites(rule);
}

Rule UniversalInputTypeRule(int input)
{
    return Rule([input](RuleContext& r) { ApplyUniversalInputType(r.model, input); })
        .reads({kTypeInLabel(input)})
        .writes({kDigPanel(input)}, Aspect::Visible)
        .writes({kInAssignComboBox(input)}, Aspect::Enabled)
        .derived();
}

} // namespace orbel::config
