#include "config/SettingsJson.h"

#include "config/CanTab.h"
#include "config/FormState.h"
#include "config/FormViewRules.h"
#include "config/FunctionCodes.h"
#include "config/InputsOutputs.h"
#include "config/NumberedControls.h"
#include "config/SerialPorts.h"
#include "config/SettingsForm.h"
#include "config/SettingsModel.h"
#include "config/TablesJson.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

namespace orbel::config {
namespace {

QString Compact(const QJsonValue& v)
{
    if (v.isArray())
        return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    return QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

bool InScope(const Descriptor& d, TerminalModel terminal)
{
    switch (d.scope) {
    case ModelScope::AllModels: return true;
    case ModelScope::Only2612: return terminal == TerminalModel::M2612;
    case ModelScope::Except2612: return terminal != TerminalModel::M2612;
    }
    return true;
}

// Whether a JSON value has the type that the control's kind takes.
bool KindMatches(const Control& c, const QJsonValue& v)
{
    if (HoldsText(c.kind))
        return v.isString();
    if (HoldsCheck(c.kind))
        return v.isBool();
    if (c.kind == ControlKind::ComboBox)
        return v.isString() || v.isNull();
    return v.isDouble() && v.toDouble() == double(int(v.toDouble()));
}

// The output number of an output function list, or 0.
int OutputOf(const QString& name)
{
    for (int n = 1; n <= 4; ++n)
        if (name == OutputListName(n))
            return n;
    return 0;
}

using Given = std::map<int, QJsonValue>; // by control index, so in image order

// Selects a list entry by its text in the list the preceding values have left.
// An output list takes "ID ключа" by handing the output to the keys, as a
// stored key-driven code does.
bool SelectEntry(SettingsModel& model, int i, const QJsonValue& v)
{
    const QString name = model.control(i).name;
    if (v.isNull()) {
        model.setIndex(i, -1);
        return true;
    }
    const QString entry = v.toString();
    if (const int output = OutputOf(name)) {
        QString& handed = model.formState().keyDrivenOutput;
        if (entry == KeyDrivenOutputEntry()) {
            HandOutputToKeys(model, output);
            model.setIndex(Ctl<"SelectDIgOutControlComboBox">, output);
            return true;
        }
        if (handed == name)
            HandOutputToKeys(model, 0);
    }
    const int index = int(model.control(i).items.indexOf(entry));
    if (index < 0)
        return false;
    model.setIndex(i, index);
    return true;
}

// What decoding the same stored value runs after setting it.
void AfterValue(SettingsModel& model, const QString& name, const Given& given)
{
    if (name == DeviceListName(Port::Com1))
        ApplyPortDevice(model, Port::Com1);
    else if (name == DeviceListName(Port::Com2))
        ApplyPortDevice(model, Port::Com2);
    else if (kAdressSensorHexEdit.all().contains(name))
        SensorAddressChanged(model, name, nullptr);
    else if (name == Ctl<"iButtonGroupBox"> || name == Ctl<"WireGroupBox">) {
        // The two 1-Wire groups exclude each other; a group not given follows the other.
        const QString other = name == Ctl<"iButtonGroupBox"> ? Ctl<"WireGroupBox"> : Ctl<"iButtonGroupBox">;
        if (!given.contains(model.indexOf(other)))
            model.setChecked(other, !model.checked(name));
    }
}

void UpdateGeozoneEvent(SettingsModel& model) { UpdateGeozoneRow(model, 1); }

// Boxes the pages tick or clear from other settings: a rule runs when the
// document gives one of its settings and none of the boxes it derives.
struct DerivedBoxes {
    QStringList boxes;
    QStringList from;
    std::function<void(SettingsModel&)> rule;
};

// A message content box's rule reads exactly the settings it is ticked from.
DerivedBoxes FromRule(const Rule& rule)
{
    QStringList boxes;
    for (const RuleWrite& write : rule.writes())
        boxes << write.control;
    return {boxes, rule.reads(), [rule](SettingsModel& model) {
                RuleContext context{model};
                rule(context);
            }};
}

const std::vector<DerivedBoxes>& DerivedBoxRules()
{
    static const std::vector<DerivedBoxes> rules{
        FromRule(AnalogOutputBoxRule()),
        FromRule(FuelSensorBoxRule()),
        FromRule(PassengerCounterBoxRule()),
        {kOptionalDataCheckBox.range(2, 5), kConnectedSensorCheckBox.all() + kUseSensorRS485ComboBox.all(),
         UpdateFuelLevelOptionalData},
        {{Ctl<"ValueCounterInCheckBox">}, kDigitalInCheckBox.all() + kUseDigInComboBox.all(), UpdateCountingValuesBox},
        {kOptionalDataCheckBox.range(11, 13), kUseDigInComboBox.all(), UpdateCountingOptionalData},
        {{Ctl<"EventSattelitCheckBox17">}, kUseWireSensorGroupBox.all(), UpdateTemperatureEvent},
        {{Ctl<"EventSattelitCheckBox14">}, kNumberGeoZoneCheckBox.all(), UpdateGeozoneEvent},
    };
    return rules;
}

// Rules of the pages for a setting given without the settings it drives.
void DeriveDriven(SettingsModel& model, const Given& given)
{
    const auto has = [&](const QString& name) { return given.contains(model.indexOf(name)); };
    for (const DerivedBoxes& rule : DerivedBoxRules()) {
        if (std::any_of(rule.boxes.begin(), rule.boxes.end(), has))
            continue;
        const bool driven = std::any_of(given.begin(), given.end(), [&](const auto& entry) {
            return rule.from.contains(model.control(entry.first).name);
        });
        if (driven)
            rule.rule(model);
    }
    if (has(Ctl<"SelectDIgOutControlComboBox">)) {
        const int chosen = model.index(Ctl<"SelectDIgOutControlComboBox">);
        const QString handed = model.formState().keyDrivenOutput;
        if (chosen >= 1 && chosen <= 4 && !has(OutputListName(chosen)))
            HandOutputToKeys(model, chosen);
        else if (chosen <= 0 && !handed.isEmpty() && !has(handed))
            HandOutputToKeys(model, 0);
    }
    if (has(Ctl<"DGVCheckBox">) && !has(Ctl<"DGVEdit">))
        SensorCountBoxClicked(model);
}

// Whether the value is one the page lets the control hold.
bool InRange(const SettingsForm& form, const SettingsModel& model, int i)
{
    const Control& c = model.control(i);
    const Descriptor& d = model.descriptor(i);
    switch (c.kind) {
    case ControlKind::Edit:
        if (d.edit.maxLength > 0 && c.text.size() > d.edit.maxLength)
            return false;
        return form.canHold(c.name, c.text);
    case ControlKind::MaskEdit:
        return form.canHold(c.name, c.text);
    case ControlKind::ToggleLabel:
    case ControlKind::ToggleButton:
        return c.items.isEmpty() || c.items.contains(c.text);
    case ControlKind::SpinEdit:
    case ControlKind::TrackBar:
        return d.edit.spinStep <= 0 || (c.number >= d.edit.spinMin && c.number <= d.edit.spinMax);
    default:
        return true;
    }
}

// Tables are checked before anything changes, so a bad table refuses the whole object.
QString CheckTables(const QJsonObject& json)
{
    SettingsModel probe;
    if (json.contains("controlPoints")) {
        if (const QString error = ControlPointsFromJson(probe, json.value("controlPoints").toArray()); !error.isEmpty())
            return error;
    }
    if (json.contains("canTable"))
        return CanTableFromJson(probe, json.value("canTable").toArray());
    return {};
}

} // namespace

QString BadSettingValue(const QString& name, const QJsonValue& value)
{
    return QStringLiteral("Неверное значение параметра «%1»: %2").arg(name, Compact(value));
}

bool IsJsonSetting(const SettingsModel& model, int i, TerminalModel terminal)
{
    const Descriptor& d = model.descriptor(i);
    const ControlKind kind = d.kind;
    const bool holdsValue = kind != ControlKind::Group && kind != ControlKind::Label;
    // The point list stands for the whole point table, which "controlPoints" carries.
    if (!holdsValue || d.name == Ctl<"CPListBox"> || !InScope(d, terminal))
        return false;
    if (IsStored(d))
        return true;
    // An enabling group box stores nothing itself but decides what its fields store.
    for (int j = 0; j < model.size(); ++j) {
        const auto& gate = model.descriptor(j).gate;
        if (gate && gate->control == d.name)
            return true;
    }
    return false;
}

QJsonValue SettingToJson(const SettingsModel& model, int i)
{
    const Control& c = model.control(i);
    if (HoldsText(c.kind))
        return c.text;
    if (HoldsCheck(c.kind))
        return c.checked;
    if (c.kind == ControlKind::ComboBox)
        return c.index >= 0 ? QJsonValue(c.items.value(c.index)) : QJsonValue(QJsonValue::Null);
    return c.number;
}

QJsonObject SettingsToJson(const SettingsModel& model, const QString& modelName, TerminalModel terminal)
{
    QJsonObject settings;
    for (int i = 0; i < model.size(); ++i)
        if (IsJsonSetting(model, i, terminal))
            settings.insert(model.control(i).name, SettingToJson(model, i));
    return {{"model", modelName},
            {"settings", settings},
            {"controlPoints", ControlPointsToJson(model)},
            {"canTable", CanTableToJson(model)}};
}

QString SettingsFromJson(SettingsForm& form, const QJsonObject& json, TerminalModel terminal)
{
    SettingsModel& model = form.model();
    if (json.contains("settings") && !json.value("settings").isObject())
        return BadSettingValue(QStringLiteral("settings"), json.value("settings"));
    for (const char* table : {"controlPoints", "canTable"})
        if (json.contains(QLatin1String(table)) && !json.value(QLatin1String(table)).isArray())
            return BadSettingValue(QLatin1String(table), json.value(QLatin1String(table)));
    const QJsonObject settings = json.value("settings").toObject();
    Given given;
    for (auto it = settings.begin(); it != settings.end(); ++it) {
        const int i = model.indexOf(it.key());
        if (i < 0 || !IsJsonSetting(model, i, terminal))
            return QStringLiteral("Неизвестный параметр «%1»").arg(it.key());
        if (!KindMatches(model.control(i), it.value()))
            return BadSettingValue(it.key(), it.value());
        // No edit takes a NUL from the keyboard, and the image would end the text there.
        if (HoldsText(model.control(i).kind) && it.value().toString().contains(QChar(u'\0')))
            return BadSettingValue(it.key(), it.value());
        given.emplace(i, it.value());
    }
    if (const QString error = CheckTables(json); !error.isEmpty())
        return error;

    // Image order, as decoding sets the same values: a radio button checked
    // later in the list wins, and a port's device sets its speed list first.
    for (const auto& [i, value] : given) {
        const Control& c = model.control(i);
        if (c.kind == ControlKind::ComboBox) {
            if (!SelectEntry(model, i, value))
                return BadSettingValue(c.name, value);
        } else {
            model.setValue(i, HoldsText(c.kind)    ? QVariant(value.toString())
                              : HoldsCheck(c.kind) ? QVariant(value.toBool())
                                                   : QVariant(value.toInt()));
        }
        AfterValue(model, c.name, given);
    }
    DeriveDriven(model, given);
    if (json.contains("controlPoints"))
        ControlPointsFromJson(model, json.value("controlPoints").toArray());
    if (json.contains("canTable"))
        CanTableFromJson(model, json.value("canTable").toArray());
    else
        ApplyCanFilterMode(model);

    // A value the rules of the other given values changed, or one the page
    // would not hold, is refused.
    for (const auto& [i, value] : given) {
        if (SettingToJson(model, i) != value || !InRange(form, model, i))
            return BadSettingValue(model.control(i).name, value);
    }
    if (model.checked(Ctl<"iButtonGroupBox">) && model.checked(Ctl<"WireGroupBox">))
        return BadSettingValue(Ctl<"WireGroupBox">, true);
    return {};
}

QStringList DiffSettings(const SettingsModel& a, const SettingsModel& b, TerminalModel terminal)
{
    QStringList lines;
    for (int i = 0; i < a.size(); ++i) {
        if (!IsJsonSetting(a, i, terminal))
            continue;
        const QJsonValue va = SettingToJson(a, i);
        const QJsonValue vb = SettingToJson(b, i);
        if (va != vb)
            lines << QStringLiteral("%1: %2 -> %3").arg(a.control(i).name, Compact(va), Compact(vb));
    }
    const std::pair<QString, QJsonArray (*)(const SettingsModel&)> tables[] = {
        {"controlPoints", ControlPointsToJson}, {"canTable", CanTableToJson}};
    for (const auto& [name, toJson] : tables)
        if (toJson(a) != toJson(b))
            lines << QStringLiteral("%1: %2 -> %3").arg(name, Compact(toJson(a)), Compact(toJson(b)));
    return lines;
}

QStringList DiffConfigImages(const ConfigImage& a, const ConfigImage& b, TerminalModel terminal,
                             const QString& hardware)
{
    SettingsModel first;
    SettingsModel second;
    for (auto [model, image] : {std::pair{&first, &a}, std::pair{&second, &b}}) {
        ApplyModelView(*model, terminal, hardware);
        ApplyConfigImage(*model, *image, terminal);
    }
    return DiffSettings(first, second, terminal);
}

} // namespace orbel::config
