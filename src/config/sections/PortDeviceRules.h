#pragma once

#include "config/sections/PortDevices.h"
#include "config/model/ControlKey.h"
#include "config/rules/Rule.h"

// Serial ports: video device kind, device groups, one device per terminal,
// speed lists and the satellite modem page.
namespace orbel::config {

class SettingsModel;

void ApplyPortDevice(SettingsModel& model, Port port);
int VideoDeviceKind(const SettingsModel& model);

Rule PortDeviceRule(Port port);
// What choosing a port device writes, for rules that choose one too.
Rule& PortDeviceWrites(Rule& rule);
Rule SatelliteModemTypeRule();
Rule VideoPeriodRule(const TextKey& edit);

} // namespace orbel::config
