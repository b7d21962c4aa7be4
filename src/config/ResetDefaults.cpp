#include "config/ResetDefaults.h"

#include "config/CanTab.h"
#include "config/ControlPoints.h"
#include "config/FormState.h"
#include "config/FormViewRules.h"
#include "config/Geozones.h"
#include "config/Section.h"
#include "config/SerialPorts.h"
#include "config/SettingsForm.h"
#include "config/SettingsModel.h"
#include "core/Prompts.h"

namespace orbel::config {

bool DefaultButtonClick(SettingsForm& form, TerminalModel terminal, const QString& hardware)
{
    if (!form.prompts().question(kWarningTitle, kResetQuestion))
        return false;
    ResetToDefaults(form, terminal, hardware);
    return true;
}

void ResetToDefaults(SettingsForm& form, TerminalModel terminal, const QString& hardware)
{
    SettingsModel& model = form.model();
    // The port change hides the satellite modem page; the pages show analog inputs instead.
    if (model.control(kSatellitePage).visible
        && model.control("InputsPageControl").caption == QStringLiteral("Спутниковый модем"))
        model.setCaption("InputsPageControl", QStringLiteral("Аналоговые входы"));
    // The 1-Wire groups go through their exclusion rule: keys stay if either was on.
    KeyGroupChecked(model, QStringLiteral("iButtonGroupBox"), false);
    KeyGroupChecked(model, QStringLiteral("WireGroupBox"), false);

    for (const Section& section : ConfigSections()) {
        for (const Descriptor& d : section.descriptors) {
            if (d.reset && d.name != QLatin1String("iButtonGroupBox") && d.name != QLatin1String("WireGroupBox"))
                form.setValue(d.name, *d.reset);
        }
    }

    ResetCanTab(model);
    model.formState().points = {};
    ShowControlPoints(model);
    for (int zone = 1; zone <= kGeozoneCount; ++zone)
        UpdateGeozoneRow(model, zone);
    for (int input = 1; input <= 4; ++input)
        ApplyUniversalInputType(model, input);
    model.formState().lastSensorCount = QStringLiteral("1");
    SensorCountBoxClicked(model);
    UpdateSatelliteTimers(model);
    UpdateTemperatureEvent(model);
    UpdateFuelLevelOptionalData(model);
    UpdateCountingOptionalData(model);
    if (model.text("ERAButton") != kAllowEmergencyCaption)
        EmergencyButtonClicked(model);
    SetEmergencyServiceView(model, false);
    ApplyModelView(model, terminal, hardware);
}

} // namespace orbel::config
