#include "config/SettingsJson.h"

#include "config/SettingsModel.h"
#include "config/TablesJson.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace orbel::config {
namespace {

// The point list stands for the whole point table, which "controlPoints" carries.
const QString kPointList = QStringLiteral("CPListBox");

QString Compact(const QJsonValue& v)
{
    if (v.isArray())
        return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    return QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

// The control value a JSON value stands for, or an invalid QVariant.
QVariant FromJson(const Control& c, const QJsonValue& v)
{
    if (HoldsText(c.kind))
        return v.isString() ? QVariant(v.toString()) : QVariant();
    if (HoldsCheck(c.kind))
        return v.isBool() ? QVariant(v.toBool()) : QVariant();
    if (c.kind == ControlKind::ComboBox) {
        if (v.isNull())
            return -1;
        const int index = v.isString() ? int(c.items.indexOf(v.toString())) : -1;
        return index >= 0 ? QVariant(index) : QVariant();
    }
    const double number = v.toDouble(0.5);
    if (!v.isDouble() || number != double(int(number)))
        return {};
    return int(number);
}

} // namespace

bool IsJsonSetting(const SettingsModel& model, int i)
{
    const Descriptor& d = model.descriptor(i);
    const ControlKind kind = d.kind;
    const bool holdsValue = kind != ControlKind::Group && kind != ControlKind::Label;
    if (!holdsValue || d.name == kPointList)
        return false;
    if (d.encoding != Encoding::None || d.offset >= 0)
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

QJsonObject SettingsToJson(const SettingsModel& model, const QString& modelName)
{
    QJsonObject settings;
    for (int i = 0; i < model.size(); ++i)
        if (IsJsonSetting(model, i))
            settings.insert(model.control(i).name, SettingToJson(model, i));
    return {{"model", modelName},
            {"settings", settings},
            {"controlPoints", ControlPointsToJson(model)},
            {"canTable", CanTableToJson(model)}};
}

QString SettingsFromJson(SettingsModel& model, const QJsonObject& json)
{
    const QJsonObject settings = json.value("settings").toObject();
    std::vector<std::pair<int, QVariant>> values;
    for (auto it = settings.begin(); it != settings.end(); ++it) {
        const int i = model.indexOf(it.key());
        if (i < 0 || !IsJsonSetting(model, i))
            return QStringLiteral("Неизвестный параметр «%1»").arg(it.key());
        const QVariant value = FromJson(model.control(i), it.value());
        if (!value.isValid())
            return QStringLiteral("Неверное значение параметра «%1»: %2").arg(it.key(), Compact(it.value()));
        values.emplace_back(i, value);
    }
    // Tables are checked before anything changes, so a bad table refuses the whole object.
    SettingsModel probe;
    if (json.contains("controlPoints")) {
        if (const QString error = ControlPointsFromJson(probe, json.value("controlPoints").toArray()); !error.isEmpty())
            return error;
    }
    if (json.contains("canTable")) {
        if (const QString error = CanTableFromJson(probe, json.value("canTable").toArray()); !error.isEmpty())
            return error;
    }
    // Descriptor order, so a radio button checked later in the list wins as it would on the form.
    std::sort(values.begin(), values.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [i, value] : values)
        model.setValue(i, value);
    if (json.contains("controlPoints"))
        ControlPointsFromJson(model, json.value("controlPoints").toArray());
    if (json.contains("canTable"))
        CanTableFromJson(model, json.value("canTable").toArray());
    return {};
}

QStringList DiffSettings(const SettingsModel& a, const SettingsModel& b)
{
    QStringList lines;
    for (int i = 0; i < a.size(); ++i) {
        if (!IsJsonSetting(a, i))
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

} // namespace orbel::config
