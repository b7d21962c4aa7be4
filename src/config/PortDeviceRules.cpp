/*
 * Applies what choosing a device on a serial port changes: the port's speed list contents,
 * selection and lock, which device group boxes are shown and on which port they sit, the satellite
 * page, the video period minimums and the iButton group. ApplyPortDevice drives this from two
 * tables: DeviceGroups decides visibility and DeviceViews gives each device's speed, lock and
 * group. It also keeps the two ports from holding the same device or two video devices at once.
 * The video device kind it computes is kept in FormState for VideoDeviceKind and VideoPeriodLeft.
 * The Rule factories wrap these functions and declare the controls and aspects each one writes and
 * reads.
 */
#include "config/PortDeviceRules.h"

#include "config/ContentBoxRules.h"
#include "config/ControlKey.h"
#include "config/FormState.h"
#include "config/OneWireRules.h"
#include "config/SerialPorts.h"
#include "config/SettingsModel.h"

#include <algorithm>
#include <optional>

namespace orbel::config {
namespace {

// There are only two ports, so COM1 maps to COM2 and COM2 maps to COM1.
Port Other(Port p) { return p == Port::Com1 ? Port::Com2 : Port::Com1; }

// A group box is visible while either port holds one of its devices.
struct GroupDevices {
    QString group;
    std::vector<Device> devices;
};

const std::vector<GroupDevices>& DeviceGroups()
{
    static const std::vector<GroupDevices> groups{
        {Ctl<"IDGroupBox">, {Device::RfidReader}},
        {Ctl<"SattModemGroupBox">, {Device::SatelliteModem}},
        {Ctl<"CANGroupBox">, {Device::Cantec}},
        {Ctl<"GarminGroupBox">, {Device::Garmin}},
        {Ctl<"VideoGroupBox">, {Device::VideoCamera, Device::VideoRecorder}},
        {Ctl<"CANlogGroupBox">, {Device::CanLog}},
    };
    return groups;
}

// What a device sets on its port: the speed code (-1: unchanged), whether
// the list is read-only (unset: unchanged) and the group it places.
struct DeviceView {
    Device device;
    int speed;
    std::optional<bool> readOnly;
    QString group; // empty: none
};

const std::vector<DeviceView>& DeviceViews()
{
    // ApplyPortDevice uses the row of the port's current device. A device with no row here, such
    // as the two SD log devices, changes nothing through this table.
    static const std::vector<DeviceView> views{
        {Device::None, -1, true, {}},
        {Device::TerminalLog, kSpeed115200, true, {}},
        {Device::FuelLevelSensor, kSpeed19200, true, {}},
        {Device::RfidReader, -1, std::nullopt, Ctl<"IDGroupBox">},
        {Device::SatelliteModem, -1, true, Ctl<"SattModemGroupBox">},
        {Device::NmeaLog, kSpeed115200, true, {}},
        {Device::Cantec, kSpeed9600, true, Ctl<"CANGroupBox">},
        {Device::Garmin, kSpeed9600, true, Ctl<"GarminGroupBox">},
        {Device::VideoCamera, kSpeed38400, false, Ctl<"VideoGroupBox">},
        {Device::Payd, kSpeed19200, true, {}},
        {Device::CrashSensor, kSpeed19200, true, {}},
        {Device::VhfModem, kSpeed115200, false, {}},
        {Device::DriverDisplay, kSpeed19200, true, {}},
        {Device::VideoRecorder, kSpeed115200, false, Ctl<"VideoGroupBox">},
        {Device::CanLog, kSpeed9600, true, Ctl<"CANlogGroupBox">},
        {Device::Skpp, -1, true, {}},
        {Device::AxisScales, kSpeed4800, true, {}},
    };
    return views;
}

// Selects a standard speed by its code; a list without that entry selects nothing.
void SelectSpeed(SettingsModel& model, const QString& list, int speed)
{
    // The code picks the entry text from StandardSpeedList, and that text is then looked up in the
    // list's current items. For example, code 7 gives "115200 бит/с", which the SD list also holds
    // at index 0. A code past the standard list gives an empty text, so indexOf yields -1.
    model.setIndex(list, int(model.control(list).items.indexOf(StandardSpeedList().value(speed))));
}

int ModemSpeed(const SettingsModel& model)
{
    // Modem type index 1 takes 19200. Every other index takes 9600, including -1 when nothing is
    // selected.
    return model.index(Ctl<"TypeSattelitModemComboBox">) == 1 ? kSpeed19200 : kSpeed9600;
}

int KindOf(std::optional<Device> device)
{
    // Camera gives 1, recorder gives 2, and any other device or no selection gives 0.
    if (device == Device::VideoCamera)
        return 1;
    if (device == Device::VideoRecorder)
        return 2;
    return 0;
}

void UpdateDeviceGroups(SettingsModel& model)
{
    // Both ports are read on every call, so a group stays visible while the other port still holds
    // its device.
    const std::optional<Device> com1 = PortDeviceCode(model, Port::Com1);
    const std::optional<Device> com2 = PortDeviceCode(model, Port::Com2);
    const auto placed = [](const std::vector<Device>& devices, std::optional<Device> d) {
        return d && std::find(devices.begin(), devices.end(), *d) != devices.end();
    };
    for (const GroupDevices& g : DeviceGroups())
        model.setVisible(g.group, placed(g.devices, com1) || placed(g.devices, com2));
}

// Raises a video period edit to the minimum for the current kind. The text "0" and kind 0 are left
// untouched, empty text becomes "600", and text that is not a number stays as typed.
void VideoPeriodLeft(SettingsModel& model, const QString& edit)
{
    const QString text = model.text(edit);
    const int kind = VideoDeviceKind(model);
    if (text == QLatin1String("0") || kind == 0)
        return;
    const bool shooting = edit == Ctl<"VideoShootingPeriodEdit">;
    // A camera needs 10 for the shooting period and 90 for the other edit. A recorder needs 30 for
    // shooting (120 when camera index 4 is selected) and 300 for the other edit. For example,
    // recorder, index 4 and shooting text "50" give "120", while "200" stays.
    int minimum = 0;
    if (kind == 1)
        minimum = shooting ? 10 : 90;
    else
        minimum = shooting ? (model.index(Ctl<"SelectCameraComboBox">) == 4 ? 120 : 30) : 300;
    if (text.isEmpty()) {
        model.setText(edit, QStringLiteral("600"));
        return;
    }
    bool ok = false;
    if (const int v = text.toInt(&ok); ok && v < minimum)
        model.setText(edit, QString::number(minimum));
}

void SatelliteModemTypeChanged(SettingsModel& model)
{
    // The speed goes to the port where the modem group was last placed, or COM1 when none is
    // recorded.
    const Port port = model.formState().groupPort.value(Ctl<"SattModemGroupBox">, Port::Com1);
    SelectSpeed(model, SpeedListName(port), ModemSpeed(model));
}

QStringList DeviceGroupNames()
{
    QStringList names;
    for (const GroupDevices& g : DeviceGroups())
        names << g.group;
    return names;
}

} // namespace

// Returns the kind ApplyPortDevice last stored rather than recomputing it from the ports.
int VideoDeviceKind(const SettingsModel& model) { return model.formState().videoDeviceKind; }

void ApplyPortDevice(SettingsModel& model, Port port)
{
    FormState& state = model.formState();
    const std::optional<Device> device = PortDeviceCode(model, port);
    const std::optional<Device> other = PortDeviceCode(model, Other(port));
    const QString speedList = SpeedListName(port);

    // This port's video device wins, and the other port's is the fallback, so clearing the camera
    // on one port keeps the recorder kind from the other.
    state.videoDeviceKind = KindOf(device) != 0 ? KindOf(device) : KindOf(other);
    // Choosing a recorder rechecks the shooting period, so a value that met the camera's minimum
    // of 10 is raised to 30 or 120.
    if (device == Device::VideoRecorder)
        VideoPeriodLeft(model, Ctl<"VideoShootingPeriodEdit">);
    UpdateDeviceGroups(model);

    // A device already on the other port, or a second video device, clears the other port. For
    // example, a camera on COM2 and then a recorder on COM1 sets COM2 to "Отключен". No selection
    // here clears nothing.
    if (device && (other == device || (KindOf(device) != 0 && KindOf(other) != 0)))
        SelectPortDevice(model, Other(port), NoDevice());

    // SD log devices get the SD speed list with its first entry selected and editable. Only COM1
    // offers SD devices, so only COM1 restores the standard list, at index 0, once another device
    // is chosen.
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
        // The satellite modem's speed comes from the modem type, not from the table's -1.
        const int speed = device == Device::SatelliteModem ? ModemSpeed(model) : v.speed;
        if (speed >= 0)
            SelectSpeed(model, speedList, speed);
        // When readOnly is unset, as for the RFID reader, the list keeps its current lock.
        if (v.readOnly)
            model.setReadOnly(speedList, *v.readOnly);
        if (!v.group.isEmpty()) {
            model.placeGroup(v.group, port);
            // The camera selector in the shared video group shows only for a recorder.
            if (v.group == Ctl<"VideoGroupBox">)
                model.setVisible(Ctl<"SelectCameraComboBox">, device == Device::VideoRecorder);
        }
    }
    // The page hides only when neither port holds the modem. The other port is read again because
    // the conflict step above may have just cleared it.
    if (device == Device::SatelliteModem)
        model.setVisible(kSatellitePage, true);
    else if (PortDeviceCode(model, Other(port)) != Device::SatelliteModem)
        model.setVisible(kSatellitePage, false);
    // Only COM1 does this; axis scales chosen on COM2 leave the iButton group as it is.
    if (port == Port::Com1 && device == Device::AxisScales)
        KeyGroupChecked(model, Ctl<"iButtonGroupBox">, true);
}

