#pragma once

#include "config/rules/Rule.h"

// RS-485: sensor addresses in two bases, the speed a crash sensor locks, the
// fuel level data of sensors 1 to 4 and the sensor count.
namespace orbel::config {

class SettingsModel;

void SensorCountBoxClicked(SettingsModel& model);

// Warns of a duplicate address only where the user typed it.
Rule SensorAddressRule(const QString& edit);
Rule Rs485TypeRule(const QString& typeList);
Rule FuelLevelOptionalDataRule();
Rule SensorCountRule();
Rule SensorCountLeaveRule();

} // namespace orbel::config
