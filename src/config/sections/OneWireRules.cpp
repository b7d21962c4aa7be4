/*
 * Manages the two mutually exclusive 1-Wire groups, keys and temperature sensors, and their "ID"
 * buttons. KeyGroupChecked ticks one group, hands the chosen output list to the keys or takes it
 * back, and calls itself to set the other group to the opposite value. "ID" buttons are enabled
 * only while the form state says connected. The click rule and the output-choice rule share
 * KeyGroupWrites. The temperature and ID button rules are derived and read the group boxes, so
 * they also refresh after a decode.
 */
#include "config/sections/OneWireRules.h"

#include "config/model/FormState.h"
#include "config/sections/InputsOutputs.h"
#include "config/model/NumberedControls.h"
#include "config/model/SettingsModel.h"

namespace orbel::config {
namespace {

void KeyOutputChoiceChanged(SettingsModel& model)
{
    HandOutputToKeys(model, model.index(ListCtl<"SelectDIgOutControlComboBox">));
}

void UpdateTemperatureEvent(SettingsModel& model)
{
    bool any = false;
    for (int s = 1; s <= 3; ++s) {
        const bool on = model.checked(kUseWireSensorGroupBox(s));
        model.setEnabled(kSensorPanel(s), on);
        any = any || on;
    }
    // Event box 17 stays enabled while any sensor group is ticked, and is cleared otherwise.
    model.setEnabled(kEventSattelitCheckBox(17), any);
    if (!any)
        model.setChecked(kEventSattelitCheckBox(17), false);
    // Also after a decode: a group the image ticks enables its "ID" buttons.
    UpdateIdButtons(model);
}

} // namespace

void KeyGroupChecked(SettingsModel& model, const QString& group, bool checked)
{
    // This return ends the recursion. When the keys are ticked, the sensor group is set false, and
    // its call tries to set the keys true, which finds them already true. If the sensor group was
    // already false, the first nested call returns at once.
    if (model.checked(group) == checked)
        return;
    model.setChecked(group, checked);
    const bool keys = group == CheckCtl<"iButtonGroupBox">;
    if (keys) {
        // Ticking the keys hands over the output chosen in the key output list; unticking only
        // gives the output back (output 0).
        if (checked)
            KeyOutputChoiceChanged(model);
        else
            HandOutputToKeys(model, 0);
        // Buttons 1 to 4 belong to the keys, and they also need a connection.
        for (int b = 1; b <= 4; ++b)
            model.setEnabled(kIDSensorButton(b), checked && model.formState().connected);
    } else {
        model.setEnabled(Ctl<"WirePanel">, checked);
    }
    // The two groups exclude each other.
    KeyGroupChecked(model, keys ? CheckCtl<"WireGroupBox"> : CheckCtl<"iButtonGroupBox">, !checked);
}

void UpdateIdButtons(SettingsModel& model)
{
    const bool connected = model.formState().connected;
    const bool keys = model.checked(CheckCtl<"iButtonGroupBox">);
    for (int b = 1; b <= 4; ++b)
        model.setEnabled(kIDSensorButton(b), keys && connected);
    // Buttons 5 to 7 belong to sensor groups 1 to 3.
    for (int s = 1; s <= 3; ++s)
        model.setEnabled(kIDSensorButton(s + 4), model.checked(kUseWireSensorGroupBox(s)) && connected);
}

// Targets 1 to 4 are key edits, and higher targets are sensor edits counted from 1, so target 6
// gives sensor edit 2.
QString KeyIdentifierEdit(int target) { return target <= 4 ? kIButtonIDCodeEdit(target) : kIDSensorEdit(target - 4); }

// What switching the 1-Wire groups writes: both groups, the keys' "ID" buttons,
// the sensor panel, and the output list handed to the keys (chosen by the key
// output list) or taken back from them.
Rule& KeyGroupWrites(Rule& rule)
{
    return rule.writes({CheckCtl<"iButtonGroupBox">, CheckCtl<"WireGroupBox">}, Aspect::Value)
        .writes(kIDSensorButton.range(1, 4) << Ctl<"WirePanel">, Aspect::Enabled)
        .writes({OutputListName(1), OutputListName(2), OutputListName(3), OutputListName(4)},
                Aspect::Items | Aspect::Value)
        .reads({ListCtl<"SelectDIgOutControlComboBox">})
        .readsState(StateField::Connected | StateField::KeyDrivenOutput)
        .writesState(StateField::KeyDrivenOutput);
}

Rule KeyGroupClickRule(const CheckKey& group)
{
    // Passes the opposite of the group's current value, so each click toggles it.
    Rule rule([group](RuleContext& r) { KeyGroupChecked(r.model, group, !r.model.checked(group)); });
    return KeyGroupWrites(rule);
}

Rule KeyOutputChoiceRule()
{
    Rule rule(KeyOutputChoiceChanged);
    return KeyGroupWrites(rule);
}

Rule TemperatureEventRule()
{
    return Rule(UpdateTemperatureEvent)
        .reads(kUseWireSensorGroupBox.all())
        .reads({CheckCtl<"iButtonGroupBox">})
        .writes(kSensorPanel.all() << kIDSensorButton.all(), Aspect::Enabled)
        .writes({kEventSattelitCheckBox(17)}, Aspect::Value | Aspect::Enabled)
        .readsState(StateField::Connected)
        .derived();
}

// After a decode too, which ticks the groups without their click rules.
Rule IdButtonsRule()
{
    return Rule(UpdateIdButtons)
        .reads(QStringList{CheckCtl<"iButtonGroupBox">} + kUseWireSensorGroupBox.all())
        .writes(kIDSensorButton.all(), Aspect::Enabled)
        .readsState(StateField::Connected)
        .derived();
}

} // namespace orbel::config
