#pragma once

#include "config/PortDevices.h"
#include "config/Rule.h"

#include <QString>
#include <QStringList>

namespace orbel {
class Prompts;
}

// The rules that tie settings of different groups together. They act on the
// model's values, items, captions, enabled and visible states. Most run only
// as the rules declared below; these functions are the ones other code calls too.
namespace orbel::config {

class SettingsModel;

// Serial ports: video device kind, device groups, one device per terminal,
// speed lists and the satellite modem page.
void ApplyPortDevice(SettingsModel& model, Port port);
int VideoDeviceKind(const SettingsModel& model);

// RS-485 addresses in two bases; `prompts` may be null (no duplicate test then).
void SensorAddressChanged(SettingsModel& model, const QString& edit, Prompts* prompts);
void UpdateFuelLevelOptionalData(SettingsModel& model);

// Message content boxes the JSON import derives too.
void UpdateCountingValuesBox(SettingsModel& model);
void UpdateCountingOptionalData(SettingsModel& model);

// Geozone rows.
void UpdateGeozoneRow(SettingsModel& model, int zone);
void ApplyGeozoneShape(SettingsModel& model, int zone);
QStringList GeozoneTabOrder(const SettingsModel& model, int zone);

// 1-Wire: the two group boxes exclude each other; a key can drive an output.
void KeyGroupChecked(SettingsModel& model, const QString& group, bool checked);
// The edit that shows the identifier read for target 1 to 7 (the "ID" button of the same number).
QString KeyIdentifierEdit(int target);
void UpdateTemperatureEvent(SettingsModel& model);
// The seven "ID" buttons: enabled on a connected terminal for the ticked key
// group's four keys and for each used temperature sensor.
void UpdateIdButtons(SettingsModel& model);
void SensorCountBoxClicked(SettingsModel& model);

// The emergency-call service view and its callers.
void SetEmergencyServiceView(SettingsModel& model, bool on);
// The switch's caption and colour for the service state, and its view.
void ShowEmergencyService(SettingsModel& model, bool on);
void EmergencyButtonClicked(SettingsModel& model);
// Whether the switch stands at "on" (its first entry, stored as 1).
bool EmergencySwitchOn(const SettingsModel& model);
inline constexpr int kEmergencySwitchOnEntry = 0;

inline const QString kAllowEmergencyCaption = QStringLiteral("Разрешить услугу ЭРА");
inline const QString kForbidEmergencyCaption = QStringLiteral("Запретить услугу ЭРА");

} // namespace orbel::config

// The rules above as declared on the settings they react to, each with the
// controls it reads and writes.
namespace orbel::config {

Rule PortDeviceRule(Port port);
Rule SatelliteModemTypeRule();
Rule VideoPeriodRule(const QString& edit);
Rule SensorAddressRule(const QString& edit);
Rule Rs485TypeRule(const QString& typeList);
Rule FuelLevelOptionalDataRule();
Rule AnalogOutputBoxRule();
Rule FuelSensorBoxRule();
Rule PassengerCounterBoxRule();
Rule CountingValuesRule();
Rule CountingOptionalDataRule();
Rule CountingTimeRule(int input);
Rule InputFunctionRule(int input);
Rule GeozoneRowRule(int zone);
Rule GeozoneShapeRule(int zone);
Rule UniversalInputTypeRule(int input);
Rule KeyGroupClickRule(const QString& group);
Rule KeyOutputChoiceRule();
Rule TemperatureEventRule();
Rule IdButtonsRule();
Rule SensorCountRule();
Rule SensorCountLeaveRule();
Rule RtkModeRule();
Rule RtkFrameRule();
Rule EmergencyButtonRule();
Rule ProtocolRule();

} // namespace orbel::config
