#pragma once

#include "config/rules/Rule.h"

// Geozone rows: a ticked zone enables its row, the shape decides what its
// second point shows.
namespace orbel::config {

class SettingsModel;

void ApplyGeozoneShape(SettingsModel& model, int zone);
QStringList GeozoneTabOrder(const SettingsModel& model, int zone);

Rule GeozoneRowRule(int zone);
Rule GeozoneShapeRule(int zone);

} // namespace orbel::config
