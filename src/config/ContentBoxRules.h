#pragma once

#include "config/Rule.h"

// The message content boxes ticked from the inputs, outputs, RS-485 sensors
// and port devices that feed them.
namespace orbel::config {

class SettingsModel;

void UpdateFuelSensorBox(SettingsModel& model);
// What the fuel sensor box is ticked from.
QStringList FuelSensorSources();

Rule AnalogOutputBoxRule();
Rule FuelSensorBoxRule();
Rule PassengerCounterBoxRule();

} // namespace orbel::config
