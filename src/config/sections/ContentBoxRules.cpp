/*
 * Keeps three message content check boxes ticked while any source that feeds them is in use. Each
 * Update function scans its sources and sets one box: the analog inputs, the digital outputs, the
 * RS-485 sensor rows or the COM port devices. Each public Rule pairs one update with the controls
 * it reads and the single box value it writes. The source lists given to reads are built by the
 * helper functions, so a new source has to be added both to the scan and to its list.
 */
#include "config/sections/ContentBoxRules.h"

#include "config/model/NumberedControls.h"
#include "config/sections/SerialPorts.h"
#include "config/model/SettingsModel.h"

namespace orbel::config {
namespace {

QStringList AnalogInputSources() { return kAnalogInCheckBox.all() + kUseAnalogInputComboBox.all(); }
QStringList Rs485SensorSources() { return kConnectedSensorCheckBox.all() + kUseSensorRS485ComboBox.all(); }

void UpdateAnalogOutputBox(SettingsModel& model)
{
    // An analog input counts when it is ticked and its use list is not at entry 2; entry 2 feeds
    // the fuel sensor box instead.
    bool on = false;
    for (int n = kAnalogInCheckBox.first(); n <= kAnalogInCheckBox.last(); ++n) {
        if (model.checked(kAnalogInCheckBox(n)) && model.index(kUseAnalogInputComboBox(n)) != 2)
            on = true;
    }
    for (int k = 1; k <= 4; ++k)
        on = on || model.checked(kUseDigOutCheckBox(k));
    // The box is written on every run, so it is also cleared once no source qualifies.
    model.setChecked(CheckCtl<"AnalogDigicCheckBox">, on);
}

void UpdatePassengerCounterBox(SettingsModel& model)
{
    constexpr int kPassengerCounter = 3;
    bool on = false;
    // An RS-485 sensor row from 1 to 5 counts when it is ticked and its use list stands at
    // position 3.
    for (int n = 1; n <= 5; ++n)
        if (model.checked(kConnectedSensorCheckBox(n)) && model.index(kUseSensorRS485ComboBox(n)) == kPassengerCounter)
            on = true;
    model.setChecked(CheckCtl<"PassengersCountersCheckBox">, on);
}

void UpdateFuelSensorBox(SettingsModel& model)
{
    // Three kinds of source tick the fuel box: either COM port set to the fuel level sensor, an
    // analog input at use entry 2, or an RS-485 row at position 0.
    bool on = PortDeviceCode(model, Port::Com1) == Device::FuelLevelSensor
        || PortDeviceCode(model, Port::Com2) == Device::FuelLevelSensor;
    for (int n = kAnalogInCheckBox.first(); n <= kAnalogInCheckBox.last(); ++n) {
        if (model.checked(kAnalogInCheckBox(n)) && model.index(kUseAnalogInputComboBox(n)) == 2)
            on = true;
    }
    for (int n = 1; n <= 5; ++n)
        if (model.checked(kConnectedSensorCheckBox(n)) && model.index(kUseSensorRS485ComboBox(n)) == 0)
            on = true;
    model.setChecked(CheckCtl<"LiquidLevelSensorCheckBox">, on);
}

QStringList FuelSensorSources()
{
    // Covers every source UpdateFuelSensorBox scans, including the device lists of both ports, so
    // the rule declares reads for all of them.
    return AnalogInputSources() + Rs485SensorSources()
        + QStringList{DeviceListName(Port::Com1), DeviceListName(Port::Com2)};
}

} // namespace

Rule AnalogOutputBoxRule()
{
    return Rule(UpdateAnalogOutputBox)
        .reads(AnalogInputSources() + kUseDigOutCheckBox.all())
        .writes({CheckCtl<"AnalogDigicCheckBox">}, Aspect::Value);
}

Rule FuelSensorBoxRule()
{
    return Rule(UpdateFuelSensorBox)
        .reads(FuelSensorSources())
        .writes({CheckCtl<"LiquidLevelSensorCheckBox">}, Aspect::Value);
}

Rule PassengerCounterBoxRule()
{
    return Rule(UpdatePassengerCounterBox)
        .reads(Rs485SensorSources())
        .writes({CheckCtl<"PassengersCountersCheckBox">}, Aspect::Value);
}

} // namespace orbel::config
