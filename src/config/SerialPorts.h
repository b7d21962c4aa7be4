#pragma once

#include "config/PortDevices.h"

#include <QString>

namespace orbel::config {

class SettingsModel;

QString DeviceListName(Port port);
QString SpeedListName(Port port);
// The entry a port's device list shows (empty when nothing is selected).
QString PortDevice(const SettingsModel& model, Port port);
void SelectPortDevice(SettingsModel& model, Port port, const QString& device);

inline const QString kSatellitePage = QStringLiteral("TabSheet5_9");

} // namespace orbel::config
