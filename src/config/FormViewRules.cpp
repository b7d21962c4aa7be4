/*
 * Keeps the settings window consistent across related controls: port devices and what they place
 * on the form, RS-485 sensor addresses and types, counting inputs, geozone rows, 1-Wire key
 * groups, the RTK views and the emergency service switch. Each behaviour is a plain function over
 * the SettingsModel and, where it must remember something, the FormState kept with it. The public
 * Rule builders wrap these functions and declare which controls they read and which aspects of
 * which controls they write. Several functions call one another directly, such as port devices
 * with key groups, or sensor address twins, so a rule's declared writes include what its callees
 * touch.
 */
#include "config/FormViewRules.h"

#include "config/Encodings.h"
#include "config/FormState.h"
#include "config/FunctionCodes.h"
#include "config/Geozones.h"
#include "config/InputsOutputs.h"
#include "config/NumberedControls.h"
#include "config/SerialPorts.h"
#include "config/SettingsModel.h"
#include "core/Prompts.h"

#include <algorithm>
#include <optional>

namespace orbel::config {
namespace {

// Declared early because ApplyPortDevice and KeyGroupChecked call these before their definitions.
void VideoPeriodLeft(SettingsModel& model, const QString& edit);
void KeyOutputChoiceChanged(SettingsModel& model);


// Any port other than Com1 maps to Com1.
Port Other(Port p) { return p == Port::Com1 ? Port::Com2 : Port::Com1; }

// A group box is shown while either port has one of its devices.
struct GroupDevices {
    QString group;
    std::vector<Device> devices;
};

// Built once on first use; DeviceGroupNames() and the rule declarations reuse the same list.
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

// Looked up by the port's device in ApplyPortDevice. For example, Garmin selects 9600, locks the
// list and places GarminGroupBox, while RfidReader changes neither the speed nor the read-only
// state and only places IDGroupBox.
const std::vector<DeviceView>& DeviceViews()
{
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
    // The code indexes the standard speed texts; a code out of range gives an empty text, and
    // indexOf then gives -1.
    model.setIndex(list, int(model.control(list).items.indexOf(StandardSpeedList().value(speed))));
}

int ModemSpeed(const SettingsModel& model)
{
    // Modem type entry 1 uses 19200; every other entry uses 9600.
    return model.index(Ctl<"TypeSattelitModemComboBox">) == 1 ? kSpeed19200 : kSpeed9600;
}

// Video kind: 1 for a camera, 2 for a recorder, 0 for anything else, including no device.
int KindOf(std::optional<Device> device)
{
    if (device == Device::VideoCamera)
        return 1;
    if (device == Device::VideoRecorder)
        return 2;
    return 0;
}

QString ListText(const SettingsModel& model, const QString& name)
{
    const Control& c = model.control(name);
    // Empty when nothing is selected (-1) or the index is outside the entries.
    return c.index >= 0 && c.index < c.items.size() ? c.items[c.index] : QString();
}

} // namespace

// Returns the kind stored by ApplyPortDevice, not one read afresh from the ports.
int VideoDeviceKind(const SettingsModel& model) { return model.formState().videoDeviceKind; }

namespace {

void UpdateDeviceGroups(SettingsModel& model)
{
    // For example, VideoGroupBox is visible when either port has a camera or a recorder, and
    // hidden when neither does.
    const std::optional<Device> com1 = PortDeviceCode(model, Port::Com1);
    const std::optional<Device> com2 = PortDeviceCode(model, Port::Com2);
    const auto placed = [](const std::vector<Device>& devices, std::optional<Device> d) {
        return d && std::find(devices.begin(), devices.end(), *d) != devices.end();
    };
    for (const GroupDevices& g : DeviceGroups())
        model.setVisible(g.group, placed(g.devices, com1) || placed(g.devices, com2));
}

} // namespace

void ApplyPortDevice(SettingsModel& model, Port port)
{
    FormState& state = model.formState();
    const std::optional<Device> device = PortDeviceCode(model, port);
    const std::optional<Device> other = PortDeviceCode(model, Other(port));
    const QString speedList = SpeedListName(port);

    // This port's video device decides the kind, otherwise the other port's. For example, Com1 set
    // to none while Com2 has a recorder gives 2.
    state.videoDeviceKind = KindOf(device) != 0 ? KindOf(device) : KindOf(other);
    // A recorder checks the shooting period against the minimum of the kind just stored.
    if (device == Device::VideoRecorder)
        VideoPeriodLeft(model, Ctl<"VideoShootingPeriodEdit">);
    UpdateDeviceGroups(model);

    // The same device on both ports, or two video devices of any kind, clears the other port. For
    // example, choosing a camera on Com1 while Com2 has a recorder clears Com2.
    if (device && (other == device || (KindOf(device) != 0 && KindOf(other) != 0)))
        SelectPortDevice(model, Other(port), NoDevice());

    // SD devices get the SD speed list at its first entry, and the list can be edited.
    if (IsSdDevice(device)) {
        model.setItems(speedList, SdSpeedList());
        model.setIndex(speedList, 0);
        model.setReadOnly(speedList, false);
    } else if (port == Port::Com1 && model.control(speedList).items == SdSpeedList()) {
        model.setItems(speedList, StandardSpeedList());
        model.setIndex(speedList, 0);
    }

    // A port with no recognised device code matches no row, so nothing below changes; Device::None
    // has its own row, which locks the list.
    for (const DeviceView& v : DeviceViews()) {
        if (device != v.device)
            continue;
        // The modem's row carries no speed, so its speed comes from the modem type list instead.
        const int speed = device == Device::SatelliteModem ? ModemSpeed(model) : v.speed;
        if (speed >= 0)
            SelectSpeed(model, speedList, speed);
        if (v.readOnly)
            model.setReadOnly(speedList, *v.readOnly);
        if (!v.group.isEmpty()) {
            model.placeGroup(v.group, port);
            // The camera list is shown only for a recorder, even though a camera places the same
            // group.
            if (v.group == Ctl<"VideoGroupBox">)
                model.setVisible(Ctl<"SelectCameraComboBox">, device == Device::VideoRecorder);
        }
    }
    // The other port is read again because the step above may have cleared it; the page is hidden
    // only when neither port has a modem.
    if (device == Device::SatelliteModem)
        model.setVisible(kSatellitePage, true);
    else if (PortDeviceCode(model, Other(port)) != Device::SatelliteModem)
        model.setVisible(kSatellitePage, false);
    // AXIS scales on Com1 tick the key group, which in turn unticks the wire group.
    if (port == Port::Com1 && device == Device::AxisScales)
        KeyGroupChecked(model, Ctl<"iButtonGroupBox">, true);
}

namespace {

void SatelliteModemTypeChanged(SettingsModel& model)
{
    // The port that last placed the modem group, or Com1 if the group has not been placed yet.
    const Port port = model.formState().groupPort.value(Ctl<"SattModemGroupBox">, Port::Com1);
    SelectSpeed(model, SpeedListName(port), ModemSpeed(model));
}


// Raises a period below the minimum for the video kind. A camera needs 10 for shooting and 90 for
// the other edit; a recorder needs 30, or 120 with camera entry 4, and 300. "0" and non-numbers
// are kept, and empty text becomes 600. For example, "50" on a recorder with camera entry 4
// becomes "120".
void VideoPeriodLeft(SettingsModel& model, const QString& edit)
{
    const QString text = model.text(edit);
    const int kind = VideoDeviceKind(model);
    if (text == QLatin1String("0") || kind == 0)
        return;
    const bool shooting = edit == Ctl<"VideoShootingPeriodEdit">;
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

} // namespace

// Keeps sensor n's hex and decimal edits in step, where n is the last digit of the edit's name.
// Each write to the twin recurses once and stops when the texts already agree. For example,
// decimal "200" sets hex "C8", which maps back to "200". Only the low byte crosses over, so "300"
// sets hex "2C", which rewrites the decimal edit to "44".
void SensorAddressChanged(SettingsModel& model, const QString& edit, Prompts* prompts)
{
    const QString text = model.text(edit);
    if (text.isEmpty())
        return;
    const bool hex = kAdressSensorHexEdit.all().contains(edit);
    const int n = edit.back().digitValue();
    const QString twin = hex ? kAdressSensorDecEdit(n) : kAdressSensorHexEdit(n);
    // Zero is copied without the duplicate check, so several sensors may have address 0.
    if (text == QLatin1String("0")) {
        if (model.text(twin) != text) {
            model.setText(twin, text);
            SensorAddressChanged(model, twin, prompts);
        }
        return;
    }
    // The duplicate check runs only when prompts are given. A match with another sensor in the
    // same base warns, resets this edit to "0" and passes that on to the twin.
    if (prompts) {
        const ControlFamily& edits = hex ? kAdressSensorHexEdit : kAdressSensorDecEdit;
        for (int k = edits.first(); k <= edits.last(); ++k) {
            if (k != n && model.text(edits(k)) == text) {
                prompts->warning(kWarningTitle, QStringLiteral("Датчик %1 имеет такой же адрес!").arg(k));
                model.setText(edit, QStringLiteral("0"));
                SensorAddressChanged(model, edit, prompts);
                return;
            }
        }
    }
    bool ok = false;
    const uint value = text.toUInt(&ok, hex ? 16 : 10);
    // Text that does not parse in its base leaves the twin unchanged.
    if (!ok)
        return;
    const QString twinText = hex ? QString::number(value) : QString::number(value & 0xFF, 16).toUpper();
    if (model.text(twin) != twinText) {
        model.setText(twin, twinText);
        SensorAddressChanged(model, twin, prompts);
    }
}

namespace {

// A crash sensor in the changed list forces speed entry 3 and locks the list. The list is unlocked
// only when none of sensors 1 to 5 is a crash sensor.
void UpdateRs485SpeedLock(SettingsModel& model, const QString& typeList)
{
    constexpr int kCrashSensor = 2;
    if (model.index(typeList) == kCrashSensor) {
        model.setIndex(Ctl<"BaudRateRS485ComboBox">, 3);
        model.setReadOnly(Ctl<"BaudRateRS485ComboBox">, true);
        return;
    }
    for (int n = 1; n <= 5; ++n)
        if (model.index(kUseSensorRS485ComboBox(n)) == kCrashSensor)
            return;
    model.setReadOnly(Ctl<"BaudRateRS485ComboBox">, false);
}

} // namespace

// An RS-485 sensor n from 1 to 4, connected as type 0, enables optional data box n+1; a box that
// gets disabled is also cleared.
void UpdateFuelLevelOptionalData(SettingsModel& model)
{
    for (int n = 1; n <= 4; ++n) {
        const bool fuel = model.checked(kConnectedSensorCheckBox(n)) && model.index(kUseSensorRS485ComboBox(n)) == 0;
        const QString box = kOptionalDataCheckBox(n + 1);
        model.setEnabled(box, fuel);
        if (!fuel)
            model.setChecked(box, false);
    }
}

namespace {

// Ticked by any ticked analog input whose use is not entry 2, or by any ticked digital output from
// 1 to 4.
void UpdateAnalogOutputBox(SettingsModel& model)
{
    bool on = false;
    for (int n = kAnalogInCheckBox.first(); n <= kAnalogInCheckBox.last(); ++n) {
        if (model.checked(kAnalogInCheckBox(n)) && model.index(kUseAnalogInputComboBox(n)) != 2)
            on = true;
    }
    for (int k = 1; k <= 4; ++k)
        on = on || model.checked(kUseDigOutCheckBox(k));
    model.setChecked(Ctl<"AnalogDigicCheckBox">, on);
}


// Ticked by a fuel level sensor on either port, by an analog input used as entry 2, or by an
// RS-485 sensor from 1 to 5 connected as type 0.
void UpdateFuelSensorBox(SettingsModel& model)
{
    bool on = PortDeviceCode(model, Port::Com1) == Device::FuelLevelSensor
        || PortDeviceCode(model, Port::Com2) == Device::FuelLevelSensor;
    for (int n = kAnalogInCheckBox.first(); n <= kAnalogInCheckBox.last(); ++n) {
        if (model.checked(kAnalogInCheckBox(n)) && model.index(kUseAnalogInputComboBox(n)) == 2)
            on = true;
    }
    for (int n = 1; n <= 5; ++n)
        if (model.checked(kConnectedSensorCheckBox(n)) && model.index(kUseSensorRS485ComboBox(n)) == 0)
            on = true;
    model.setChecked(Ctl<"LiquidLevelSensorCheckBox">, on);
}


// Ticked while any connected RS-485 sensor from 1 to 5 is of type 3.
void UpdatePassengerCounterBox(SettingsModel& model)
{
    constexpr int kPassengerCounter = 3;
    bool on = false;
    for (int n = 1; n <= 5; ++n)
        if (model.checked(kConnectedSensorCheckBox(n)) && model.index(kUseSensorRS485ComboBox(n)) == kPassengerCounter)
            on = true;
    model.setChecked(Ctl<"PassengersCountersCheckBox">, on);
}

} // namespace

void UpdateCountingValuesBox(SettingsModel& model)
{
    bool on = false;
    // Only inputs 4 to 7 can count.
    for (int n = 4; n <= 7; ++n)
        on = on || (model.checked(kDigitalInCheckBox(n)) && IsCountingInput(model, n));
    model.setChecked(Ctl<"ValueCounterInCheckBox">, on);
}

// Boxes 11 and 12 follow whether any of inputs 4 to 7 uses counting entry 1 or entry 2; box 13
// needs both. A box that gets disabled is also cleared.
void UpdateCountingOptionalData(SettingsModel& model)
{
    bool c1 = false;
    bool c2 = false;
    for (int n = 4; n <= 7; ++n) {
        const QString text = ListText(model, kUseDigInComboBox(n));
        c1 = c1 || text == CountingEntryText(1);
        c2 = c2 || text == CountingEntryText(2);
    }
    const bool conditions[] = {c1, c2, c1 && c2};
    for (int i = 0; i < 3; ++i) {
        const QString box = kOptionalDataCheckBox(11 + i);
        model.setEnabled(box, conditions[i]);
        if (!conditions[i])
            model.setChecked(box, false);
    }
}

namespace {

void CountingTimeChanged(SettingsModel& model, int input)
{
    const QString edit = kTimeActiveSignalDigInEdit(input);
    // Dots become commas before parsing with 6 decimals. Unparsable text becomes "0", and a
    // counting input above 1000000 becomes "1".
    const auto value = ParseScaled(QString(model.text(edit)).replace(u'.', u','), 6);
    if (!value)
        model.setText(edit, QStringLiteral("0"));
    else if (IsCountingInput(model, input) && *value > 1000000)
        model.setText(edit, QStringLiteral("1"));
}


// The AXIS weight entry ticks the key group, then selects AXIS scales on Com1 and applies that
// device there.
void InputFunctionChanged(SettingsModel& model, int input)
{
    const QString list = kUseDigInComboBox(input);
    const QString entry = ListText(model, list);
    if (entry == QStringLiteral("фиксация веса AXIS")) {
        KeyGroupChecked(model, Ctl<"iButtonGroupBox">, true);
        SelectPortDevice(model, Port::Com1, QStringLiteral("Электронные весы AXIS"));
        ApplyPortDevice(model, Port::Com1);
    }
    if (input >= 4 && input <= 7) {
        if (entry == CountingEntryText(1) || entry == CountingEntryText(2)) {
            CountingTimeChanged(model, input);
            // Inputs pair as 4 with 5 and 6 with 7, so input 5's partner is 4. A partner holding
            // the same counting entry is switched to the other one, so a pair never holds the same
            // entry.
            const int partner = input % 2 == 0 ? input + 1 : input - 1;
            const QString partnerList = kUseDigInComboBox(partner);
            if (ListText(model, partnerList) == entry) {
                const QString swapped = entry == CountingEntryText(1) ? CountingEntryText(2) : CountingEntryText(1);
                model.setIndex(partnerList, int(model.control(partnerList).items.indexOf(swapped)));
            }
        }
        UpdateCountingOptionalData(model);
        UpdateCountingValuesBox(model);
    }
}

} // namespace

// The zone's box enables its panel. Its RTK box also needs the combined RTK mode and is cleared
// when the zone is off. Event box 14 stays enabled while any of zones 1 to 5 is on, and is cleared
// otherwise.
void UpdateGeozoneRow(SettingsModel& model, int zone)
{
    const bool on = model.checked(kNumberGeoZoneCheckBox(zone));
    model.setEnabled(kGeoZonePanel(zone), on);
    // The last zone has no RTK box.
    if (kSendDataGeoZoneCheckBox.has(zone)) {
        const QString rtkBox = kSendDataGeoZoneCheckBox(zone);
        model.setEnabled(rtkBox, on && model.checked(Ctl<"СombinedЬodeRTKCheckBox">));
        if (!on)
            model.setChecked(rtkBox, false);
    }
    bool any = false;
    for (int n = 1; n <= 5; ++n)
        any = any || model.checked(kNumberGeoZoneCheckBox(n));
    model.setEnabled(Ctl<"EventSattelitCheckBox14">, any);
    if (!any)
        model.setChecked(Ctl<"EventSattelitCheckBox14">, false);
    ApplyGeozoneShape(model, zone);
}

// A circle shows the radius edit and hides the second latitude; a rectangle does the reverse. Its
// second longitude is enabled only while the zone is on.
void ApplyGeozoneShape(SettingsModel& model, int zone)
{
    const bool circle = IsCircle(model, zone);
    const bool on = model.checked(kNumberGeoZoneCheckBox(zone));
    model.setCaption(kSecondPointLabel(zone), circle ? QStringLiteral("радиус") : QStringLiteral("широта 2т."));
    model.setVisible(kMaskSH(zone), !circle);
    model.setVisible(kRadEdit(zone), circle);
    model.setEnabled(kMaskDL(zone), !circle && on);
    model.setEnabled(kSecondLongitudeLabel(zone), !circle && on);
}

// A circle has five tab stops, ending at the radius; a rectangle has six, with both second-corner
// edits.
QStringList GeozoneTabOrder(const SettingsModel& model, int zone)
{
    if (IsCircle(model, zone))
        return {kNameGeoEdit(zone), kMaskSHText(zone), kMaskDLText(zone), kRadEdit(zone), kDopuskGeoEdit(zone)};
    return {kNameGeoEdit(zone), kMaskSHText(zone), kMaskDLText(zone),
            kMaskSH(zone),      kMaskDL(zone),     kDopuskGeoEdit(zone)};
}

namespace {

// The digital panel is hidden only for the analog type, and a counting universal input locks its
// assignment list.
void ApplyUniversalInputType(SettingsModel& model, int input)
{
    model.setVisible(kDigPanel(input), UniversalTypeOf(model, input) != UniversalType::Analog);
    model.setEnabled(kInAssignComboBox(input), !IsCountingUniversalInput(model, input));
}

} // namespace

// Stops early when the state already matches, which also ends the mutual recursion. For example,
// ticking the keys hands them the chosen output and enables buttons 1 to 4 while connected. It
// then unticks the wire group, which disables WirePanel and calls back with keys already ticked.
void KeyGroupChecked(SettingsModel& model, const QString& group, bool checked)
{
    if (model.checked(group) == checked)
        return;
    model.setChecked(group, checked);
    const bool keys = group == Ctl<"iButtonGroupBox">;
    if (keys) {
        if (checked)
            KeyOutputChoiceChanged(model);
        else
            HandOutputToKeys(model, 0);
        for (int b = 1; b <= 4; ++b)
            model.setEnabled(kIDSensorButton(b), checked && model.formState().connected);
    } else {
        model.setEnabled(Ctl<"WirePanel">, checked);
    }
    // The two groups exclude each other.
    KeyGroupChecked(model, keys ? Ctl<"WireGroupBox"> : Ctl<"iButtonGroupBox">, !checked);
}

// Buttons 1 to 4 follow the key group and buttons 5 to 7 follow wire sensor groups 1 to 3; all of
// them need a connection.
void UpdateIdButtons(SettingsModel& model)
{
    const bool connected = model.formState().connected;
    const bool keys = model.checked(Ctl<"iButtonGroupBox">);
    for (int b = 1; b <= 4; ++b)
        model.setEnabled(kIDSensorButton(b), keys && connected);
    for (int s = 1; s <= 3; ++s)
        model.setEnabled(kIDSensorButton(s + 4), model.checked(kUseWireSensorGroupBox(s)) && connected);
}

// Targets 1 to 4 are key code edits and higher targets are wire sensor edits, so target 5 is
// sensor 1.
QString KeyIdentifierEdit(int target) { return target <= 4 ? kIButtonIDCodeEdit(target) : kIDSensorEdit(target - 4); }

namespace {

void KeyOutputChoiceChanged(SettingsModel& model)
{
    HandOutputToKeys(model, model.index(Ctl<"SelectDIgOutControlComboBox">));
}

} // namespace

// Each wire sensor group enables its panel, and event box 17 needs at least one group; it is
// cleared otherwise.
void UpdateTemperatureEvent(SettingsModel& model)
{
    bool any = false;
    for (int s = 1; s <= 3; ++s) {
        const bool on = model.checked(kUseWireSensorGroupBox(s));
        model.setEnabled(kSensorPanel(s), on);
        any = any || on;
    }
    model.setEnabled(Ctl<"EventSattelitCheckBox17">, any);
    if (!any)
        model.setChecked(Ctl<"EventSattelitCheckBox17">, false);
    // Also after a decode: a group the image ticks enables its "ID" buttons.
    UpdateIdButtons(model);
}

// Unticking saves a non-zero count and shows "0", and ticking brings the saved count back. For
// example, "3" becomes "0" when unticked and "3" again when ticked.
void SensorCountBoxClicked(SettingsModel& model)
{
    FormState& state = model.formState();
    const bool on = model.checked(Ctl<"DGVCheckBox">);
    model.setEnabled(Ctl<"DGVEdit">, on);
    if (on) {
        model.setText(Ctl<"DGVEdit">, state.lastSensorCount);
    } else {
        if (model.text(Ctl<"DGVEdit">) != QLatin1String("0"))
            state.lastSensorCount = model.text(Ctl<"DGVEdit">);
        model.setText(Ctl<"DGVEdit">, QStringLiteral("0"));
    }
}

namespace {

// The mode decides the caster protocol and which base settings show, the
// coordinate system which base edits show. Hidden and disabled fields keep their values.
void ApplyRtkMode(SettingsModel& model)
{
    // Rover mode disables the protocol list, and the base group shows only when neither rover nor
    // averaging is chosen.
    const bool rover = model.checked(Ctl<"RoverRadioButton">);
    const bool averaging = model.checked(Ctl<"BaseAvrRadioButton">);
    model.setEnabled(Ctl<"ProtocolNtripComboBox">, !rover);
    model.setVisible(Ctl<"BaseGroupBox">, !rover && !averaging);
    model.setVisible(Ctl<"TimeAvaregingLabel">, averaging);
    model.setVisible(Ctl<"TimeAvaregingEditText">, averaging);
}


QStringList EcefFields() { return {Ctl<"XcoordECEFEditText">, Ctl<"YcoordECEFEditText">, Ctl<"ZcoordECEFEditText">}; }
QStringList BlhFields() { return {Ctl<"BcoordBlhEditText">, Ctl<"LcoordBlhEditText">, Ctl<"HcoordBlhEditText">}; }


void ApplyRtkFrame(SettingsModel& model)
{
    const bool ecef = model.checked(Ctl<"EcefRadioButton">);
    for (const QString& field : EcefFields())
        model.setVisible(field, ecef);
    for (const QString& field : BlhFields())
        model.setVisible(field, !ecef);
}


// The settings the emergency service uses, and those it takes over.
QStringList EmergencyOn()
{
    // The ERA panel, up and down speed edits 2 to 5, and the two resend settings.
    QStringList names = kERAPanel.all() + kValueSpeedUpEdit.range(2, 5) + kValueSpeedDownEdit.range(2, 5);
    return names << Ctl<"TimeWaitFromServerEdit"> << Ctl<"NumberAttemptsResendPacketsEdit">;
}

QStringList EmergencyOff()
{
    return {Ctl<"ReportMessageEdit">,   Ctl<"MinimalRecordSpinEdit">,          Ctl<"CodeCheckBalanceSIM1Edit">,
            Ctl<"TimeGoSleepModeEdit">, Ctl<"MinimalSpeedOffServiceModeEdit">, Ctl<"TimeOffServiceModeEdit">,
            Ctl<"TimeEnableGNSSEdit">,  Ctl<"MaxTimeEnableGNSSEdit">,          Ctl<"TimeEnableGSMEdit">,
            Ctl<"MaxTimeEnableGSMEdit">};
}

} // namespace

// The two lists are always set opposite to each other, and the state is remembered for
// ProtocolChanged.
void SetEmergencyServiceView(SettingsModel& model, bool on)
{
    model.formState().emergencyServiceOn = on;
    for (const QString& name : EmergencyOn())
        model.setEnabled(name, on);
    for (const QString& name : EmergencyOff())
        model.setEnabled(name, !on);
}

bool EmergencySwitchOn(const SettingsModel& model)
{
    const Control& button = model.control(Ctl<"ERAButton">);
    // Text missing from the button's entries gives -1, which counts as off unless the entry
    // constant is -1.
    return button.items.indexOf(button.text) == kEmergencySwitchOnEntry;
}

void ShowEmergencyService(SettingsModel& model, bool on)
{
    // The caption, the colour and the enabled settings all follow the same on/off value.
    model.setText(Ctl<"ERAButton">, on ? kForbidEmergencyCaption : kAllowEmergencyCaption);
    model.setColor(Ctl<"ERAButton">, on ? QStringLiteral("red") : QStringLiteral("blue"));
    SetEmergencyServiceView(model, on);
}

namespace {

void ShowEmergencyButton(SettingsModel& model, bool serviceOn, bool enabled)
{
    ShowEmergencyService(model, serviceOn);
    model.setEnabled(Ctl<"ERAButton">, enabled);
}

} // namespace

void EmergencyButtonClicked(SettingsModel& model)
{
    // A click flips the switch and leaves the button enabled.
    ShowEmergencyButton(model, !EmergencySwitchOn(model), true);
}

namespace {

// ORBEL-Track turns the service off and locks the button, and EGTS turns it on and unlocks it.
// Every other case, including ORBEL-Track with the service already off, changes nothing.
void ProtocolChanged(SettingsModel& model)
{
    const QString protocol = ListText(model, Ctl<"ProtokolComboBox">);
    const bool on = model.formState().emergencyServiceOn;
    if (protocol == QLatin1String("ORBEL-Track") && on) {
        ShowEmergencyButton(model, false, false);
    } else if (protocol == QLatin1String("EGTS") && !on) {
        ShowEmergencyButton(model, true, true);
    }
}


QStringList DeviceGroupNames()
{
    QStringList names;
    for (const GroupDevices& g : DeviceGroups())
        names << g.group;
    return names;
}

// What handing an output to the 1-Wire keys and switching the key groups write.
// The 1-Wire groups and the output they hand to the keys, chosen by the key output list.
Rule& KeyGroupWrites(Rule& rule)
{
    // Declares what KeyGroupChecked and HandOutputToKeys may touch, for every rule that reaches
    // them.
    return rule.writes({Ctl<"iButtonGroupBox">, Ctl<"WireGroupBox">}, Aspect::Value)
        .writes(kIDSensorButton.range(1, 4) << Ctl<"WirePanel">, Aspect::Enabled)
        .writes({OutputListName(1), OutputListName(2), OutputListName(3), OutputListName(4)},
                Aspect::Items | Aspect::Value)
        .reads({Ctl<"SelectDIgOutControlComboBox">});
}

Rule& PortDeviceWrites(Rule& rule)
{
    // Port devices reach the key groups through the AXIS scales on Com1, so the key group writes
    // are added as well.
    rule.writes({DeviceListName(Port::Com1), DeviceListName(Port::Com2), Ctl<"VideoShootingPeriodEdit">}, Aspect::Value)
        .writes({SpeedListName(Port::Com1), SpeedListName(Port::Com2)},
                Aspect::Items | Aspect::Value | Aspect::ReadOnly)
        .writes(DeviceGroupNames() << Ctl<"SelectCameraComboBox"> << kSatellitePage, Aspect::Visible)
        .reads({Ctl<"TypeSattelitModemComboBox">, Ctl<"SelectCameraComboBox">});
    return KeyGroupWrites(rule);
}

// What the message content boxes are ticked from.
QStringList AnalogInputSources() { return kAnalogInCheckBox.all() + kUseAnalogInputComboBox.all(); }
QStringList Rs485SensorSources() { return kConnectedSensorCheckBox.all() + kUseSensorRS485ComboBox.all(); }
QStringList FuelSensorSources()
{
    return AnalogInputSources() + Rs485SensorSources()
        + QStringList{DeviceListName(Port::Com1), DeviceListName(Port::Com2)};
}

} // namespace

Rule PortDeviceRule(Port port)
{
    // The fuel box is refreshed too, because either port may now have or lose a fuel level sensor.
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
    // Both speed lists are declared because the modem group may sit on either port.
    return Rule(SatelliteModemTypeChanged)
        .writes({SpeedListName(Port::Com1), SpeedListName(Port::Com2)}, Aspect::Value);
}

Rule VideoPeriodRule(const QString& edit)
{
    return Rule([edit](RuleContext& r) { VideoPeriodLeft(r.model, edit); })
        .reads({Ctl<"SelectCameraComboBox">})
        .writes({edit}, Aspect::Value);
}

Rule SensorAddressRule(const QString& edit)
{
    // Every hex and decimal edit may change, through twins and through resets to "0" on
    // duplicates.
    return Rule([edit](RuleContext& r) { SensorAddressChanged(r.model, edit, r.prompts); })
        .writes(kAdressSensorHexEdit.all() + kAdressSensorDecEdit.all(), Aspect::Value);
}

Rule Rs485TypeRule(const QString& typeList)
{
    // All sensor types are read because unlocking depends on none of them being a crash sensor.
    return Rule([typeList](RuleContext& r) { UpdateRs485SpeedLock(r.model, typeList); })
        .reads(kUseSensorRS485ComboBox.all())
        .writes({Ctl<"BaudRateRS485ComboBox">}, Aspect::Value | Aspect::ReadOnly);
}

Rule FuelLevelOptionalDataRule()
{
    return Rule(UpdateFuelLevelOptionalData)
        .reads(kConnectedSensorCheckBox.range(1, 4) + kUseSensorRS485ComboBox.range(1, 4))
        .writes(kOptionalDataCheckBox.range(2, 5), Aspect::Value | Aspect::Enabled)
        .derived();
}

Rule AnalogOutputBoxRule()
{
    return Rule(UpdateAnalogOutputBox)
        .reads(AnalogInputSources() + kUseDigOutCheckBox.all())
        .writes({Ctl<"AnalogDigicCheckBox">}, Aspect::Value);
}

Rule FuelSensorBoxRule()
{
    return Rule(UpdateFuelSensorBox)
        .reads(FuelSensorSources())
        .writes({Ctl<"LiquidLevelSensorCheckBox">}, Aspect::Value);
}

Rule PassengerCounterBoxRule()
{
    return Rule(UpdatePassengerCounterBox)
        .reads(Rs485SensorSources())
        .writes({Ctl<"PassengersCountersCheckBox">}, Aspect::Value);
}

Rule CountingValuesRule()
{
    return Rule(UpdateCountingValuesBox)
        .reads(kDigitalInCheckBox.range(4, 7) + kUseDigInComboBox.range(4, 7))
        .writes({Ctl<"ValueCounterInCheckBox">}, Aspect::Value);
}

Rule CountingOptionalDataRule()
{
    return Rule(UpdateCountingOptionalData)
        .reads(kUseDigInComboBox.range(4, 7))
        .writes(kOptionalDataCheckBox.range(11, 13), Aspect::Value | Aspect::Enabled)
        .derived();
}

Rule CountingTimeRule(int input)
{
    return Rule([input](RuleContext& r) { CountingTimeChanged(r.model, input); })
        .reads({kUseDigInComboBox(input)})
        .writes({kTimeActiveSignalDigInEdit(input)}, Aspect::Value);
}

Rule InputFunctionRule(int input)
{
    Rule rule([input](RuleContext& r) { InputFunctionChanged(r.model, input); });
    // The AXIS entry applies a Com1 device, so this rule also carries PortDeviceWrites.
    rule.writes({kTimeActiveSignalDigInEdit(input), Ctl<"ValueCounterInCheckBox">}, Aspect::Value)
        .writes(kUseDigInComboBox.range(4, 7), Aspect::Value)
        .writes(kOptionalDataCheckBox.range(11, 13), Aspect::Value | Aspect::Enabled)
        .reads(kDigitalInCheckBox.range(4, 7));
    return PortDeviceWrites(rule);
}

namespace {

// What a zone's shape shows: a radius or a second corner.
Rule& GeozoneShapeWrites(Rule& rule, int zone)
{
    return rule.reads({kTypeGeoZoneLabel(zone), kNumberGeoZoneCheckBox(zone)})
        .writes({kSecondPointLabel(zone)}, Aspect::Caption)
        .writes({kMaskSH(zone), kRadEdit(zone)}, Aspect::Visible)
        .writes({kMaskDL(zone), kSecondLongitudeLabel(zone)}, Aspect::Enabled);
}

} // namespace

Rule GeozoneRowRule(int zone)
{
    Rule rule([zone](RuleContext& r) { UpdateGeozoneRow(r.model, zone); });
    // All zone boxes and the combined RTK box are read because event box 14 and the RTK box depend
    // on them.
    GeozoneShapeWrites(rule, zone)
        .reads(kNumberGeoZoneCheckBox.all() << Ctl<"СombinedЬodeRTKCheckBox">)
        .writes({kGeoZonePanel(zone)}, Aspect::Enabled)
        .writes({Ctl<"EventSattelitCheckBox14">}, Aspect::Value | Aspect::Enabled);
    // The last zone has no RTK box, so there is none to declare.
    if (kSendDataGeoZoneCheckBox.has(zone))
        rule.writes({kSendDataGeoZoneCheckBox(zone)}, Aspect::Value | Aspect::Enabled);
    return rule.derived();
}

Rule GeozoneShapeRule(int zone)
{
    Rule rule([zone](RuleContext& r) { ApplyGeozoneShape(r.model, zone); });
    return GeozoneShapeWrites(rule, zone).derived();
}

Rule UniversalInputTypeRule(int input)
{
    return Rule([input](RuleContext& r) { ApplyUniversalInputType(r.model, input); })
        .reads({kTypeInLabel(input)})
        .writes({kDigPanel(input)}, Aspect::Visible)
        .writes({kInAssignComboBox(input)}, Aspect::Enabled)
        .derived();
}

Rule KeyGroupClickRule(const QString& group)
{
    // A click inverts the group's current state, and the other group follows through
    // KeyGroupChecked.
    Rule rule([group](RuleContext& r) { KeyGroupChecked(r.model, group, !r.model.checked(group)); });
    return KeyGroupWrites(rule);
}

Rule KeyOutputChoiceRule()
{
    Rule rule(KeyOutputChoiceChanged);
    return KeyGroupWrites(rule);
}

Rule TemperatureEventRule()
{
    // Also writes every ID button, because UpdateTemperatureEvent ends with UpdateIdButtons.
    return Rule(UpdateTemperatureEvent)
        .reads(kUseWireSensorGroupBox.all())
        .reads({Ctl<"iButtonGroupBox">})
        .writes(kSensorPanel.all() << kIDSensorButton.all(), Aspect::Enabled)
        .writes({Ctl<"EventSattelitCheckBox17">}, Aspect::Value | Aspect::Enabled)
        .derived();
}

// After a decode too, which ticks the groups without their click rules.
Rule IdButtonsRule()
{
    return Rule(UpdateIdButtons)
        .reads(QStringList{Ctl<"iButtonGroupBox">} + kUseWireSensorGroupBox.all())
        .writes(kIDSensorButton.all(), Aspect::Enabled)
        .derived();
}

Rule SensorCountRule()
{
    return Rule(SensorCountBoxClicked).writes({Ctl<"DGVEdit">}, Aspect::Value | Aspect::Enabled).derived();
}

Rule SensorCountLeaveRule()
{
    // The count entered while the box is checked comes back when it is checked again.
    return Rule([](RuleContext& r) {
               // The count is saved only while the box is ticked; when unticked,
               // SensorCountBoxClicked saves it instead.
               if (r.model.checked(Ctl<"DGVCheckBox">))
                   r.model.formState().lastSensorCount = r.model.text(Ctl<"DGVEdit">);
           })
        .reads({Ctl<"DGVCheckBox">});
}

Rule RtkModeRule()
{
    return Rule(ApplyRtkMode)
        .reads({Ctl<"RoverRadioButton">, Ctl<"BaseAvrRadioButton">})
        .writes({Ctl<"ProtocolNtripComboBox">}, Aspect::Enabled)
        .writes({Ctl<"BaseGroupBox">, Ctl<"TimeAvaregingLabel">, Ctl<"TimeAvaregingEditText">}, Aspect::Visible)
        .derived();
}

Rule RtkFrameRule()
{
    return Rule(ApplyRtkFrame)
        .reads({Ctl<"EcefRadioButton">})
        .writes(EcefFields() + BlhFields(), Aspect::Visible)
        .derived();
}

namespace {

// The switch and the settings the service takes over.
Rule EmergencyViewRule(void (*run)(SettingsModel&))
{
    // Both the click and the protocol change go through ShowEmergencyButton, so they share one
    // declaration.
    return Rule(run)
        .writes({Ctl<"ERAButton">}, Aspect::Value | Aspect::Caption | Aspect::Enabled)
        .writes(EmergencyOn() + EmergencyOff(), Aspect::Enabled);
}

} // namespace

Rule EmergencyButtonRule() { return EmergencyViewRule(EmergencyButtonClicked); }
Rule ProtocolRule() { return EmergencyViewRule(ProtocolChanged); }

} // namespace orbel::config
