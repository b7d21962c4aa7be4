#pragma once

#include "config/rules/Rule.h"

// The message content boxes ticked from the inputs, outputs, RS-485 sensors
// and port devices that feed them.
namespace orbel::config {

Rule AnalogOutputBoxRule();
Rule FuelSensorBoxRule();
Rule PassengerCounterBoxRule();

} // namespace orbel::config
