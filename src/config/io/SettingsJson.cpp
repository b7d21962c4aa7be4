#include "config/io/SettingsJson.h"

#include "config/io/AcceptedValues.h"
#include "config/sections/CanTab.h"
#include "config/sections/ContentBoxRules.h"
#include "config/io/Encodings.h"
#include "config/model/FormState.h"
#include "config/sections/FunctionCodes.h"
#include "config/sections/GeozoneRules.h"
#include "config/sections/InputRules.h"
#include "config/sections/InputsOutputs.h"
#include "config/model/NumberedControls.h"
#include "config/sections/OneWireRules.h"
#include "config/sections/Rs485Rules.h"
#include "config/rules/Rules.h"
#include "config/model/SettingsForm.h"
#include "config/model/SettingsModel.h"
#include "config/io/TablesJson.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <map>
#include <set>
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

// What a control's kind takes in JSON, when the value has another type; empty when it matches.
QString WrongKind(const Control& c, const QJsonValue& v)
{
    if (HoldsText(c.kind))
        return v.isString() ? QString() : QStringLiteral("ожидается строка");
    if (HoldsCheck(c.kind))
        return v.isBool() ? QString() : QStringLiteral("ожидается true или false");
    if (c.kind == ControlKind::ComboBox)
        return v.isString() || v.isNull() ? QString() : QStringLiteral("ожидается строка или null");
    // Checked before the cast: a number beyond int has no int to compare with.
    const double d = v.toDouble();
    const bool integer = v.isDouble() && d >= double(INT_MIN) && d <= double(INT_MAX) && d == std::trunc(d);
    return integer ? QString() : QStringLiteral("ожидается целое число");
}

// What a double field that holds no number dumps: the window shows it and builds it as 0.
bool NotANumberText(const Descriptor& d, const QString& text)
{
    if (d.encoding != Encoding::Double)
        return false;
    const double infinity = std::numeric_limits<double>::infinity();
    return text == FormatDecimalDouble(std::nan("")) || text == FormatDecimalDouble(infinity)
        || text == FormatDecimalDouble(-infinity);
}

