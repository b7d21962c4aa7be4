/*
 * Works out what choosing a device on a serial port does to the form: the video device kind, which
 * device group boxes show and in which port's column, the speed list with its speed and lock, and
 * whether the satellite modem page shows. ApplyPortDevice reads the device codes of both ports,
 * looks up the chosen device's row in PortDeviceTable and writes the model and FormState.
 * VideoPeriodLeft later reads the kind that ApplyPortDevice stored, so period minimums follow the
 * last port change. The Rule builders wrap these functions and declare what each reads and writes.
 */
#include "config/sections/PortDeviceRules.h"

#include "config/model/ControlKey.h"
#include "config/model/FormState.h"
#include "config/sections/OneWireRules.h"
#include "config/sections/SerialPorts.h"
#include "config/model/SettingsModel.h"

#include <optional>

namespace orbel::config {
namespace {

// Maps each of the two ports to the other one.
Port Other(Port p) { return p == Port::Com1 ? Port::Com2 : Port::Com1; }

// Selects a standard speed by its code; a list without that entry selects nothing.
void SelectSpeed(SettingsModel& model, const QString& list, int speed)
{
    // A speed code is a position in StandardSpeedList, and its text is looked up in whatever list
    // the control now holds. For example, code 7 is "115200 бит/с": index 7 in the standard list
    // but index 0 in the SD list.
    model.setIndex(list, int(model.control(list).items.indexOf(StandardSpeedList().value(speed))));
}

// Modem type index 1 gives 19200; every other index, including no selection, gives 9600.
int ModemSpeed(const SettingsModel& model)
{
    return model.index(ListCtl<"TypeSattelitModemComboBox">) == 1 ? kSpeed19200 : kSpeed9600;
}

// An empty optional never equals an enumerator, so no device gives 0, just like a device that is
// not video.
int KindOf(std::optional<Device> device)
{
    if (device == Device::VideoCamera)
        return 1;
    if (device == Device::VideoRecorder)
        return 2;
    return 0;
}

// A group shows while a device on either port places it.
void UpdateDeviceGroups(SettingsModel& model)
{
    // A port with no device or an unknown code yields null and places no group.
    const PortDeviceRow* com1 = FindPortDevice(PortDeviceCode(model, Port::Com1));
    const PortDeviceRow* com2 = FindPortDevice(PortDeviceCode(model, Port::Com2));
    // Every group is assigned, so a group that no current device places is hidden.
    for (const QString& group : PortDeviceGroups())
        model.setVisible(group, (com1 && com1->group == group) || (com2 && com2->group == group));
}

// Applies only while a video device is on a port and the text is not "0". Empty text becomes
// "600". A number below the kind's minimum is raised to it, and text that does not parse is left
// unchanged.
void VideoPeriodLeft(SettingsModel& model, const QString& edit)
{
    const QString text = model.text(edit);
    const int kind = VideoDeviceKind(model);
    if (text == QLatin1String("0") || kind == 0)
        return;
    const bool shooting = edit == TextCtl<"VideoShootingPeriodEdit">;
    int minimum = 0;
    if (kind == 1)
        minimum = shooting ? 10 : 90;
    else
        minimum = shooting ? (model.index(ListCtl<"SelectCameraComboBox">) == 4 ? 120 : 30) : 300;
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
    // Uses the port where the modem group was last placed, or COM1 if it was never placed, so the
    // new modem type sets the speed on the modem's own port.
    const Port port = model.formState().groupPort.value(Ctl<"SattModemGroupBox">, Port::Com1);
    SelectSpeed(model, SpeedListName(port), ModemSpeed(model));
}

} // namespace

// Only reads the kind stored by the last ApplyPortDevice; it is 0 until then.
int VideoDeviceKind(const SettingsModel& model) { return model.formState().videoDeviceKind; }

void ApplyPortDevice(SettingsModel& model, Port port)
{
    FormState& state = model.formState();
    const std::optional<Device> device = PortDeviceCode(model, port);
    const std::optional<Device> other = PortDeviceCode(model, Other(port));
    const QString speedList = SpeedListName(port);

    // Prefers this port's video kind, then falls back to the other port's. For example, choosing a
    // fuel sensor on COM2 while COM1 has a camera keeps kind 1.
    state.videoDeviceKind = KindOf(device) != 0 ? KindOf(device) : KindOf(other);
    if (device == Device::VideoRecorder)
        VideoPeriodLeft(model, TextCtl<"VideoShootingPeriodEdit">);
    UpdateDeviceGroups(model);

    // Allows one device per terminal and one video device in all. The same device, or a second
    // video device, clears the other port. Choosing no device never clears anything.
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

    if (const PortDeviceRow* row = FindPortDevice(device)) {
        // Row speed -1 means the speed is left unchanged; the modem instead takes its speed from
        // the modem type.
        const int speed = device == Device::SatelliteModem ? ModemSpeed(model) : row->speed;
        if (speed >= 0)
            SelectSpeed(model, speedList, speed);
        if (row->readOnly)
            model.setReadOnly(speedList, *row->readOnly);
        if (!row->group.isEmpty()) {
            model.placeGroup(row->group, port);
            if (row->group == Ctl<"VideoGroupBox">)
                model.setVisible(ListCtl<"SelectCameraComboBox">, device == Device::VideoRecorder);
        }
    }
    if (device == Device::SatelliteModem)
        model.setVisible(kSatellitePage, true);
    else if (PortDeviceCode(model, Other(port)) != Device::SatelliteModem)
        model.setVisible(kSatellitePage, false);
    // AXIS scales on COM1 also ticks the iButton key group.
    if (port == Port::Com1 && device == Device::AxisScales)
        KeyGroupChecked(model, CheckCtl<"iButtonGroupBox">, true);
}

Rule& PortDeviceWrites(Rule& rule)
{
    rule.writes({DeviceListName(Port::Com1), DeviceListName(Port::Com2), TextCtl<"VideoShootingPeriodEdit">}, Aspect::Value)
        .writes({SpeedListName(Port::Com1), SpeedListName(Port::Com2)},
                Aspect::Items | Aspect::Value | Aspect::ReadOnly)
        .writes(PortDeviceGroups() << ListCtl<"SelectCameraComboBox"> << kSatellitePage, Aspect::Visible)
        .reads({ListCtl<"TypeSattelitModemComboBox">, ListCtl<"SelectCameraComboBox">})
        .writesState(StateField::VideoDeviceKind | StateField::GroupPort);
    return KeyGroupWrites(rule);
}

Rule PortDeviceRule(Port port)
{
    Rule rule([port](RuleContext& r) { ApplyPortDevice(r.model, port); });
    return PortDeviceWrites(rule).followsStoredValue();
}

Rule SatelliteModemTypeRule()
{
    return Rule(SatelliteModemTypeChanged)
        .writes({SpeedListName(Port::Com1), SpeedListName(Port::Com2)}, Aspect::Value)
        .readsState(StateField::GroupPort);
}

Rule VideoPeriodRule(const TextKey& edit)
{
    return Rule([edit](RuleContext& r) { VideoPeriodLeft(r.model, edit); })
        .reads({ListCtl<"SelectCameraComboBox">})
        .writes({edit}, Aspect::Value)
        .readsState(StateField::VideoDeviceKind);
}

} // namespace orbel::config
