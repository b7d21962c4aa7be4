/*
 * Keeps the RS-485 page consistent. Each sensor address has a hex edit and a decimal edit that
 * mirror each other. A crash sensor forces and locks the bus speed, fuel level sensors 1 to 4
 * enable optional data boxes 2 to 5, and the sensor count box keeps the last count in FormState.
 * Each change function is wrapped in a Rule that declares what it reads and writes. Address
 * mirroring calls itself on the twin edit until both edits agree.
 */
#include "config/sections/Rs485Rules.h"

#include "config/model/FormState.h"
#include "config/model/NumberedControls.h"
#include "config/model/SettingsModel.h"
#include "core/Prompts.h"

namespace orbel::config {
namespace {

void UpdateRs485SpeedLock(SettingsModel& model, const QString& typeList)
{
    constexpr int kCrashSensor = 2;
    // Crash sensor on the changed list: bus speed index 3, locked.
    if (model.index(typeList) == kCrashSensor) {
        model.setIndex(ListCtl<"BaudRateRS485ComboBox">, 3);
        model.setReadOnly(ListCtl<"BaudRateRS485ComboBox">, true);
        return;
    }
    // The lock stays while any of the five type lists still holds a crash sensor. Unlocking leaves
    // the chosen speed as it is.
    for (int n = 1; n <= 5; ++n)
        if (model.index(kUseSensorRS485ComboBox(n)) == kCrashSensor)
            return;
    model.setReadOnly(ListCtl<"BaudRateRS485ComboBox">, false);
}

// `prompts` is null after a stored value: no duplicate test then.
void SensorAddressChanged(SettingsModel& model, const QString& edit, Prompts* prompts)
{
    const QString text = model.text(edit);
    if (text.isEmpty())
        return;
    const bool hex = kAdressSensorHexEdit.all().contains(edit);
    // The sensor number is the last character of the edit name, so names must end in one digit.
    const int n = edit.back().digitValue();
    const QString twin = hex ? kAdressSensorDecEdit(n) : kAdressSensorHexEdit(n);
    // "0" is copied unchanged into the other base.
    if (text == QLatin1String("0")) {
        if (model.text(twin) != text) {
            model.setText(twin, text);
            SensorAddressChanged(model, twin, prompts);
        }
        return;
    }
    // Only the same base's edits are searched. A duplicate resets this edit to "0", and the
    // recursive call then zeroes its twin too.
    if (prompts) {
        const TextFamily& edits = hex ? kAdressSensorHexEdit : kAdressSensorDecEdit;
        for (int k = edits.first(); k <= edits.last(); ++k) {
            if (k != n && model.text(edits(k)) == text) {
                prompts->warning(kWarningTitle, QStringLiteral("Датчик %1 имеет такой же адрес!").arg(k));
                model.setText(edit, QStringLiteral("0"));
                SensorAddressChanged(model, edit, prompts);
                return;
            }
        }
    }
    bool ok = false;
    // Text that does not parse in the edit's own base leaves the twin untouched.
    const uint value = text.toUInt(&ok, hex ? 16 : 10);
    if (!ok)
        return;
    // Decimal to hex keeps only the low 8 bits. Tracing "300": the hex twin becomes "2C", which
    // converts back to "44" and overwrites the decimal edit. "44" then yields "2C" again, which
    // already matches, so the recursion stops.
    const QString twinText = hex ? QString::number(value) : QString::number(value & 0xFF, 16).toUpper();
    if (model.text(twin) != twinText) {
        model.setText(twin, twinText);
        SensorAddressChanged(model, twin, prompts);
    }
}

void UpdateFuelLevelOptionalData(SettingsModel& model)
{
    // Sensor n counts as fuel when connected with type index 0. Box n+1 follows it and is unticked
    // when disabled.
    for (int n = 1; n <= 4; ++n) {
        const bool fuel = model.checked(kConnectedSensorCheckBox(n)) && model.index(kUseSensorRS485ComboBox(n)) == 0;
        const QString box = kOptionalDataCheckBox(n + 1);
        model.setEnabled(box, fuel);
        if (!fuel)
            model.setChecked(box, false);
    }
}

} // namespace

// Unticking saves any count other than "0" and shows "0". Ticking enables the edit and restores
// the saved count.
void SensorCountBoxClicked(SettingsModel& model)
{
    FormState& state = model.formState();
    const bool on = model.checked(CheckCtl<"DGVCheckBox">);
    model.setEnabled(TextCtl<"DGVEdit">, on);
    if (on) {
        model.setText(TextCtl<"DGVEdit">, state.lastSensorCount);
    } else {
        if (model.text(TextCtl<"DGVEdit">) != QLatin1String("0"))
            state.lastSensorCount = model.text(TextCtl<"DGVEdit">);
        model.setText(TextCtl<"DGVEdit">, QStringLiteral("0"));
    }
}

Rule SensorAddressRule(const QString& edit)
{
    return Rule([edit](RuleContext& r) { SensorAddressChanged(r.model, edit, r.prompts); })
        .writes(kAdressSensorHexEdit.all() + kAdressSensorDecEdit.all(), Aspect::Value);
}

Rule Rs485TypeRule(const QString& typeList)
{
    return Rule([typeList](RuleContext& r) { UpdateRs485SpeedLock(r.model, typeList); })
        .reads(kUseSensorRS485ComboBox.all())
        .writes({ListCtl<"BaudRateRS485ComboBox">}, Aspect::Value | Aspect::ReadOnly);
}

Rule FuelLevelOptionalDataRule()
{
    return Rule(UpdateFuelLevelOptionalData)
        .reads(kConnectedSensorCheckBox.range(1, 4) + kUseSensorRS485ComboBox.range(1, 4))
        .writes(kOptionalDataCheckBox.range(2, 5), Aspect::Value | Aspect::Enabled)
        .derived();
}

Rule SensorCountRule()
{
    return Rule(SensorCountBoxClicked)
        .writes({TextCtl<"DGVEdit">}, Aspect::Value | Aspect::Enabled)
        .readsState(StateField::LastSensorCount)
        .writesState(StateField::LastSensorCount)
        .derived();
}

Rule SensorCountLeaveRule()
{
    // The count entered while the box is checked comes back when it is checked again.
    return Rule([](RuleContext& r) {
               if (r.model.checked(CheckCtl<"DGVCheckBox">))
                   r.model.formState().lastSensorCount = r.model.text(TextCtl<"DGVEdit">);
           })
        .reads({CheckCtl<"DGVCheckBox">})
        .writesState(StateField::LastSensorCount);
}

} // namespace orbel::config