Rule& PortDeviceWrites(Rule& rule)
{
    // Declares the controls and aspects ApplyPortDevice may change and the two selectors it reads,
    // then adds the key group's declarations.
    rule.writes({DeviceListName(Port::Com1), DeviceListName(Port::Com2), Ctl<"VideoShootingPeriodEdit">}, Aspect::Value)
        .writes({SpeedListName(Port::Com1), SpeedListName(Port::Com2)},
                Aspect::Items | Aspect::Value | Aspect::ReadOnly)
        .writes(DeviceGroupNames() << Ctl<"SelectCameraComboBox"> << kSatellitePage, Aspect::Visible)
        .reads({Ctl<"TypeSattelitModemComboBox">, Ctl<"SelectCameraComboBox">});
    return KeyGroupWrites(rule);
}

Rule PortDeviceRule(Port port)
{
    // Device handling runs first, so the fuel sensor box update reads the state ApplyPortDevice
    // has left.
    Rule rule([port](RuleContext& r) {
        ApplyPortDevice(r.model, port);
        UpdateFuelSensorBox(r.model);
    });
    return PortDeviceWrites(rule)
        .writes({Ctl<"LiquidLevelSensorCheckBox">}, Aspect::Value)
        .reads(FuelSensorSources());
}

Rule SatelliteModemTypeRule()
{
    // The modem type changes only speed values, never a list's items or lock.
    return Rule(SatelliteModemTypeChanged)
        .writes({SpeedListName(Port::Com1), SpeedListName(Port::Com2)}, Aspect::Value);
}

Rule VideoPeriodRule(const QString& edit)
{
    // The edit name is captured by value, so each rule keeps its own edit.
    return Rule([edit](RuleContext& r) { VideoPeriodLeft(r.model, edit); })
        .reads({Ctl<"SelectCameraComboBox">})
        .writes({edit}, Aspect::Value);
}

} // namespace orbel::config
