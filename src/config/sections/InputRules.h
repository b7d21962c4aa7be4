#pragma once

#include "config/rules/Rule.h"

// Inputs: counting inputs and their content boxes, an input's function and
// the universal inputs' type.
namespace orbel::config {

class SettingsModel;

void UpdateCountingValuesBox(SettingsModel& model);
void UpdateCountingOptionalData(SettingsModel& model);

Rule CountingValuesRule();
Rule CountingOptionalDataRule();
Rule CountingTimeRule(int input);
Rule InputFunctionRule(int input);
Rule UniversalInputTypeRule(int input);

} // namespace orbel::config