// Edits and numbers are the settings whose values are either stored values or typed ones.
bool TakesTypedValue(ControlKind kind)
{
    return kind == ControlKind::Edit || kind == ControlKind::MaskEdit || kind == ControlKind::SpinEdit
        || kind == ControlKind::TrackBar;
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
            model.setIndex(ListCtl<"SelectDIgOutControlComboBox">, output);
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

// What follows a value set from the document: the rules that follow a stored
// value, as after decoding, and a 1-Wire group the document does not give
// takes the opposite of the other (the stored mode byte holds both).
void AfterValue(SettingsModel& model, int i, const Given& given)
{
    RunStoredValueRules(model, i);
    const QString name = model.control(i).name;
    if (name == CheckCtl<"iButtonGroupBox"> || name == CheckCtl<"WireGroupBox">) {
        // The two 1-Wire groups exclude each other; a group not given follows the other.
        const QString other = name == CheckCtl<"iButtonGroupBox"> ? CheckCtl<"WireGroupBox"> : CheckCtl<"iButtonGroupBox">;
        if (!given.contains(model.indexOf(other)))
            model.setChecked(other, !model.checked(name));
    }
}

// The rules by which the pages tick or clear boxes from other settings. One
// runs when the document gives a setting it reads and none of the values it
// writes: the boxes end where the pages leave them after the same edits, and
// a box the document gives stays as given.
const std::vector<Rule>& DerivedBoxRules()
{
    static const std::vector<Rule> rules = [] {
        std::vector<Rule> rules{AnalogOutputBoxRule(),       FuelSensorBoxRule(),  PassengerCounterBoxRule(),
                                FuelLevelOptionalDataRule(), CountingValuesRule(), CountingOptionalDataRule(),
                                TemperatureEventRule()};
        for (int zone = kNumberGeoZoneCheckBox.first(); zone <= kNumberGeoZoneCheckBox.last(); ++zone)
            rules.push_back(GeozoneRowRule(zone));
        return rules;
    }();
    return rules;
}

// Rules of the pages for a setting given without the settings it drives.
void DeriveDriven(SettingsModel& model, const Given& given)
{
    const auto has = [&](const QString& name) { return given.contains(model.indexOf(name)); };
    RuleContext context{model};
    for (const Rule& rule : DerivedBoxRules()) {
        const bool boxGiven = std::any_of(rule.writes().begin(), rule.writes().end(), [&](const RuleWrite& write) {
            return (write.aspects & Aspect::Value) && has(write.control);
        });
        if (!boxGiven && std::any_of(rule.reads().begin(), rule.reads().end(), has))
            rule(context);
    }
    if (has(ListCtl<"SelectDIgOutControlComboBox">)) {
        const int chosen = model.index(ListCtl<"SelectDIgOutControlComboBox">);
        const QString handed = model.formState().keyDrivenOutput;
        if (chosen >= 1 && chosen <= 4 && !has(OutputListName(chosen)))
            HandOutputToKeys(model, chosen);
        else if (chosen <= 0 && !handed.isEmpty() && !has(handed))
            HandOutputToKeys(model, 0);
    }
    if (has(CheckCtl<"DGVCheckBox">) && !has(TextCtl<"DGVEdit">))
        SensorCountBoxClicked(model);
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

// Takes given value i as the window takes typed text and sets what the edit
// then holds into `expected`. A number is typed as it is, within its range.
QString TypeIn(SettingsForm& form, int i, const Given& given, Given& expected, QStringList* notes)
{
    SettingsModel& model = form.model();
    const Control& c = model.control(i);
    const Descriptor& d = model.descriptor(i);
    const QJsonValue value = given.at(i);
    if (!HoldsText(c.kind)) {
        const bool inRange = d.edit.spinStep <= 0 || (c.number >= d.edit.spinMin && c.number <= d.edit.spinMax);
        return inRange ? QString() : BadSettingValue(c.name, value, AcceptedValues(model, i));
    }
    if (NotANumberText(d, value.toString()))
        return {};
    const auto text = form.typedText(c.name, value.toString());
    // An address group above its cap names no address: not a correction to make unasked.
    if (!text || (d.edit.groupMax > 0 && *text != value.toString()))
        return BadSettingValue(c.name, value, AcceptedValues(model, i));
    if (*text != value.toString() && notes)
        *notes << QStringLiteral("Значение параметра «%1» %2 принято как %3").arg(c.name, Compact(value), Compact(*text));
    model.setValue(i, *text);
    AfterValue(model, i, given);
    expected[i] = *text;
    return {};
}

// An edit or number is a dumped value when the image built from it decodes
// to it again; every other one is typed in. A field the image cannot hold is
// typed in first, with the settings its codec stores with it, until the image
// builds or the field is no given value (the build then names it).
QString TypeInWhatIsNotDumped(SettingsForm& form, const Given& given, Given& expected, TerminalModel terminal,
                              QStringList* notes)
{
    SettingsModel& model = form.model();
    std::set<int> typed;
    const auto typeable = [&](int i) {
        return given.contains(i) && !typed.contains(i) && TakesTypedValue(model.control(i).kind);
    };
    for (;;) {
        ConfigImage image{};
        const QString failed = EncodeConfigImage(model, image, terminal);
        std::vector<int> typing;
        if (failed.isEmpty()) {
            SettingsModel dumped;
            ApplyModelView(dumped, terminal, QString());
            ApplyConfigImage(dumped, image, terminal);
            for (const auto& [i, value] : given)
                if (typeable(i) && SettingToJson(dumped, i) != value)
                    typing.push_back(i);
        } else {
            for (const QString& name : QStringList{failed} + model.descriptor(failed).joins)
                if (const int i = model.indexOf(name); typeable(i))
                    typing.push_back(i);
        }
        for (int i : typing) {
            typed.insert(i);
            if (const QString error = TypeIn(form, i, given, expected, notes); !error.isEmpty())
                return error;
        }
        if (failed.isEmpty() || typing.empty())
            return {};
    }
}

} // namespace

QString BadSettingValue(const QString& name, const QJsonValue& value, const QString& reason)
{
    const QString bad = QStringLiteral("Неверное значение параметра «%1»: %2").arg(name, Compact(value));
    return reason.isEmpty() ? bad : QStringLiteral("%1 (%2)").arg(bad, reason);
}

bool IsJsonSetting(const SettingsModel& model, int i, TerminalModel terminal)
{
    const Descriptor& d = model.descriptor(i);
    const ControlKind kind = d.kind;
    const bool holdsValue = kind != ControlKind::Group && kind != ControlKind::Label;
    // The point list stands for the whole point table, which "controlPoints" carries.
    if (!holdsValue || d.name == ListCtl<"CPListBox"> || !InScope(d, terminal))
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

QString SettingsFromJson(SettingsForm& form, const QJsonObject& json, TerminalModel terminal, QStringList* notes)
{
    SettingsModel& model = form.model();
    if (json.contains("settings") && !json.value("settings").isObject())
        return BadSettingValue(QStringLiteral("settings"), json.value("settings"), QStringLiteral("ожидается объект"));
    for (const char* table : {"controlPoints", "canTable"})
        if (json.contains(QLatin1String(table)) && !json.value(QLatin1String(table)).isArray())
            return BadSettingValue(QLatin1String(table), json.value(QLatin1String(table)),
                                   QStringLiteral("ожидается массив"));
    const QJsonObject settings = json.value("settings").toObject();
    Given given;
    for (auto it = settings.begin(); it != settings.end(); ++it) {
        const int i = model.indexOf(it.key());
        if (i < 0 || !IsJsonSetting(model, i, terminal))
            return QStringLiteral("Неизвестный параметр «%1»").arg(it.key());
        if (const QString wrong = WrongKind(model.control(i), it.value()); !wrong.isEmpty())
            return BadSettingValue(it.key(), it.value(), wrong);
        // No edit takes a NUL from the keyboard, and the image would end the text there.
        if (HoldsText(model.control(i).kind) && it.value().toString().contains(QChar(u'\0')))
            return BadSettingValue(it.key(), it.value(), QStringLiteral("символ с кодом 0 недопустим"));
        given.emplace(i, it.value());
    }
    if (const QString error = CheckTables(json); !error.isEmpty())
        return error;

    // Every value first as a stored value, in image order as decoding sets
    // them: a radio button checked later in the list wins, and a port's
    // device sets its speed list first.
    for (const auto& [i, value] : given) {
        const Control& c = model.control(i);
        if (c.kind == ControlKind::ComboBox) {
            if (!SelectEntry(model, i, value))
                return BadSettingValue(c.name, value, AcceptedValues(model, i));
        } else {
            model.setValue(i, value.toVariant()); // its type was checked against the kind
        }
        AfterValue(model, i, given);
    }
    DeriveDriven(model, given);
    if (json.contains("controlPoints"))
        ControlPointsFromJson(model, json.value("controlPoints").toArray());
    if (json.contains("canTable"))
        CanTableFromJson(model, json.value("canTable").toArray());
    else
        ApplyCanFilterMode(model);

    Given expected = given;
    if (const QString error = TypeInWhatIsNotDumped(form, given, expected, terminal, notes); !error.isEmpty())
        return error;

    // A value that a rule of another given value changed is refused.
    for (const auto& [i, value] : expected) {
        if (SettingToJson(model, i) != value)
            return BadSettingValue(model.control(i).name, given.at(i),
                                   QStringLiteral("другой параметр документа меняет его на %1")
                                       .arg(Compact(SettingToJson(model, i))));
        const Control& c = model.control(i);
        if ((c.kind == ControlKind::ToggleLabel || c.kind == ControlKind::ToggleButton) && !c.items.isEmpty()
            && !c.items.contains(c.text))
            return BadSettingValue(c.name, value, AcceptedValues(model, i));
    }
    if (model.checked(CheckCtl<"iButtonGroupBox">) && model.checked(CheckCtl<"WireGroupBox">))
        return BadSettingValue(CheckCtl<"WireGroupBox">, true, QStringLiteral("ключи iButton и датчики 1-Wire исключают друг друга"));
    return {};
}

namespace {

// Calls `differs(name, a's value, b's value)` for each setting and table that differs.
template <typename Fn>
void ForEachDifference(const SettingsModel& a, const SettingsModel& b, TerminalModel terminal, Fn differs)
{
    for (int i = 0; i < a.size(); ++i) {
        if (!IsJsonSetting(a, i, terminal))
            continue;
        const QJsonValue va = SettingToJson(a, i);
        const QJsonValue vb = SettingToJson(b, i);
        if (va != vb)
            differs(a.control(i).name, va, vb);
    }
    const std::pair<QString, QJsonArray (*)(const SettingsModel&)> tables[] = {
        {"controlPoints", ControlPointsToJson}, {"canTable", CanTableToJson}};
    for (const auto& [name, toJson] : tables)
        if (const QJsonArray ta = toJson(a), tb = toJson(b); ta != tb)
            differs(name, QJsonValue(ta), QJsonValue(tb));
}

} // namespace

QStringList DiffSettings(const SettingsModel& a, const SettingsModel& b, TerminalModel terminal,
                         const SettingNames& nameOf)
{
    QStringList lines;
    ForEachDifference(a, b, terminal, [&](const QString& name, const QJsonValue& va, const QJsonValue& vb) {
        lines << QStringLiteral("%1: %2 -> %3").arg(nameOf ? nameOf(name) : name, Compact(va), Compact(vb));
    });
    return lines;
}

QStringList DifferingSettings(const SettingsModel& a, const SettingsModel& b, TerminalModel terminal)
{
    QStringList names;
    ForEachDifference(a, b, terminal, [&](const QString& name, const QJsonValue&, const QJsonValue&) { names << name; });
    return names;
}

QStringList DiffConfigImages(const ConfigImage& a, const ConfigImage& b, TerminalModel terminal,
                             const QString& hardware)
{
    SettingsModel first;
    SettingsModel second;
    DecodeForDiff(first, a, terminal, hardware);
    DecodeForDiff(second, b, terminal, hardware);
    return DiffSettings(first, second, terminal);
}

void DecodeForDiff(SettingsModel& fresh, const ConfigImage& image, TerminalModel terminal, const QString& hardware)
{
    ApplyModelView(fresh, terminal, hardware);
    ApplyConfigImage(fresh, image, terminal);
}

} // namespace orbel::config
