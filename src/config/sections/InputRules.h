#pragma once

#include "config/rules/Rule.h"

// Inputs: counting inputs and their content boxes, an input's function and
// the universal inputs' type.
namespace orbel::config {

Rule CountingValuesRule();
Rule CountingOptionalDataRule();
Rule CountingTimeRule(int input);
Rule InputFunctionRule(int input);
Rule UniversalInputTypeRule(int input);

} // namespace orbel::config
