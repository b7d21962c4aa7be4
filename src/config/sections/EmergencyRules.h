#pragma once

#include "config/rules/Rule.h"

// The emergency-call service: its switch, and the settings it uses and takes over.
namespace orbel::config {

class SettingsModel;

void SetEmergencyServiceView(SettingsModel& model, bool on);
// The switch's caption and colour for the service state, and its view.
void ShowEmergencyService(SettingsModel& model, bool on);

inline const QString kAllowEmergencyCaption = QStringLiteral("Разрешить услугу ЭРА");
inline const QString kForbidEmergencyCaption = QStringLiteral("Запретить услугу ЭРА");

Rule EmergencyButtonRule();
// The protocol switches the service: off for ORBEL-Track, on for EGTS.
Rule ProtocolRule();

} // namespace orbel::config
