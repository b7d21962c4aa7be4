#pragma once

#include "config/model/ControlKey.h"
#include "config/sections/PortDevices.h"

#include <QString>

#include <optional>

namespace orbel::config {

class SettingsModel;

ListKey DeviceListName(Port port);
ListKey SpeedListName(Port port);
// The entry a port's device list shows (empty when nothing is selected).
QString PortDevice(const SettingsModel& model, Port port);
void SelectPortDevice(SettingsModel& model, Port port, const QString& device);
// The device a port's list has chosen, by its stored code (empty when nothing is selected).
std::optional<Device> PortDeviceCode(const SettingsModel& model, Port port);

inline const ControlKey& kSatellitePage = Ctl<"TabSheet5_9">;

} // namespace orbel::config
