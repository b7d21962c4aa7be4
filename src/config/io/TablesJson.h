#pragma once

#include <QJsonArray>
#include <QString>

// The two tables that are not one control each, in the settings JSON:
// "controlPoints" (the defined points) and "canTable" (the ten CAN rows).
namespace orbel::config {

class SettingsModel;

QJsonArray ControlPointsToJson(const SettingsModel& model);
QJsonArray CanTableToJson(const SettingsModel& model);

// Replace the tables from JSON; on bad input nothing changes and the reason
// is returned (empty on success).
QString ControlPointsFromJson(SettingsModel& model, const QJsonArray& points);
QString CanTableFromJson(SettingsModel& model, const QJsonArray& rows);

} // namespace orbel::config
