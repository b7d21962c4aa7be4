#include "config/FormViewRules.h"

#include "config/Encodings.h"
#include "config/FormState.h"
#include "config/FunctionCodes.h"
#include "config/Geozones.h"
#include "config/InputsOutputs.h"
#include "config/Numbered.h"
#include "config/SerialPorts.h"
#include "config/SettingsModel.h"
#include "core/Prompts.h"

#include <algorithm>
#include <optional>

namespace orbel::config {
namespace {

Port Other(Port p) { return p == Port::Com1 ? Port::Com2 : Port::Com1; }

struct GroupDevices {
    const char* group;
    std::vector<Device> devices;
};

const std::vector<GroupDevices>& DeviceGroups()
{
    static const std::vector<GroupDevices> groups{
        {"IDGroupBox", {Device::RfidReader}},
        {"SattModemGroupBox", {Device::SatelliteModem}},
        {"CANGroupBox", {Device::Cantec}},
        {"GarminGroupBox", {Device::Garmin}},
        {"VideoGroupBox", {Device::VideoCamera, Device::VideoRecorder}},
        {"CANlogGroupBox", {Device::CanLog}},
    };
    return groups;
}

// What a device sets on its port: the speed code (-1: unchanged), whether
// the list is read-only (unset: unchanged) and the group it places.
struct DeviceView {
    Device device;
    int speed;
    std::optional<bool> readOnly;
    const char* group;
};

const std::vector<DeviceView>& DeviceViews()
{
    static const std::vector<DeviceView> views{
        {Device::None, -1, true, ""},
        {Device::TerminalLog, kSpeed115200, true, ""},
        {Device::FuelLevelSensor, kSpeed19200, true, ""},
        {Device::RfidReader, -1, std::nullopt, "IDGroupBox"},
        {Device::SatelliteModem, -1, true, "SattModemGroupBox"},
        {Device::NmeaLog, kSpeed115200, true, ""},
        {Device::Cantec, kSpeed9600, true, "CANGroupBox"},
        {Device::Garmin, kSpeed9600, true, "GarminGroupBox"},
        {Device::VideoCamera, kSpeed38400, false, "VideoGroupBox"},
        {Device::Payd, kSpeed19200, true, ""},
        {Device::CrashSensor, kSpeed19200, true, ""},
        {Device::VhfModem, kSpeed115200, false, ""},
        {Device::DriverDisplay, kSpeed19200, true, ""},
        {Device::VideoRecorder, kSpeed115200, false, "VideoGroupBox"},
        {Device::CanLog, kSpeed9600, true, "CANlogGroupBox"},
        {Device::Skpp, -1, true, ""},
        {Device::AxisScales, kSpeed4800, true, ""},
    };
    return views;
}

// Selects a standard speed by its code; a list without that entry selects nothing.
void SelectSpeed(SettingsModel& model, const QString& list, int speed)
{
    model.setIndex(list, int(model.control(list).items.indexOf(StandardSpeedList().value(speed))));
}

int ModemSpeed(const SettingsModel& model)
{
    return model.index("TypeSattelitModemComboBox") == 1 ? kSpeed19200 : kSpeed9600;
}

int KindOf(std::optional<Device> device)
{
    if (device == Device::VideoCamera)
        return 1;
    if (device == Device::VideoRecorder)
        return 2;
    return 0;
}

void SetIfPresent(SettingsModel& model, const QString& name, bool enabled, std::optional<bool> checked = {})
{
    if (!model.contains(name))
        return;
    model.setEnabled(name, enabled);
    if (checked)
        model.setChecked(name, *checked);
}

void Tick(SettingsModel& model, const QString& name, bool on)
{
    if (model.contains(name))
        model.setChecked(name, on);
}

QString ListText(const SettingsModel& model, const QString& name)
{
    const Control& c = model.control(name);
    return c.index >= 0 && c.index < c.items.size() ? c.items[c.index] : QString();
}

} // namespace

int VideoDeviceKind(const SettingsModel& model) { return model.formState().videoDeviceKind; }

void UpdateDeviceGroups(SettingsModel& model)
{
    const std::optional<Device> com1 = PortDeviceCode(model, Port::Com1);
    const std::optional<Device> com2 = PortDeviceCode(model, Port::Com2);
    const auto placed = [](const std::vector<Device>& devices, std::optional<Device> d) {
        return d && std::find(devices.begin(), devices.end(), *d) != devices.end();
    };
    for (const GroupDevices& g : DeviceGroups())
        model.setVisible(QString::fromLatin1(g.group), placed(g.devices, com1) || placed(g.devices, com2));
}

void ApplyPortDevice(SettingsModel& model, Port port)
{
    FormState& state = model.formState();
    const std::optional<Device> device = PortDeviceCode(model, port);
    const std::optional<Device> other = PortDeviceCode(model, Other(port));
    const QString speedList = SpeedListName(port);

    state.videoDeviceKind = KindOf(device) != 0 ? KindOf(device) : KindOf(other);
    if (device == Device::VideoRecorder)
        VideoPeriodLeft(model, QStringLiteral("VideoShootingPeriodEdit"));
    UpdateDeviceGroups(model);

    if (device && (other == device || (KindOf(device) != 0 && KindOf(other) != 0)))
        SelectPortDevice(model, Other(port), NoDevice());

    if (IsSdDevice(device)) {
        model.setItems(speedList, SdSpeedList());
        model.setIndex(speedList, 0);
        model.setReadOnly(speedList, false);
    } else if (port == Port::Com1 && model.control(speedList).items == SdSpeedList()) {
        model.setItems(speedList, StandardSpeedList());
        model.setIndex(speedList, 0);
    }

    for (const DeviceView& v : DeviceViews()) {
        if (device != v.device)
            continue;
        const int speed = device == Device::SatelliteModem ? ModemSpeed(model) : v.speed;
        if (speed >= 0)
            SelectSpeed(model, speedList, speed);
        if (v.readOnly)
            model.setReadOnly(speedList, *v.readOnly);
        if (*v.group) {
            const QString group = QString::fromLatin1(v.group);
            model.placeGroup(group, port);
            if (group == QLatin1String("VideoGroupBox"))
                model.setVisible("SelectCameraComboBox", device == Device::VideoRecorder);
        }
    }
    if (device == Device::SatelliteModem)
        model.setVisible(kSatellitePage, true);
    else if (PortDeviceCode(model, Other(port)) != Device::SatelliteModem)
        model.setVisible(kSatellitePage, false);
    if (port == Port::Com1 && device == Device::AxisScales)
        KeyGroupChecked(model, QStringLiteral("iButtonGroupBox"), true);
}

void SatelliteModemTypeChanged(SettingsModel& model)
{
    const Port port = model.formState().groupPort.value(QStringLiteral("SattModemGroupBox"), Port::Com1);
    SelectSpeed(model, SpeedListName(port), ModemSpeed(model));
}

void VideoPeriodLeft(SettingsModel& model, const QString& edit)
{
    const QString text = model.text(edit);
    const int kind = VideoDeviceKind(model);
    if (text == QLatin1String("0") || kind == 0)
        return;
    const bool shooting = edit == QLatin1String("VideoShootingPeriodEdit");
    int minimum = 0;
    if (kind == 1)
        minimum = shooting ? 10 : 90;
    else
        minimum = shooting ? (model.index("SelectCameraComboBox") == 4 ? 120 : 30) : 300;
    if (text.isEmpty()) {
        model.setText(edit, QStringLiteral("600"));
        return;
    }
    bool ok = false;
    if (const int v = text.toInt(&ok); ok && v < minimum)
        model.setText(edit, QString::number(minimum));
}

void SensorAddressChanged(SettingsModel& model, const QString& edit, Prompts* prompts)
{
    const QString text = model.text(edit);
    if (text.isEmpty())
        return;
    const bool hex = edit.startsWith(u"AdressSensorHexEdit");
    const int n = edit.back().digitValue();
    const QString twin = hex ? N("AdressSensorDecEdit", n) : N("AdressSensorHexEdit", n);
    if (text == QLatin1String("0")) {
        if (model.text(twin) != text) {
            model.setText(twin, text);
            SensorAddressChanged(model, twin, prompts);
        }
        return;
    }
    if (prompts) {
        const QString base = hex ? QStringLiteral("AdressSensorHexEdit") : QStringLiteral("AdressSensorDecEdit");
        for (int k = 1; k <= 5; ++k) {
            if (k != n && model.text(base + QString::number(k)) == text) {
                prompts->warning(kWarningTitle, QStringLiteral("Датчик %1 имеет такой же адрес!").arg(k));
                model.setText(edit, QStringLiteral("0"));
                SensorAddressChanged(model, edit, prompts);
                return;
            }
        }
    }
    bool ok = false;
    const uint value = text.toUInt(&ok, hex ? 16 : 10);
    if (!ok)
        return;
    const QString twinText = hex ? QString::number(value) : QString::number(value & 0xFF, 16).toUpper();
    if (model.text(twin) != twinText) {
        model.setText(twin, twinText);
        SensorAddressChanged(model, twin, prompts);
    }
}

void UpdateRs485SpeedLock(SettingsModel& model, const QString& typeList)
{
    constexpr int kCrashSensor = 2;
    if (model.index(typeList) == kCrashSensor) {
        model.setIndex("BaudRateRS485ComboBox", 3);
        model.setReadOnly("BaudRateRS485ComboBox", true);
        return;
    }
    for (int n = 1; n <= 5; ++n)
        if (model.index(N("UseSensorRS485ComboBox", n)) == kCrashSensor)
            return;
    model.setReadOnly("BaudRateRS485ComboBox", false);
}

void UpdateFuelLevelOptionalData(SettingsModel& model)
{
    for (int n = 1; n <= 4; ++n) {
        const bool fuel = model.checked(N("ConnectedSensorCheckBox", n)) && model.index(N("UseSensorRS485ComboBox", n)) == 0;
        const QString box = N("OptionalDataCheckBox", n + 1);
        model.setEnabled(box, fuel);
        if (!fuel)
            model.setChecked(box, false);
    }
}

void UpdateAnalogOutputBox(SettingsModel& model)
{
    bool on = false;
    for (int n = 1; n <= 8; ++n) {
        const QString box = N("AnalogInCheckBox", n);
        if (model.contains(box) && model.checked(box) && model.index(N("UseAnalogInputComboBox", n)) != 2)
            on = true;
    }
    for (int k = 1; k <= 4; ++k)
        on = on || model.checked(N("UseDigOutCheckBox", k));
    Tick(model, "AnalogDigicCheckBox", on);
}

void UpdateFuelSensorBox(SettingsModel& model)
{
    bool on = PortDeviceCode(model, Port::Com1) == Device::FuelLevelSensor
        || PortDeviceCode(model, Port::Com2) == Device::FuelLevelSensor;
    for (int n = 1; n <= 8; ++n) {
        const QString box = N("AnalogInCheckBox", n);
        if (model.contains(box) && model.checked(box) && model.index(N("UseAnalogInputComboBox", n)) == 2)
            on = true;
    }
    for (int n = 1; n <= 5; ++n)
        if (model.checked(N("ConnectedSensorCheckBox", n)) && model.index(N("UseSensorRS485ComboBox", n)) == 0)
            on = true;
    Tick(model, "LiquidLevelSensorCheckBox", on);
}

void UpdatePassengerCounterBox(SettingsModel& model)
{
    constexpr int kPassengerCounter = 3;
    bool on = false;
    for (int n = 1; n <= 5; ++n)
        if (model.checked(N("ConnectedSensorCheckBox", n))
            && model.index(N("UseSensorRS485ComboBox", n)) == kPassengerCounter)
            on = true;
    Tick(model, "PassengersCountersCheckBox", on);
}

void UpdateCountingValuesBox(SettingsModel& model)
{
    bool on = false;
    for (int n = 4; n <= 7; ++n)
        on = on || (model.checked(N("DigitalInCheckBox", n)) && IsCountingInput(model, n));
    Tick(model, "ValueCounterInCheckBox", on);
}

void UpdateCountingOptionalData(SettingsModel& model)
{
    bool c1 = false;
    bool c2 = false;
    for (int n = 4; n <= 7; ++n) {
        const QString text = ListText(model, N("UseDigInComboBox", n));
        c1 = c1 || text == CountingEntryText(1);
        c2 = c2 || text == CountingEntryText(2);
    }
    const bool conditions[] = {c1, c2, c1 && c2};
    for (int i = 0; i < 3; ++i) {
        const QString box = N("OptionalDataCheckBox", 11 + i);
        model.setEnabled(box, conditions[i]);
        if (!conditions[i])
            model.setChecked(box, false);
    }
}

void CountingTimeChanged(SettingsModel& model, int input)
{
    const QString edit = N("TimeActiveSignalDigInEdit", input);
    const auto value = ParseScaled(QString(model.text(edit)).replace(u'.', u','), 6);
    if (!value)
        model.setText(edit, QStringLiteral("0"));
    else if (IsCountingInput(model, input) && *value > 1000000)
        model.setText(edit, QStringLiteral("1"));
}

void InputFunctionChanged(SettingsModel& model, int input)
{
    const QString list = N("UseDigInComboBox", input);
    const QString entry = ListText(model, list);
    if (entry == QStringLiteral("фиксация веса AXIS")) {
        KeyGroupChecked(model, QStringLiteral("iButtonGroupBox"), true);
        SelectPortDevice(model, Port::Com1, QStringLiteral("Электронные весы AXIS"));
        ApplyPortDevice(model, Port::Com1);
    }
    if (input >= 4 && input <= 7) {
        if (entry == CountingEntryText(1) || entry == CountingEntryText(2)) {
            CountingTimeChanged(model, input);
            const int partner = input % 2 == 0 ? input + 1 : input - 1;
            const QString partnerList = N("UseDigInComboBox", partner);
            if (ListText(model, partnerList) == entry) {
                const QString swapped = entry == CountingEntryText(1) ? CountingEntryText(2) : CountingEntryText(1);
                model.setIndex(partnerList, int(model.control(partnerList).items.indexOf(swapped)));
            }
        }
        UpdateCountingOptionalData(model);
        UpdateCountingValuesBox(model);
    }
}

void UpdateGeozoneRow(SettingsModel& model, int zone)
{
    const bool on = model.checked(N("NumberGeoZoneCheckBox", zone));
    model.setEnabled(N("GeoZonePanel", zone), on);
    const QString rtkBox = N("SendDataGeoZoneCheckBox", zone);
    const QString combined = QStringLiteral("СombinedЬodeRTKCheckBox");
    if (on)
        SetIfPresent(model, rtkBox, model.contains(combined) && model.checked(combined));
    else
        SetIfPresent(model, rtkBox, false, false);
    bool any = false;
    for (int n = 1; n <= 5; ++n)
        any = any || model.checked(N("NumberGeoZoneCheckBox", n));
    model.setEnabled("EventSattelitCheckBox14", any);
    if (!any)
        model.setChecked("EventSattelitCheckBox14", false);
    ApplyGeozoneShape(model, zone);
}

void ApplyGeozoneShape(SettingsModel& model, int zone)
{
    const bool circle = IsCircle(model, zone);
    const bool on = model.checked(N("NumberGeoZoneCheckBox", zone));
    model.setCaption(N("SecondPointLabel", zone), circle ? QStringLiteral("радиус") : QStringLiteral("широта 2т."));
    model.setVisible(N("MaskSH", zone), !circle);
    model.setVisible(N("RadEdit", zone), circle);
    model.setEnabled(N("MaskDL", zone), !circle && on);
    model.setEnabled(N("SecondLongitudeLabel", zone), !circle && on);
}

QStringList GeozoneTabOrder(const SettingsModel& model, int zone)
{
    const QString s = QString::number(zone);
    if (IsCircle(model, zone))
        return {"NameGeoEdit" + s, "MaskSH" + s + "_t", "MaskDL" + s + "_t", "RadEdit" + s, "DopuskGeoEdit" + s};
    return {"NameGeoEdit" + s, "MaskSH" + s + "_t", "MaskDL" + s + "_t", "MaskSH" + s, "MaskDL" + s,
            "DopuskGeoEdit" + s};
}

void ApplyUniversalInputType(SettingsModel& model, int input)
{
    model.setVisible(N("DigPanel", input), UniversalTypeOf(model, input) != UniversalType::Analog);
    model.setEnabled(N("InAssignComboBox", input), !IsCountingUniversalInput(model, input));
}

void KeyGroupChecked(SettingsModel& model, const QString& group, bool checked)
{
    if (model.checked(group) == checked)
        return;
    model.setChecked(group, checked);
    const bool keys = group == QLatin1String("iButtonGroupBox");
    if (keys) {
        if (checked)
            KeyOutputChoiceChanged(model);
        else
            HandOutputToKeys(model, 0);
        for (int b = 1; b <= 4; ++b)
            model.setEnabled(N("IDSensorButton", b), checked && model.formState().connected);
    } else {
        model.setEnabled("WirePanel", checked);
    }
    // The two groups exclude each other.
    KeyGroupChecked(model, keys ? QStringLiteral("WireGroupBox") : QStringLiteral("iButtonGroupBox"), !checked);
}

QString KeyIdentifierEdit(int target)
{
    return target <= 4 ? N("iButtonIDCodeEdit", target) : N("IDSensorEdit", target - 4);
}

void KeyOutputChoiceChanged(SettingsModel& model)
{
    HandOutputToKeys(model, model.index("SelectDIgOutControlComboBox"));
}

void UpdateTemperatureEvent(SettingsModel& model)
{
    bool any = false;
    for (int s = 1; s <= 3; ++s) {
        const bool on = model.checked(N("UseWireSensorGroupBox", s));
        model.setEnabled(N("SensorPanel", s), on);
        any = any || on;
    }
    model.setEnabled("EventSattelitCheckBox17", any);
    if (!any)
        model.setChecked("EventSattelitCheckBox17", false);
}

void SensorCountBoxClicked(SettingsModel& model)
{
    FormState& state = model.formState();
    const bool on = model.checked("DGVCheckBox");
    model.setEnabled("DGVEdit", on);
    if (on) {
        model.setText("DGVEdit", state.lastSensorCount);
    } else {
        if (model.text("DGVEdit") != QLatin1String("0"))
            state.lastSensorCount = model.text("DGVEdit");
        model.setText("DGVEdit", QStringLiteral("0"));
    }
}

void ApplyRtkMode(SettingsModel& model)
{
    const bool rover = model.checked("RoverRadioButton");
    const bool averaging = model.checked("BaseAvrRadioButton");
    model.setEnabled("ProtocolNtripComboBox", !rover);
    model.setVisible("BaseGroupBox", !rover && !averaging);
    model.setVisible("TimeAvaregingLabel", averaging);
    model.setVisible("TimeAvaregingEditText", averaging);
}

void ApplyRtkFrame(SettingsModel& model)
{
    const bool ecef = model.checked("EcefRadioButton");
    for (const char* axis : {"X", "Y", "Z"})
        model.setVisible(QLatin1String(axis) + QStringLiteral("coordECEFEditText"), ecef);
    for (const char* axis : {"B", "L", "H"})
        model.setVisible(QLatin1String(axis) + QStringLiteral("coordBlhEditText"), !ecef);
}

namespace {

// The settings the emergency service uses, and those it takes over.
QStringList EmergencyOn()
{
    QStringList names = Numbered("ERAPanel", 1, 8) + Numbered("ValueSpeedUpEdit", 2, 5)
        + Numbered("ValueSpeedDownEdit", 2, 5);
    return names << "TimeWaitFromServerEdit" << "NumberAttemptsResendPacketsEdit";
}

QStringList EmergencyOff()
{
    return {"ReportMessageEdit",     "MinimalRecordSpinEdit", "CodeCheckBalanceSIM1Edit", "TimeGoSleepModeEdit",
            "MinimalSpeedOffServiceModeEdit", "TimeOffServiceModeEdit", "TimeEnableGNSSEdit", "MaxTimeEnableGNSSEdit",
            "TimeEnableGSMEdit",     "MaxTimeEnableGSMEdit"};
}

} // namespace

void SetEmergencyServiceView(SettingsModel& model, bool on)
{
    model.formState().emergencyServiceOn = on;
    for (const QString& name : EmergencyOn())
        SetIfPresent(model, name, on);
    for (const QString& name : EmergencyOff())
        SetIfPresent(model, name, !on);
}

bool EmergencySwitchOn(const SettingsModel& model)
{
    const Control& button = model.control("ERAButton");
    return button.items.indexOf(button.text) == kEmergencySwitchOnEntry;
}

void ShowEmergencyService(SettingsModel& model, bool on)
{
    if (model.contains("ERAButton")) {
        model.setText("ERAButton", on ? kForbidEmergencyCaption : kAllowEmergencyCaption);
        model.setColor("ERAButton", on ? QStringLiteral("red") : QStringLiteral("blue"));
    }
    SetEmergencyServiceView(model, on);
}

namespace {

void ShowEmergencyButton(SettingsModel& model, bool serviceOn, bool enabled)
{
    ShowEmergencyService(model, serviceOn);
    if (model.contains("ERAButton"))
        model.setEnabled("ERAButton", enabled);
}

} // namespace

void EmergencyButtonClicked(SettingsModel& model)
{
    ShowEmergencyButton(model, !EmergencySwitchOn(model), true);
}

void ProtocolChanged(SettingsModel& model)
{
    if (!model.contains("ProtokolComboBox"))
        return;
    const QString protocol = ListText(model, "ProtokolComboBox");
    const bool on = model.formState().emergencyServiceOn;
    if (protocol == QLatin1String("ORBEL-Track") && on) {
        ShowEmergencyButton(model, false, false);
    } else if (protocol == QLatin1String("EGTS") && !on) {
        ShowEmergencyButton(model, true, true);
    }
}

QStringList Numbered(const char* name, int first, int last)
{
    QStringList names;
    for (int n = first; n <= last; ++n)
        names << N(name, n);
    return names;
}

namespace {

QStringList DeviceGroupNames()
{
    QStringList names;
    for (const GroupDevices& g : DeviceGroups())
        names << QString::fromLatin1(g.group);
    return names;
}

// What handing an output to the 1-Wire keys and switching the key groups write.
Rule& KeyGroupWrites(Rule& rule)
{
    return rule.writes({"iButtonGroupBox", "WireGroupBox"}, Aspect::Value)
        .writes(Numbered("IDSensorButton", 1, 4) << "WirePanel", Aspect::Enabled)
        .writes({OutputListName(1), OutputListName(2), OutputListName(3), OutputListName(4)},
                Aspect::Items | Aspect::Value);
}

Rule& PortDeviceWrites(Rule& rule)
{
    rule.writes({DeviceListName(Port::Com1), DeviceListName(Port::Com2), "VideoShootingPeriodEdit"}, Aspect::Value)
        .writes({SpeedListName(Port::Com1), SpeedListName(Port::Com2)}, Aspect::Items | Aspect::Value | Aspect::ReadOnly)
        .writes(DeviceGroupNames() << "SelectCameraComboBox" << kSatellitePage, Aspect::Visible)
        .reads({"TypeSattelitModemComboBox", "SelectCameraComboBox"});
    return KeyGroupWrites(rule);
}

QStringList MessageContentSources()
{
    return Numbered("AnalogInCheckBox", 1, 5) + Numbered("UseAnalogInputComboBox", 1, 5)
        + Numbered("UseDigOutCheckBox", 1, 4) + Numbered("ConnectedSensorCheckBox", 1, 5)
        + Numbered("UseSensorRS485ComboBox", 1, 5) + QStringList{DeviceListName(Port::Com1), DeviceListName(Port::Com2)};
}

} // namespace

Rule PortDeviceRule(Port port)
{
    Rule rule([port](RuleContext& r) {
        ApplyPortDevice(r.model, port);
        UpdateFuelSensorBox(r.model);
    });
    return PortDeviceWrites(rule).writes({"LiquidLevelSensorCheckBox"}, Aspect::Value).reads(MessageContentSources());
}

Rule SatelliteModemTypeRule()
{
    return Rule(SatelliteModemTypeChanged)
        .writes({SpeedListName(Port::Com1), SpeedListName(Port::Com2)}, Aspect::Value);
}

Rule VideoPeriodRule(const QString& edit)
{
    return Rule([edit](RuleContext& r) { VideoPeriodLeft(r.model, edit); })
        .reads({"SelectCameraComboBox"})
        .writes({edit}, Aspect::Value);
}

Rule SensorAddressRule(const QString& edit)
{
    return Rule([edit](RuleContext& r) { SensorAddressChanged(r.model, edit, r.prompts); })
        .writes(Numbered("AdressSensorHexEdit", 1, 5) + Numbered("AdressSensorDecEdit", 1, 5), Aspect::Value);
}

Rule Rs485TypeRule(const QString& typeList)
{
    return Rule([typeList](RuleContext& r) { UpdateRs485SpeedLock(r.model, typeList); })
        .reads(Numbered("UseSensorRS485ComboBox", 1, 5))
        .writes({"BaudRateRS485ComboBox"}, Aspect::Value | Aspect::ReadOnly);
}

Rule FuelLevelOptionalDataRule()
{
    return Rule(UpdateFuelLevelOptionalData)
        .reads(Numbered("ConnectedSensorCheckBox", 1, 4) + Numbered("UseSensorRS485ComboBox", 1, 4))
        .writes(Numbered("OptionalDataCheckBox", 2, 5), Aspect::Value | Aspect::Enabled)
        .derived();
}

Rule AnalogOutputBoxRule()
{
    return Rule(UpdateAnalogOutputBox).reads(MessageContentSources()).writes({"AnalogDigicCheckBox"}, Aspect::Value);
}

Rule FuelSensorBoxRule()
{
    return Rule(UpdateFuelSensorBox).reads(MessageContentSources()).writes({"LiquidLevelSensorCheckBox"}, Aspect::Value);
}

Rule PassengerCounterBoxRule()
{
    return Rule(UpdatePassengerCounterBox)
        .reads(MessageContentSources())
        .writes({"PassengersCountersCheckBox"}, Aspect::Value);
}

Rule CountingValuesRule()
{
    return Rule(UpdateCountingValuesBox)
        .reads(Numbered("DigitalInCheckBox", 4, 7) + Numbered("UseDigInComboBox", 4, 7))
        .writes({"ValueCounterInCheckBox"}, Aspect::Value);
}

Rule CountingOptionalDataRule()
{
    return Rule(UpdateCountingOptionalData)
        .reads(Numbered("UseDigInComboBox", 4, 7))
        .writes(Numbered("OptionalDataCheckBox", 11, 13), Aspect::Value | Aspect::Enabled)
        .derived();
}

Rule CountingTimeRule(int input)
{
    return Rule([input](RuleContext& r) { CountingTimeChanged(r.model, input); })
        .reads({N("UseDigInComboBox", input)})
        .writes({N("TimeActiveSignalDigInEdit", input)}, Aspect::Value);
}

Rule InputFunctionRule(int input)
{
    Rule rule([input](RuleContext& r) { InputFunctionChanged(r.model, input); });
    rule.writes({N("TimeActiveSignalDigInEdit", input), "ValueCounterInCheckBox"}, Aspect::Value)
        .writes(Numbered("UseDigInComboBox", 4, 7), Aspect::Value)
        .writes(Numbered("OptionalDataCheckBox", 11, 13), Aspect::Value | Aspect::Enabled)
        .reads(Numbered("DigitalInCheckBox", 4, 7));
    return PortDeviceWrites(rule);
}

Rule GeozoneRowRule(int zone)
{
    Rule rule([zone](RuleContext& r) { UpdateGeozoneRow(r.model, zone); });
    rule.reads(Numbered("NumberGeoZoneCheckBox", 1, 5) << "СombinedЬodeRTKCheckBox")
        .writes({N("GeoZonePanel", zone)}, Aspect::Enabled)
        .writes({"EventSattelitCheckBox14"}, Aspect::Value | Aspect::Enabled)
        .writes({N("MaskDL", zone), N("SecondLongitudeLabel", zone)}, Aspect::Enabled)
        .writes({N("SecondPointLabel", zone)}, Aspect::Caption)
        .writes({N("MaskSH", zone), N("RadEdit", zone)}, Aspect::Visible);
    if (zone <= 4)
        rule.writes({N("SendDataGeoZoneCheckBox", zone)}, Aspect::Value | Aspect::Enabled);
    return rule.derived();
}

Rule GeozoneShapeRule(int zone)
{
    return Rule([zone](RuleContext& r) { ApplyGeozoneShape(r.model, zone); })
        .reads({N("TypeGeoZoneLabel", zone), N("NumberGeoZoneCheckBox", zone)})
        .writes({N("SecondPointLabel", zone)}, Aspect::Caption)
        .writes({N("MaskSH", zone), N("RadEdit", zone)}, Aspect::Visible)
        .writes({N("MaskDL", zone), N("SecondLongitudeLabel", zone)}, Aspect::Enabled)
        .derived();
}

Rule UniversalInputTypeRule(int input)
{
    return Rule([input](RuleContext& r) { ApplyUniversalInputType(r.model, input); })
        .reads({N("TypeInLabel", input)})
        .writes({N("DigPanel", input)}, Aspect::Visible)
        .writes({N("InAssignComboBox", input)}, Aspect::Enabled)
        .derived();
}

Rule KeyGroupClickRule(const QString& group)
{
    Rule rule([group](RuleContext& r) { KeyGroupChecked(r.model, group, !r.model.checked(group)); });
    return KeyGroupWrites(rule).reads({"SelectDIgOutControlComboBox"});
}

Rule KeyOutputChoiceRule()
{
    Rule rule(KeyOutputChoiceChanged);
    return KeyGroupWrites(rule);
}

Rule TemperatureEventRule()
{
    return Rule(UpdateTemperatureEvent)
        .reads(Numbered("UseWireSensorGroupBox", 1, 3))
        .writes(Numbered("SensorPanel", 1, 3), Aspect::Enabled)
        .writes({"EventSattelitCheckBox17"}, Aspect::Value | Aspect::Enabled)
        .derived();
}

Rule SensorCountRule()
{
    return Rule(SensorCountBoxClicked).writes({"DGVEdit"}, Aspect::Value | Aspect::Enabled).derived();
}

Rule SensorCountLeaveRule()
{
    // The count entered while the box is checked comes back when it is checked again.
    return Rule([](RuleContext& r) {
               if (r.model.checked("DGVCheckBox"))
                   r.model.formState().lastSensorCount = r.model.text("DGVEdit");
           })
        .reads({"DGVCheckBox"});
}

Rule RtkModeRule()
{
    return Rule(ApplyRtkMode)
        .reads({"RoverRadioButton", "BaseAvrRadioButton"})
        .writes({"ProtocolNtripComboBox"}, Aspect::Enabled)
        .writes({"BaseGroupBox", "TimeAvaregingLabel", "TimeAvaregingEditText"}, Aspect::Visible)
        .derived();
}

Rule RtkFrameRule()
{
    return Rule(ApplyRtkFrame)
        .reads({"EcefRadioButton"})
        .writes({"XcoordECEFEditText", "YcoordECEFEditText", "ZcoordECEFEditText", "BcoordBlhEditText",
                 "LcoordBlhEditText", "HcoordBlhEditText"},
                Aspect::Visible)
        .derived();
}

Rule EmergencyButtonRule()
{
    return Rule(EmergencyButtonClicked)
        .writes({"ERAButton"}, Aspect::Value | Aspect::Caption | Aspect::Enabled)
        .writes(EmergencyOn() + EmergencyOff(), Aspect::Enabled);
}

Rule ProtocolRule()
{
    return Rule(ProtocolChanged)
        .writes({"ERAButton"}, Aspect::Value | Aspect::Caption | Aspect::Enabled)
        .writes(EmergencyOn() + EmergencyOff(), Aspect::Enabled);
}

} // namespace orbel::config
