#pragma once

#include "config/rules/Rule.h"

// The one path that runs the rules declared on the descriptors.
namespace orbel::config {

// The rules of control `index` after the user changed its value.
void RunChangeRules(RuleContext& context, int index);
// The rules of edit `index` when the user leaves it.
void RunLeaveRules(RuleContext& context, int index);
// The handler of control `index`; false when it has none.
bool RunHandler(RuleContext& context, int index);
// The change rules of control `index` that follow a stored value.
void RunStoredValueRules(SettingsModel& model, int index);
// Every derived rule: after a reset all of them, after decoding those that
// write no values (decoding keeps the values as stored).
void RecomputeDerived(SettingsModel& model, bool valueRulesToo);

} // namespace orbel::config
