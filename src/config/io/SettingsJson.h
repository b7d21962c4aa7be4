#pragma once

#include "config/io/ImageCodec.h"
#include "config/model/ModelViews.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <functional>

namespace orbel::config {

class SettingsForm;
class SettingsModel;

// Whether control i is a setting of its own in the JSON "settings" object for
// the model's encoding: stored in the image by that model and not one of the
// tables ("controlPoints", "canTable").
bool IsJsonSetting(const SettingsModel& model, int i, TerminalModel terminal);

// A string for edits, mask edits and toggles, a bool for checks, the entry's
// text or null for lists, a number for spin edits and track bars.
QJsonValue SettingToJson(const SettingsModel& model, int i);

// {"model": M, "settings": {...}, "controlPoints": [...], "canTable": [...]}
QJsonObject SettingsToJson(const SettingsModel& model, const QString& modelName, TerminalModel terminal);

// Sets the given values in image order whatever the order of the keys, so
// that the lists a value depends on (a port's speeds, a key driven output)
// come from the same document, and derives what the pages derive (CAN masks
// of the filter mode). A value is taken as stored when it is what the dump
// prints for the bytes it builds to (a value outside the page's editing
// range included); any other edit or number is taken as the window takes
// typed text (SettingsForm::typedText), and each value so changed adds a line
// to `notes`. Unknown names, values of the wrong type and values no rule
// takes refuse the object with the reason (the setting, the value and what
// it accepts); empty on success. On refusal the model may hold part of the
// values: callers drop it.
QString SettingsFromJson(SettingsForm& form, const QJsonObject& json, TerminalModel terminal,
                         QStringList* notes = nullptr);

// What the user reads for a setting or table name; the name itself when empty.
using SettingNames = std::function<QString(const QString& name)>;

// One line per setting that differs: NAME: A -> B (values as in JSON).
QStringList DiffSettings(const SettingsModel& a, const SettingsModel& b, TerminalModel terminal,
                         const SettingNames& nameOf = {});
// The names of those settings, the tables as "controlPoints" and "canTable".
QStringList DifferingSettings(const SettingsModel& a, const SettingsModel& b, TerminalModel terminal);

// A fresh form (nothing of an earlier decode shows through) reading an image
// in the view of the given model, as the diff of two images reads each.
void DecodeForDiff(SettingsModel& fresh, const ConfigImage& image, TerminalModel terminal, const QString& hardware);
// DiffSettings of two images, each decoded in the view of the given model.
QStringList DiffConfigImages(const ConfigImage& a, const ConfigImage& b, TerminalModel terminal,
                             const QString& hardware);

// The reason naming a setting, its refused value and what it accepts.
QString BadSettingValue(const QString& name, const QJsonValue& value, const QString& accepted = {});

} // namespace orbel::config
