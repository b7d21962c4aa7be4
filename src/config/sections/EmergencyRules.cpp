/*
 * Switches the emergency-call service on and off in the form. The service state is stored in the
 * form state's emergencyServiceOn. ShowEmergencyService sets the switch's caption and colour, then
 * enables the settings the service uses and disables those it takes over. Two rules drive it: a
 * click on the switch inverts the state that the caption shows, and a protocol change forces the
 * service off for ORBEL-Track or on for EGTS. Both rules declare the same writes through
 * EmergencyViewRule.
 */
#include "config/sections/EmergencyRules.h"

#include "config/model/FormState.h"
#include "config/model/NumberedControls.h"
#include "config/model/SettingsModel.h"

namespace orbel::config {
namespace {

// The switch stands at "on" at its first entry (stored as 1).
constexpr int kEmergencySwitchOnEntry = 0;

// The settings the emergency service uses, and those it takes over.
QStringList EmergencyOn()
{
    // Only speed edits 2 to 5 belong to the service.
    QStringList names = kERAPanel.all() + kValueSpeedUpEdit.range(2, 5) + kValueSpeedDownEdit.range(2, 5);
    return names << Ctl<"TimeWaitFromServerEdit"> << Ctl<"NumberAttemptsResendPacketsEdit">;
}

QStringList EmergencyOff()
{
    return {Ctl<"ReportMessageEdit">,   Ctl<"MinimalRecordSpinEdit">,          Ctl<"CodeCheckBalanceSIM1Edit">,
            Ctl<"TimeGoSleepModeEdit">, Ctl<"MinimalSpeedOffServiceModeEdit">, Ctl<"TimeOffServiceModeEdit">,
            Ctl<"TimeEnableGNSSEdit">,  Ctl<"MaxTimeEnableGNSSEdit">,          Ctl<"TimeEnableGSMEdit">,
            Ctl<"MaxTimeEnableGSMEdit">};
}

bool EmergencySwitchOn(const SettingsModel& model)
{
    const Control& button = model.control(TextCtl<"ERAButton">);
    // The state is read from the caption's position among the switch's items. A caption that is
    // not among the items gives -1, which reads as off, so a click then turns the service on.
    return button.items.indexOf(button.text) == kEmergencySwitchOnEntry;
}

void ShowEmergencyButton(SettingsModel& model, bool serviceOn, bool enabled)
{
    ShowEmergencyService(model, serviceOn);
    model.setEnabled(TextCtl<"ERAButton">, enabled);
}

void EmergencyButtonClicked(SettingsModel& model)
{
    ShowEmergencyButton(model, !EmergencySwitchOn(model), true);
}

void ProtocolChanged(SettingsModel& model)
{
    const QString protocol = model.entry(ListCtl<"ProtokolComboBox">);
    const bool on = model.formState().emergencyServiceOn;
    // Acts only when the protocol disagrees with the stored state, and any other protocol changes
    // nothing. ORBEL-Track also disables the switch, and EGTS enables it again.
    if (protocol == QLatin1String("ORBEL-Track") && on) {
        ShowEmergencyButton(model, false, false);
    } else if (protocol == QLatin1String("EGTS") && !on) {
        ShowEmergencyButton(model, true, true);
    }
}

// The switch and the settings the service takes over.
Rule EmergencyViewRule(void (*run)(SettingsModel&))
{
    return Rule(run)
        .writes({TextCtl<"ERAButton">}, Aspect::Value | Aspect::Caption | Aspect::Enabled)
        .writes(EmergencyOn() + EmergencyOff(), Aspect::Enabled)
        .writesState(StateField::EmergencyServiceOn);
}

} // namespace

void SetEmergencyServiceView(SettingsModel& model, bool on)
{
    // The state is stored before the controls are enabled, so it matches the view that follows.
    model.formState().emergencyServiceOn = on;
    for (const QString& name : EmergencyOn())
        model.setEnabled(name, on);
    for (const QString& name : EmergencyOff())
        model.setEnabled(name, !on);
}

void ShowEmergencyService(SettingsModel& model, bool on)
{
    model.setText(TextCtl<"ERAButton">, on ? kForbidEmergencyCaption : kAllowEmergencyCaption);
    model.setColor(TextCtl<"ERAButton">, on ? QStringLiteral("red") : QStringLiteral("blue"));
    SetEmergencyServiceView(model, on);
}

Rule EmergencyButtonRule() { return EmergencyViewRule(EmergencyButtonClicked); }
// ProtocolChanged decides from the stored state, so only this rule declares that it reads it.
Rule ProtocolRule() { return EmergencyViewRule(ProtocolChanged).readsState(StateField::EmergencyServiceOn); }

} // namespace orbel::config
