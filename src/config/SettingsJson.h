#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

namespace orbel::config {

class SettingsModel;

// Whether control i is a setting of its own in the JSON "settings" object:
// stored in the image and not one of the tables ("controlPoints", "canTable").
bool IsJsonSetting(const SettingsModel& model, int i);

// A string for edits, mask edits and toggles, a bool for checks, the entry's
// text or null for lists, a number for spin edits and track bars.
QJsonValue SettingToJson(const SettingsModel& model, int i);

// {"model": M, "settings": {...}, "controlPoints": [...], "canTable": [...]}
QJsonObject SettingsToJson(const SettingsModel& model, const QString& modelName);

// Sets every given value as a stored value. Unknown names and values of the
// wrong kind refuse the whole object: the reason is returned and the model is
// unchanged; empty on success.
QString SettingsFromJson(SettingsModel& model, const QJsonObject& json);

// One line per setting that differs: NAME: A -> B (values as in JSON).
QStringList DiffSettings(const SettingsModel& a, const SettingsModel& b);

} // namespace orbel::config
