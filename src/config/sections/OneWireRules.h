#pragma once

#include "config/model/ControlKey.h"
#include "config/rules/Rule.h"

// 1-Wire: the two group boxes exclude each other; a key can drive an output.
namespace orbel::config {

class SettingsModel;

void KeyGroupChecked(SettingsModel& model, const QString& group, bool checked);
// The edit that shows the identifier read for target 1 to 7 (the "ID" button of the same number).
QString KeyIdentifierEdit(int target);
// The seven "ID" buttons: enabled on a connected terminal for the ticked key
// group's four keys and for each used temperature sensor.
void UpdateIdButtons(SettingsModel& model);

// What handing an output to the keys and switching the key groups write, for
// rules that switch the groups too.
Rule& KeyGroupWrites(Rule& rule);
Rule KeyGroupClickRule(const CheckKey& group);
Rule KeyOutputChoiceRule();
Rule TemperatureEventRule();
Rule IdButtonsRule();

} // namespace orbel::config
