/*
 * Resets the settings form to defaults after a confirmation, then rebuilds the state the pages
 * derive from those values. ResetToDefaults first fixes the inputs page caption and the 1-Wire
 * groups. It then writes each descriptor's reset value through the form, clears the CAN tab and
 * control points, and recomputes derived values. Last, it turns the emergency service off and
 * reapplies the terminal model's view.
 */
#include "config/ResetDefaults.h"

#include "config/CanTab.h"
#include "config/ControlKey.h"
#include "config/ControlPoints.h"
#include "config/EmergencyRules.h"
#include "config/FormState.h"
#include "config/OneWireRules.h"
#include "config/Rules.h"
#include "config/Section.h"
#include "config/SerialPorts.h"
#include "config/SettingsForm.h"
#include "config/SettingsModel.h"
#include "core/Prompts.h"

namespace orbel::config {

// Declining the question returns false and changes nothing.
bool DefaultButtonClick(SettingsForm& form, TerminalModel terminal, const QString& hardware)
{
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
    KeyGroupChecked(model, Ctl<"iButtonGroupBox">, false);
    KeyGroupChecked(model, Ctl<"WireGroupBox">, false);

    for (const Section& section : ConfigSections()) {
        for (const Descriptor& d : section.descriptors) {
            // The two 1-Wire groups are skipped so that plain value writes do not undo what
            // KeyGroupChecked settled above.
            if (d.reset && d.name != Ctl<"iButtonGroupBox"> && d.name != Ctl<"WireGroupBox">)
                form.setValue(d.name, *d.reset);
        }
    }

    ResetCanTab(model);
    model.formState().points = {};
    ShowControlPoints(model);
    // The remembered sensor count restarts at "1", matching the cleared tables.
    model.formState().lastSensorCount = QStringLiteral("1");
    RecomputeDerived(model, true);
    ShowEmergencyService(model, false);
    // The model view runs last, so its page and field switches come after everything the resets
    // showed or hid.
    ApplyModelView(model, terminal, hardware);
}

} // namespace orbel::config
