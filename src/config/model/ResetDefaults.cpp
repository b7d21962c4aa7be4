/*
 * Puts the configuration tabs back to their defaults, either after the user confirms through
 * DefaultButtonClick or directly through ResetToDefaults. Each descriptor with a reset value is
 * written through SettingsForm::setValue, so that its change rules run. After that the CAN tab,
 * control points, sensor count, derived values and emergency service are rebuilt. The model view
 * is applied last.
 */
#include "config/model/ResetDefaults.h"

#include "config/sections/CanTab.h"
#include "config/model/ControlKey.h"
#include "config/sections/ControlPoints.h"
#include "config/sections/EmergencyRules.h"
#include "config/model/FormState.h"
#include "config/sections/OneWireRules.h"
#include "config/rules/Rules.h"
#include "config/model/Section.h"
#include "config/sections/SerialPorts.h"
#include "config/model/SettingsForm.h"
#include "config/model/SettingsModel.h"
#include "core/Prompts.h"

namespace orbel::config {

bool DefaultButtonClick(SettingsForm& form, TerminalModel terminal, const QString& hardware)
{
    // A "no" answer leaves every setting as it was.
    if (!form.prompts().warningQuestion(kWarningTitle, kResetQuestion))
        return false;
    ResetToDefaults(form, terminal, hardware);
    return true;
}

void ResetToDefaults(SettingsForm& form, TerminalModel terminal, const QString& hardware)
{
    SettingsModel& model = form.model();
    // The port change hides the satellite modem page; the pages show analog inputs instead.
    if (model.control(kSatellitePage).visible
        && model.control(Ctl<"InputsPageControl">).caption == QStringLiteral("Спутниковый модем"))
        model.setCaption(Ctl<"InputsPageControl">, QStringLiteral("Аналоговые входы"));
    // The 1-Wire groups go through their exclusion rule: keys stay if either was on.
    KeyGroupChecked(model, CheckCtl<"iButtonGroupBox">, false);
    // Both 1-Wire group boxes are unchecked here through their exclusion rule, and the loop below
    // skips them so they are not set a second time.
    KeyGroupChecked(model, CheckCtl<"WireGroupBox">, false);

    for (const Section& section : ConfigSections()) {
        for (const Descriptor& d : section.descriptors) {
            if (d.reset && d.name != CheckCtl<"iButtonGroupBox"> && d.name != CheckCtl<"WireGroupBox">)
                form.setValue(d.name, *d.reset);
        }
    }

    // The state that no descriptor resets is cleared explicitly: the CAN tab, the control points
    // list, and the last sensor count, which becomes "1".
    ResetCanTab(model);
    model.formState().points = {};
    ShowControlPoints(model);
    model.formState().lastSensorCount = QStringLiteral("1");
    RecomputeDerived(model, true);
    ShowEmergencyService(model, false);
    // The model view comes last, so its enabling and hiding win over whatever the change rules
    // left.
    ApplyModelView(model, terminal, hardware);
}

} // namespace orbel::config
