/*
 * Derives the RTK page's enabled and visible fields from its radio buttons. The mode enables the
 * caster protocol and picks which base settings show, and the frame picks whether ECEF or BLH
 * edits show. Both rules change visibility and enablement only.
 */
#include "config/sections/RtkRules.h"

#include "config/model/ControlKey.h"
#include "config/model/SettingsModel.h"

namespace orbel::config {
namespace {

// A rover disables the protocol and hides the base group. Averaging shows the averaging time
// instead of the base group. Any other base mode shows the base group.
void ApplyRtkMode(SettingsModel& model)
{
    const bool rover = model.checked(CheckCtl<"RoverRadioButton">);
    const bool averaging = model.checked(CheckCtl<"BaseAvrRadioButton">);
    model.setEnabled(Ctl<"ProtocolNtripComboBox">, !rover);
    model.setVisible(Ctl<"BaseGroupBox">, !rover && !averaging);
    model.setVisible(Ctl<"TimeAvaregingLabel">, averaging);
    model.setVisible(Ctl<"TimeAvaregingEditText">, averaging);
}

// Shared by ApplyRtkFrame and RtkFrameRule, so the declared writes match the edits that are
// toggled.
QStringList EcefFields() { return {Ctl<"XcoordECEFEditText">, Ctl<"YcoordECEFEditText">, Ctl<"ZcoordECEFEditText">}; }
QStringList BlhFields() { return {Ctl<"BcoordBlhEditText">, Ctl<"LcoordBlhEditText">, Ctl<"HcoordBlhEditText">}; }

void ApplyRtkFrame(SettingsModel& model)
{
    const bool ecef = model.checked(CheckCtl<"EcefRadioButton">);
    // Exactly one of the two coordinate triples is visible at a time.
    for (const QString& field : EcefFields())
        model.setVisible(field, ecef);
    for (const QString& field : BlhFields())
        model.setVisible(field, !ecef);
}

} // namespace

Rule RtkModeRule()
{
    return Rule(ApplyRtkMode)
        .reads({CheckCtl<"RoverRadioButton">, CheckCtl<"BaseAvrRadioButton">})
        .writes({Ctl<"ProtocolNtripComboBox">}, Aspect::Enabled)
        .writes({Ctl<"BaseGroupBox">, Ctl<"TimeAvaregingLabel">, Ctl<"TimeAvaregingEditText">}, Aspect::Visible)
        .derived();
}

Rule RtkFrameRule()
{
    return Rule(ApplyRtkFrame)
        .reads({CheckCtl<"EcefRadioButton">})
        .writes(EcefFields() + BlhFields(), Aspect::Visible)
        .derived();
}

} // namespace orbel::config
