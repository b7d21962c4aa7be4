/*
 * Drives the geozone rows of the form. Ticking a zone enables its panel, and also its RTK box
 * while the combined RTK mode box is ticked. Event box 14 stays enabled while any zone is ticked.
 * ApplyGeozoneShape then shows either a radius edit or a second corner. GeozoneShapeWrites lists
 * what the shape touches so that both rules declare the same writes, and both rules are marked
 * derived. GeozoneTabOrder gives the editing order for the shape shown.
 */
#include "config/sections/GeozoneRules.h"

#include "config/sections/Geozones.h"
#include "config/model/NumberedControls.h"
#include "config/model/SettingsModel.h"

namespace orbel::config {
namespace {

// What a zone's shape shows: a radius or a second corner.
Rule& GeozoneShapeWrites(Rule& rule, int zone)
{
    return rule.reads({kTypeGeoZoneLabel(zone), kNumberGeoZoneCheckBox(zone)})
        .writes({kSecondPointLabel(zone)}, Aspect::Caption)
        .writes({kMaskSH(zone), kRadEdit(zone)}, Aspect::Visible)
        .writes({kMaskDL(zone), kSecondLongitudeLabel(zone)}, Aspect::Enabled);
}

void UpdateGeozoneRow(SettingsModel& model, int zone)
{
    const bool on = model.checked(kNumberGeoZoneCheckBox(zone));
    model.setEnabled(kGeoZonePanel(zone), on);
    // The last zone has no RTK box.
    if (kSendDataGeoZoneCheckBox.has(zone)) {
        const QString rtkBox = kSendDataGeoZoneCheckBox(zone);
        // An RTK box is enabled only while both its zone and the combined mode box are ticked.
        // Unticking the zone also clears it.
        model.setEnabled(rtkBox, on && model.checked(CheckCtl<"СombinedЬodeRTKCheckBox">));
        if (!on)
            model.setChecked(rtkBox, false);
    }
    bool any = false;
    // Event box 14 depends on all five zones, which is why the row rule reads every zone box even
    // though it updates one row.
    for (int n = 1; n <= 5; ++n)
        any = any || model.checked(kNumberGeoZoneCheckBox(n));
    model.setEnabled(kEventSattelitCheckBox(14), any);
    if (!any)
        model.setChecked(kEventSattelitCheckBox(14), false);
    // The shape is applied last because its enabling also depends on the zone tick, so an unticked
    // zone's second longitude ends up disabled.
    ApplyGeozoneShape(model, zone);
}

} // namespace

void ApplyGeozoneShape(SettingsModel& model, int zone)
{
    const bool circle = IsCircle(model, zone);
    const bool on = model.checked(kNumberGeoZoneCheckBox(zone));
    // A circle shows "радиус" with the radius edit in place of the second latitude and disables
    // the second longitude. A rectangle shows the second latitude and enables the second longitude
    // only while the zone is ticked.
    model.setCaption(kSecondPointLabel(zone), circle ? QStringLiteral("радиус") : QStringLiteral("широта 2т."));
    model.setVisible(kMaskSH(zone), !circle);
    model.setVisible(kRadEdit(zone), circle);
    model.setEnabled(kMaskDL(zone), !circle && on);
    model.setEnabled(kSecondLongitudeLabel(zone), !circle && on);
}

QStringList GeozoneTabOrder(const SettingsModel& model, int zone)
{
    // A circle's order has the radius edit and no second corner editors.
    if (IsCircle(model, zone))
        return {kNameGeoEdit(zone), kMaskSHText(zone), kMaskDLText(zone), kRadEdit(zone), kDopuskGeoEdit(zone)};
    return {kNameGeoEdit(zone), kMaskSHText(zone), kMaskDLText(zone),
            kMaskSH(zone),      kMaskDL(zone),     kDopuskGeoEdit(zone)};
}

Rule GeozoneRowRule(int zone)
{
    Rule rule([zone](RuleContext& r) { UpdateGeozoneRow(r.model, zone); });
    GeozoneShapeWrites(rule, zone)
        .reads(kNumberGeoZoneCheckBox.all() << CheckCtl<"СombinedЬodeRTKCheckBox">)
        .writes({kGeoZonePanel(zone)}, Aspect::Enabled)
        .writes({kEventSattelitCheckBox(14)}, Aspect::Value | Aspect::Enabled);
    // The RTK write is declared only for zones that have the box, matching the has() check in
    // UpdateGeozoneRow.
    if (kSendDataGeoZoneCheckBox.has(zone))
        rule.writes({kSendDataGeoZoneCheckBox(zone)}, Aspect::Value | Aspect::Enabled);
    return rule.derived();
}

Rule GeozoneShapeRule(int zone)
{
    Rule rule([zone](RuleContext& r) { ApplyGeozoneShape(r.model, zone); });
    return GeozoneShapeWrites(rule, zone).derived();
}

} // namespace orbel::config
