#pragma once

#include "config/Rule.h"

namespace orbel {
class Prompts;
}

// RS-485: sensor addresses in two bases, the speed a crash sensor locks, the
// fuel level data of sensors 1 to 4 and the sensor count.
namespace orbel::config {

class SettingsModel;

// `prompts` may be null (no duplicate test then).
void SensorAddressChanged(SettingsModel& model, const QString& edit, Prompts* prompts);
void UpdateFuelLevelOptionalData(SettingsModel& model);
void SensorCountBoxClicked(SettingsModel& model);

Rule SensorAddressRule(const QString& edit);
Rule Rs485TypeRule(const QString& typeList);
Rule FuelLevelOptionalDataRule();
Rule SensorCountRule();
Rule SensorCountLeaveRule();

} // namespace orbel::config
