#include "config/ui/PageDeclarations.h"

#include "config/CanTab.h"
#include "config/CanTable.h"

#include <QHash>

namespace orbel::config::ui {
namespace {

QString N(const char* prefix, int n) { return QLatin1String(prefix) + QString::number(n); }

const QHash<QString, QString>& PageControls()
{
    static const QHash<QString, QString> names{
        {"ЭРА ГЛОНАСС > Настройки вызова", "ERAPanel1"},
        {"ЭРА ГЛОНАСС > Параметры связи", "ERAPanel2"},
        {"ЭРА ГЛОНАСС > Параметры ТС", "ERAPanel3"},
        {"ЭРА ГЛОНАСС > Параметры ДА", "ERAPanel4"},
        {"ЭРА ГЛОНАСС > Профиль ускор.", "ERAPanel5"},
        {"ЭРА ГЛОНАСС > Спецрежимы", "ERAPanel6"},
        {"ЭРА ГЛОНАСС > Белый список", "ERAPanel7"},
        {"ЭРА ГЛОНАСС > Черный список", "ERAPanel8"},
        {"Периферия > Аналоговые входы", "AnalogInputsTabSheet"},
        {"Периферия > Дискретные входы", "DigitalInputsTabSheet"},
        {"Периферия > Универсальн. входы", "UniversalInputsTabSheet"},
        {"Периферия > Спутниковый модем", "TabSheet5_9"},
        {"GNSS > RTK", "RTKTabSheet"},
    };
    return names;
}

std::vector<PanelDeclaration> MakePanels()
{
    std::vector<PanelDeclaration> panels;
    for (int n = 1; n <= 5; ++n) {
        const QString s = QString::number(n);
        panels.push_back({N("GeoZonePanel", n), {},
                          {"NameGeoEdit" + s, "TypeGeoZoneLabel" + s, "MaskSH" + s + "_t", "MaskDL" + s + "_t",
                           "SecondPointLabel" + s, "MaskSH" + s, "RadEdit" + s, "SecondLongitudeLabel" + s,
                           "MaskDL" + s, "DopuskGeoEdit" + s},
                          true});
    }
    for (int n = 1; n <= 4; ++n)
        panels.push_back({N("DigPanel", n), {},
                          {N("TimeActiveUInEdit", n), N("InAssignComboBox", n), N("ActiveStateUInLabel", n),
                           N("ControlRestoreStateUINCheckBox", n)}});
    panels.push_back({"WirePanel", {}, {"UseWireSensorGroupBox1", "UseWireSensorGroupBox2", "UseWireSensorGroupBox3"},
                      true});
    for (int s = 1; s <= 3; ++s)
        panels.push_back({N("SensorPanel", s), N("UseWireSensorGroupBox", s),
                          {N("IDSensorEdit", s), N("IDSensorButton", s + 4), N("ClearIDSensor", s + 4),
                           N("DownLimitValueTemperatEdit", s), N("UPLimitValueTemperatEdit", s),
                           N("LimitValueTempChangesSensorEdit", s), N("TimeDelaySensorSpinEdit", s),
                           N("SensorComent", s)}});
    QStringList rows;
    for (int r = 0; r < kCanRows; ++r) {
        const QString s = QString::number(r);
        const QString row = "CANRow" + s;
        rows << row;
        QStringList members{CanIdBoxName(r)};
        for (int k = 7; k >= 0; --k)
            members << CanByteLabelName(r, k);
        members << "LSBLabel" + s << "MSBLabel" + s << CanValueEditName(r) << "ValueLabel" + s << "CANFMSLabel" + s;
        panels.push_back({row, "CANPanel", members, true});
    }
    panels.push_back({"CANPanel", {}, rows});
    QStringList navigation{"CanReadNavLabel"};
    for (int i = 0; i < 6; ++i)
        navigation << N("CanPeriodComboBox", i);
    for (const char* label : {"DataTimeCanLabel", "LatCanLabel", "LngCanLabel", "PrecisionLatCanLabel",
                              "PrecisionLngCanLabel", "CourseCanLabel", "SatelliteCanLabel", "TypeCanLabel",
                              "AgeCanLabel", "DistanceCanLabel"})
        navigation << QLatin1String(label);
    panels.push_back({"CANNavPanel", {}, navigation});
    return panels;
}

} // namespace

const QStringList& PageOrder()
{
    static const QStringList order{
        "Общие > Выдача данных",
        "Общие > Режимы",
        "GSM > Параметры GPRS",
        "GSM > Параметры связи",
        "GNSS > Общие",
        "GNSS > Assisted",
        "GNSS > Diff",
        "GNSS > RTK",
        "Ограничения",
        "ЭРА ГЛОНАСС > Настройки вызова",
        "ЭРА ГЛОНАСС > Параметры связи",
        "ЭРА ГЛОНАСС > Параметры ТС",
        "ЭРА ГЛОНАСС > Параметры ДА",
        "ЭРА ГЛОНАСС > Профиль ускор.",
        "ЭРА ГЛОНАСС > Спецрежимы",
        "ЭРА ГЛОНАСС > Белый список",
        "ЭРА ГЛОНАСС > Черный список",
        "Геозоны и КТ > Геозоны",
        "Геозоны и КТ > Контрольные точки",
        "CAN",
        "Периферия > Аналоговые входы",
        "Периферия > Дискретные входы",
        "Периферия > Универсальн. входы",
        "Периферия > Дискретные выходы",
        "Периферия > RS-232",
        "Периферия > RS-485",
        "Периферия > Спутниковый модем",
        "Периферия > 1-Wire > iButton",
        "Периферия > 1-Wire > Датчики температуры",
        "Периферия > MTPK",
    };
    return order;
}

QString PageControlName(const QString& path) { return PageControls().value(path); }

QString PageSwitchName(const QString& path)
{
    static const QHash<QString, QString> names{{"Периферия", "InputsPageControl"}, {"GNSS", "GnssPageControl"}};
    return names.value(path);
}

bool BesideTabs(const QString& name) { return name == u"ERAButton"; }

bool IsSecret(const QString& name, const QString& caption)
{
    return caption.trimmed() == u"Пароль"
        || (name.startsWith(QLatin1String("PIN")) && name.endsWith(QLatin1String("CodeMaskEdit")));
}

const std::vector<PanelDeclaration>& PanelDeclarations()
{
    static const std::vector<PanelDeclaration> panels = MakePanels();
    return panels;
}

} // namespace orbel::config::ui
