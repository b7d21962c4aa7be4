/*
 * Drives the settings form through a FormFixture, selecting, typing, clicking and leaving
 * controls, and checks how the rules reshape other controls: port devices, RS-485 addresses,
 * message content boxes, counting and universal inputs, the emergency service switch, calibration
 * presets, the RTK page, 1-Wire sensors and geozones. Several tests encode the model with Build
 * and decode it into a fresh model with ApplyConfigImage, to check that the decoded state brings
 * the same view as the clicked one. Selected and ReadOnly read a control's chosen entry and
 * read-only flag straight from the model.
 */
#include "ConfigTestSupport.h"
#include "FormTestSupport.h"

#include "config/sections/EmergencyRules.h"
#include "config/model/FormState.h"
#include "config/model/ModelViews.h"
#include "config/sections/PortDeviceRules.h"
#include "config/sections/SerialPorts.h"

using namespace orbel::config;
using namespace orbel::config::test;

namespace {

// Returns the item list entry at the control's current index. QList::value gives an empty string
// for an index out of range, so a control with no selection compares as empty instead of failing.
QString Selected(const SettingsModel& model, const QString& name)
{
    const Control& c = model.control(name);
    return c.items.value(c.index);
}

bool ReadOnly(const SettingsModel& model, const QString& name) { return model.control(name).readOnly; }

} // namespace

TEST(PortDevices, FuelSensorAndSatelliteModemStayAlsoWhenDecoded)
{
    FormFixture f;
    f.form.select("InterfaceCOM1ComboBox", "Датчик уровня топлива");
    f.form.select("InterfaceCOM2ComboBox", "Спутниковый модем");
    EXPECT_EQ(Selected(f.model, "InterfaceCOM1ComboBox"), QStringLiteral("Датчик уровня топлива"));
    // Encodes the edited model and decodes it into a separate SettingsModel, so both port choices
    // must survive the image and not just the form's own state.
    const ConfigImage image = Build(f.model);
    SettingsModel decoded;
    ApplyConfigImage(decoded, image);
    EXPECT_EQ(Selected(decoded, "InterfaceCOM1ComboBox"), QStringLiteral("Датчик уровня топлива"));
    EXPECT_EQ(Selected(decoded, "InterfaceCOM2ComboBox"), QStringLiteral("Спутниковый модем"));
    // The satellite page must be visible after decoding, so the decoded COM2 device also shapes
    // the view.
    EXPECT_TRUE(decoded.control(kSatellitePage).visible);
}

TEST(PortDevices, RecorderOnCom2ReplacesCameraOnCom1)
{
    FormFixture f;
    f.form.select("InterfaceCOM1ComboBox", "Видеокамера");
    EXPECT_EQ(VideoDeviceKind(f.model), 1);
    EXPECT_FALSE(f.model.control("SelectCameraComboBox").visible) << "a camera has no camera choice";
    // With a camera on COM1, the recorder on COM2 switches COM1 off, raises the video kind from 1
    // to 2, binds the video group to COM2, shows the camera choice and sets COM2 to 115200, which
    // stays editable.
    f.form.select("InterfaceCOM2ComboBox", "Видеорегистратор");
    EXPECT_EQ(Selected(f.model, "InterfaceCOM1ComboBox"), QStringLiteral("Отключен"));
    EXPECT_EQ(VideoDeviceKind(f.model), 2);
    EXPECT_TRUE(f.model.control("VideoGroupBox").visible);
    EXPECT_EQ(f.model.formState().groupPort.value("VideoGroupBox"), Port::Com2);
    EXPECT_TRUE(f.model.control("SelectCameraComboBox").visible);
    EXPECT_EQ(Selected(f.model, "BaudRateCOM2ComboBox"), QStringLiteral("115200 бит/с"));
    EXPECT_FALSE(ReadOnly(f.model, "BaudRateCOM2ComboBox"));
}

TEST(PortDevices, SdSpeedListComesAndGoes)
{
    FormFixture f;
    f.form.select("InterfaceCOM1ComboBox", "GNSS NMEA LOG + SD");
    // The SD log device puts SdSpeedList on COM1's speed combo. A plain log device afterwards
    // brings back a nine-entry list, selects 115200 and locks it.
    EXPECT_EQ(f.model.control("BaudRateCOM1ComboBox").items, SdSpeedList());
    f.form.select("InterfaceCOM1ComboBox", "Terminal LOG");
    EXPECT_EQ(f.model.control("BaudRateCOM1ComboBox").items.size(), 9);
    EXPECT_EQ(Selected(f.model, "BaudRateCOM1ComboBox"), QStringLiteral("115200 бит/с"));
    EXPECT_TRUE(ReadOnly(f.model, "BaudRateCOM1ComboBox"));
    // The combo is read-only, so this selection through the form is ignored and 115200 stays.
    f.form.select("BaudRateCOM1ComboBox", "9600 бит/с");
    EXPECT_EQ(Selected(f.model, "BaudRateCOM1ComboBox"), QStringLiteral("115200 бит/с")); // read-only
}

TEST(PortDevices, SatelliteModemSpeedAndPage)
{
    FormFixture f;
    // The modem type is chosen before the port, so the speed (19200 for Iridium) applies when the
    // modem lands on COM1. A later type change still resets it (9600 for IDP690).
    f.form.select("TypeSattelitModemComboBox", " Iridium");
    f.form.select("InterfaceCOM1ComboBox", "Спутниковый модем");
    EXPECT_EQ(Selected(f.model, "BaudRateCOM1ComboBox"), QStringLiteral("19200 бит/с"));
    EXPECT_TRUE(ReadOnly(f.model, "BaudRateCOM1ComboBox"));
    EXPECT_TRUE(f.model.control(kSatellitePage).visible);
    // The CAN log device on COM2 keeps the satellite page, since the modem is still on COM1. Only
    // switching COM1 off hides the page and the modem group, and the CAN log group stays visible.
    f.form.select("InterfaceCOM2ComboBox", "CAN-LOG");
    EXPECT_TRUE(f.model.control(kSatellitePage).visible);
    f.form.select("TypeSattelitModemComboBox", " IDP690");
    EXPECT_EQ(Selected(f.model, "BaudRateCOM1ComboBox"), QStringLiteral("9600 бит/с"));
    f.form.select("InterfaceCOM1ComboBox", "Отключен");
    EXPECT_FALSE(f.model.control(kSatellitePage).visible);
    EXPECT_FALSE(f.model.control("SattModemGroupBox").visible);
    EXPECT_TRUE(f.model.control("CANlogGroupBox").visible);
}

TEST(PortDevices, VideoKindKeptWhenTheOtherPortChanges)
{
    FormFixture f;
    f.form.select("InterfaceCOM1ComboBox", "Видеокамера");
    // Changing COM2 to another device leaves the camera on COM1 and video kind 1 as they were.
    f.form.select("InterfaceCOM2ComboBox", "Датчик PAYD");
    EXPECT_EQ(VideoDeviceKind(f.model), 1);
    EXPECT_EQ(Selected(f.model, "InterfaceCOM1ComboBox"), QStringLiteral("Видеокамера"));
}

TEST(PortDevices, VideoPeriodMinimumsOnLeaving)
{
    struct Case {
        const char* device;
        int camera;
        const char* edit;
        const char* typed;
        const char* left;
    };
    // Each row gives the COM1 device, the camera index, the edit, the typed text and the text
    // after leaving. With the camera device and camera 4, a typed 5 becomes 10, empty becomes 600,
    // 0 stays 0 and 5000 is capped at 3600. The recorder raises 50 to 120 with camera 4 and 20 to
    // 30 with camera 1. With COM1 off, 5 is left as typed.
    const Case cases[] = {
        {"Видеокамера", 4, "VideoShootingPeriodEdit", "5", "10"},
        {"Видеокамера", 4, "PeriodSendFrameToServerEdit", "50", "90"},
        {"Видеокамера", 4, "VideoShootingPeriodEdit", "", "600"},
        {"Видеокамера", 4, "VideoShootingPeriodEdit", "0", "0"},
        {"Видеорегистратор", 4, "VideoShootingPeriodEdit", "50", "120"},
        {"Видеорегистратор", 1, "VideoShootingPeriodEdit", "20", "30"},
        {"Видеорегистратор", 1, "PeriodSendFrameToServerEdit", "100", "300"},
        {"Отключен", 4, "VideoShootingPeriodEdit", "5", "5"},
        {"Видеокамера", 4, "VideoShootingPeriodEdit", "5000", "3600"},
    };
    for (const Case& c : cases) {
        // A fresh fixture per row keeps one row's device and camera out of the next row.
        FormFixture f;
        // The camera index is set before the device is chosen, so the device rules run with this
        // camera already in place.
        f.model.setIndex(ListCtl<"SelectCameraComboBox">, c.camera);
        f.form.select("InterfaceCOM1ComboBox", QString::fromUtf8(c.device));
        f.form.type(c.edit, QString::fromLatin1(c.typed));
        f.form.leave(c.edit);
        EXPECT_EQ(f.model.text(QString::fromUtf8(c.edit)), QString::fromLatin1(c.left)) << c.device << " " << c.edit << " " << c.typed;
    }
}

TEST(Rs485Addresses, TwinsAndDuplicates)
{
    FormFixture f;
    // Lower-case hex is shown in upper case and fills the paired decimal edit: 0x1A is 26.
    f.form.type("AdressSensorHexEdit2", "1a");
    EXPECT_EQ(f.model.text(TextCtl<"AdressSensorHexEdit2">), QStringLiteral("1A"));
    EXPECT_EQ(f.model.text(TextCtl<"AdressSensorDecEdit2">), QStringLiteral("26"));
    // Sensor 3 gets sensor 2's address 26, so one warning is recorded and both of sensor 3's edits
    // fall back to 0.
    f.form.type("AdressSensorDecEdit3", "26");
    EXPECT_EQ(f.prompts.shown(), QStringList{"Внимание!|Датчик 2 имеет такой же адрес!"});
    EXPECT_EQ(f.model.text(TextCtl<"AdressSensorDecEdit3">), QStringLiteral("0"));
    EXPECT_EQ(f.model.text(TextCtl<"AdressSensorHexEdit3">), QStringLiteral("0"));
    // 300 does not fit in a byte and is reduced to 44 (300 - 256), shown in hex as 2C.
    f.form.type("AdressSensorDecEdit4", "300");
    EXPECT_EQ(f.model.text(TextCtl<"AdressSensorDecEdit4">), QStringLiteral("44"));
    EXPECT_EQ(f.model.text(TextCtl<"AdressSensorHexEdit4">), QStringLiteral("2C"));
    f.form.type("AdressSensorHexEdit5", "0");
    f.form.type("AdressSensorHexEdit1", "0"); // several sensors may have address 0
    // The two zero addresses raise no warning, so only the earlier duplicate prompt is counted.
    EXPECT_EQ(f.prompts.boxes.size(), 1);
    // An emptied hex edit becomes 0 only on leaving the edit.
    f.form.type("AdressSensorHexEdit5", "");
    f.form.leave("AdressSensorHexEdit5");
    EXPECT_EQ(f.model.text(TextCtl<"AdressSensorHexEdit5">), QStringLiteral("0"));
}

TEST(Rs485Addresses, CrashSensorLocksTheSpeed)
{
    FormFixture f;
    // Two crash sensors lock the RS-485 speed at 19200. Moving sensor 1 to another type still
    // leaves sensor 5, so the lock holds. Once sensor 5 also changes, the speed is editable again
    // and keeps 19200.
    f.form.select("UseSensorRS485ComboBox5", "Датчик аварии");
    f.form.select("UseSensorRS485ComboBox1", "Датчик аварии");
    f.form.select("UseSensorRS485ComboBox1", "Датчик PAYD");
    EXPECT_EQ(Selected(f.model, "BaudRateRS485ComboBox"), QStringLiteral("19200 бит/с"));
    EXPECT_TRUE(ReadOnly(f.model, "BaudRateRS485ComboBox"));
    f.form.select("UseSensorRS485ComboBox5", "Датчик PAYD");
    EXPECT_FALSE(ReadOnly(f.model, "BaudRateRS485ComboBox"));
    EXPECT_EQ(Selected(f.model, "BaudRateRS485ComboBox"), QStringLiteral("19200 бит/с"));
}

TEST(MessageContentBoxes, FollowInputsSensorsAndPorts)
{
    FormFixture f;
    // Enabling analog input 1 ticks the generic analog box. Assigning it as a fuel level sensor
    // moves the tick to the liquid level box. Disabling the input clears that box until COM2 gets
    // a fuel sensor, which is a second source for the same box.
    f.form.click("AnalogInCheckBox1");
    EXPECT_TRUE(f.model.checked(CheckCtl<"AnalogDigicCheckBox">));
    f.form.select("UseAnalogInputComboBox1", "датчик уровня топлива");
    EXPECT_FALSE(f.model.checked(CheckCtl<"AnalogDigicCheckBox">));
    EXPECT_TRUE(f.model.checked(CheckCtl<"LiquidLevelSensorCheckBox">));
    f.form.click("AnalogInCheckBox1");
    EXPECT_FALSE(f.model.checked(CheckCtl<"LiquidLevelSensorCheckBox">));
    f.form.select("InterfaceCOM2ComboBox", "Датчик уровня топлива");
    EXPECT_TRUE(f.model.checked(CheckCtl<"LiquidLevelSensorCheckBox">));

    // A passenger counter on RS-485 sensor 2 ticks its content box only once that sensor is marked
    // connected.
    f.form.select("UseSensorRS485ComboBox2", "Датчик пассажиропотока");
    EXPECT_FALSE(f.model.checked(CheckCtl<"PassengersCountersCheckBox">));
    f.form.click("ConnectedSensorCheckBox2");
    EXPECT_TRUE(f.model.checked(CheckCtl<"PassengersCountersCheckBox">));

    // Optional data box 2 becomes enabled when RS-485 sensor 1 is marked connected.
    EXPECT_FALSE(f.model.control("OptionalDataCheckBox2").enabled);
    f.form.click("ConnectedSensorCheckBox1");
    EXPECT_TRUE(f.model.control("OptionalDataCheckBox2").enabled);
}

TEST(CountingInputs, PairsSwitchAndLimitTheirTime)
{
    FormFixture f;
    // At start, input 6 is counting input 1. Making input 7 counting input 1 moves input 6 to
    // counting input 2, so the two never share a counter, and cuts input 7's active time from 3 to
    // 1.
    EXPECT_EQ(Selected(f.model, "UseDigInComboBox6"), QStringLiteral("счетный вход 1"));
    f.form.type("TimeActiveSignalDigInEdit7", "3");
    f.form.select("UseDigInComboBox7", "счетный вход 1");
    EXPECT_EQ(Selected(f.model, "UseDigInComboBox6"), QStringLiteral("счетный вход 2"));
    EXPECT_EQ(f.model.text(TextCtl<"TimeActiveSignalDigInEdit7">), QStringLiteral("1"));
    EXPECT_TRUE(f.model.control("OptionalDataCheckBox13").enabled);
    // The counter value box ticks with the enabled counting input. It clears, and box 11 disables,
    // once neither input 6 nor input 7 counts.
    f.form.click("DigitalInCheckBox7");
    EXPECT_TRUE(f.model.checked(CheckCtl<"ValueCounterInCheckBox">));
    f.form.select("UseDigInComboBox7", "кнопка паники");
    f.form.select("UseDigInComboBox6", "концевик (двери)");
    EXPECT_FALSE(f.model.control("OptionalDataCheckBox11").enabled);
    EXPECT_FALSE(f.model.checked(CheckCtl<"ValueCounterInCheckBox">));
}

TEST(CountingInputs, AxisWeighingTakesCom1AndTheKeys)
{
    FormFixture f;
    // AXIS weighing on digital input 1 takes COM1 for the scales, turns the key group on and sets
    // COM1 to 4800.
    f.form.select("UseDigInComboBox1", "фиксация веса AXIS");
    EXPECT_EQ(Selected(f.model, "InterfaceCOM1ComboBox"), QStringLiteral("Электронные весы AXIS"));
    EXPECT_TRUE(f.model.checked(CheckCtl<"iButtonGroupBox">));
    EXPECT_EQ(Selected(f.model, "BaudRateCOM1ComboBox"), QStringLiteral("4800 бит/с"));
}

TEST(UniversalInputs, TypeCycles)
{
    struct Case {
        const char* label;
        QStringList seen;
    };
    const Case cases[] = {
        {"TypeInLabel3", {"Digital", "Analog"}},
        {"TypeInLabel1", {"Digital", "Count1", "Analog"}},
        {"TypeInLabel2", {"Digital", "Count2", "Analog"}},
    };
    for (const Case& c : cases) {
        FormFixture f;
        // The input number is the label's last digit, for example 3 for TypeInLabel3, which picks
        // InAssignComboBox3 and DigPanel3.
        const int n = QString::fromLatin1(c.label).back().digitValue();
        // Each click steps the type. Inputs 1 and 2 pass through their own counting type and input
        // 3 has none. A counting type disables the assignment list, and Analog hides the digital
        // panel.
        for (const QString& expected : c.seen) {
            f.form.click(c.label);
            EXPECT_EQ(f.model.text(QString::fromUtf8(c.label)), expected);
            const bool counting = expected.startsWith("Count");
            EXPECT_EQ(f.model.control(QStringLiteral("InAssignComboBox%1").arg(n)).enabled, !counting);
            EXPECT_EQ(f.model.control(QStringLiteral("DigPanel%1").arg(n)).visible, expected != "Analog");
        }
    }
}

TEST(EmergencyService, ButtonAndProtocol)
{
    FormFixture f;
    SetEmergencyServiceView(f.model, false);
    // With the service view off, ORBEL-Track leaves the allow caption and a usable report edit.
    // EGTS shows the forbid caption in red, disables the report edit and enables speed edit 2.
    f.form.select("ProtokolComboBox", "ORBEL-Track");
    EXPECT_TRUE(f.model.control("ReportMessageEdit").enabled);
    EXPECT_EQ(f.model.text(TextCtl<"ERAButton">), kAllowEmergencyCaption);
    f.form.select("ProtokolComboBox", "EGTS");
    EXPECT_EQ(f.model.text(TextCtl<"ERAButton">), kForbidEmergencyCaption);
    EXPECT_EQ(f.model.control("ERAButton").color, QStringLiteral("red"));
    EXPECT_TRUE(f.model.control("ERAButton").enabled);
    EXPECT_FALSE(f.model.control("ReportMessageEdit").enabled);
    EXPECT_TRUE(f.model.control("ValueSpeedUpEdit2").enabled);
    // Clicking the button goes back to the allow caption, disables speed edit 2 and panel 8, and
    // leaves the GNSS time edit enabled.
    f.form.click("ERAButton");
    EXPECT_EQ(f.model.text(TextCtl<"ERAButton">), kAllowEmergencyCaption);
    EXPECT_FALSE(f.model.control("ValueSpeedUpEdit2").enabled);
    EXPECT_TRUE(f.model.control("TimeEnableGNSSEdit").enabled);
    EXPECT_FALSE(f.model.control("ERAPanel8").enabled);
}

// A decoded switch brings its view along, so an "on" caption never sits over disabled pages.
TEST(EmergencyService, DecodedSwitchAppliesItsView)
{
    // Source and target are set to opposite states before decoding, so the decoded switch has to
    // overwrite a differing view rather than match the start one.
    for (const bool on : {true, false}) {
        FormFixture source;
        if (on)
            source.form.click("ERAButton");
        const ConfigImage image = Build(source.model);
        FormFixture f;
        if (!on)
            f.form.click("ERAButton");
        ApplyConfigImage(f.model, image);
        EXPECT_EQ(f.model.text(TextCtl<"ERAButton">), on ? kForbidEmergencyCaption : kAllowEmergencyCaption);
        for (int n = 1; n <= 8; ++n)
            EXPECT_EQ(f.model.control(QStringLiteral("ERAPanel%1").arg(n)).enabled, on) << n;
        EXPECT_EQ(f.model.control("ReportMessageEdit").enabled, !on);
        // A click after decoding must invert the panels, so the decoded switch state and the
        // button agree.
        f.form.click("ERAButton");
        EXPECT_EQ(f.model.control("ERAPanel1").enabled, !on);
    }
}

// The receiver presets fill the calibration edit, whose range (at most 1) still applies.
TEST(CalibrationPresets, FillTheCalibrationEdit)
{
    FormFixture f;
    // The presets are applied in turn on one fixture, so each must overwrite the last. The text
    // uses a decimal comma, as in 0,165.
    const std::pair<const char*, const char*> cases[] = {
        {"Trimble", "0,165"}, {"автокалибровка", "1"}, {"NV08, Leica, Novatel", "0"}};
    for (const auto& [entry, shown] : cases) {
        f.form.select("CalibrationComboBox", QString::fromUtf8(entry));
        EXPECT_EQ(f.model.text(TextCtl<"CalibrationEdit">), QString::fromUtf8(shown)) << entry;
    }
}

// The RTK page's radio groups shape it, when clicked and when decoded alike.
TEST(RtkPage, ModeFrameAndCasterAddressShapeThePage)
{
    FormFixture f;
    // At start, the NTRIP protocol list and the caster address edit are disabled and the base
    // group is hidden.
    EXPECT_FALSE(f.model.control("ProtocolNtripComboBox").enabled);
    EXPECT_FALSE(f.model.control("BaseGroupBox").visible);
    EXPECT_FALSE(f.model.control("DnAddressEdit").enabled);

    // Base mode enables the NTRIP list, shows the base group and hides the averaging time. ECEF
    // swaps the coordinate edits. The DN option enables its address and disables the IP mask.
    // Averaged base hides the group and shows the averaging time again.
    f.form.click("BaseRadioButton");
    EXPECT_TRUE(f.model.control("ProtocolNtripComboBox").enabled);
    EXPECT_TRUE(f.model.control("BaseGroupBox").visible);
    EXPECT_FALSE(f.model.control("TimeAvaregingEditText").visible);
    f.form.click("EcefRadioButton");
    EXPECT_TRUE(f.model.control("XcoordECEFEditText").visible);
    EXPECT_FALSE(f.model.control("BcoordBlhEditText").visible);
    f.form.click("DNRadioButton");
    EXPECT_TRUE(f.model.control("DnAddressEdit").enabled);
    EXPECT_FALSE(f.model.control("RTKIPMaskEdit").enabled);
    f.form.click("BaseAvrRadioButton");
    EXPECT_FALSE(f.model.control("BaseGroupBox").visible);
    EXPECT_TRUE(f.model.control("TimeAvaregingEditText").visible);

    FormFixture decoded;
    // A fresh fixture decodes the final state, and every listed control must match the clicked
    // model in visibility or enabledness.
    ApplyConfigImage(decoded.model, Build(f.model));
    for (const char* name : {"BaseGroupBox", "TimeAvaregingEditText", "XcoordECEFEditText", "BcoordBlhEditText"})
        EXPECT_EQ(decoded.model.control(name).visible, f.model.control(name).visible) << name;
    for (const char* name : {"ProtocolNtripComboBox", "DnAddressEdit", "RTKIPMaskEdit"})
        EXPECT_EQ(decoded.model.control(name).enabled, f.model.control(name).enabled) << name;
}

// The modem type sets the speed of whichever port holds the modem.
TEST(PortDevices, SatelliteModemTypeSetsTheSpeedOfItsPort)
{
    // Runs once per port. The other port's speed is captured after the modem is placed and must
    // not change under either modem type.
    for (const char* port : {"1", "2"}) {
        FormFixture f;
        const QString device = QStringLiteral("InterfaceCOM%1ComboBox").arg(port);
        const QString speed = QStringLiteral("BaudRateCOM%1ComboBox").arg(port);
        const QString otherSpeed = QStringLiteral("BaudRateCOM%1ComboBox").arg(port == QLatin1String("1") ? 2 : 1);
        f.form.select(device, "Спутниковый модем");
        const QString untouched = Selected(f.model, otherSpeed);
        f.form.select("TypeSattelitModemComboBox", " Iridium");
        EXPECT_EQ(Selected(f.model, speed), QStringLiteral("19200 бит/с")) << port;
        f.form.select("TypeSattelitModemComboBox", " IDP690");
        EXPECT_EQ(Selected(f.model, speed), QStringLiteral("9600 бит/с")) << port;
        EXPECT_EQ(Selected(f.model, otherSpeed), untouched) << port;
    }
}

// Each 1-Wire temperature sensor enables its panel; the temperature event needs at least one.
TEST(OneWireSensors, SensorsEnableTheirPanelAndTheTemperatureEvent)
{
    FormFixture f;
    EXPECT_FALSE(f.model.control("EventSattelitCheckBox17").enabled);
    f.form.click("UseWireSensorGroupBox2");
    EXPECT_TRUE(f.model.control("SensorPanel2").enabled);
    EXPECT_FALSE(f.model.control("SensorPanel1").enabled);
    EXPECT_TRUE(f.model.control("EventSattelitCheckBox17").enabled);
    // With the event ticked and sensors 2 and 3 on, switching off 2 keeps the event. Switching off
    // 3 as well disables and clears it.
    f.form.click("EventSattelitCheckBox17");
    f.form.click("UseWireSensorGroupBox3");
    f.form.click("UseWireSensorGroupBox2");
    EXPECT_TRUE(f.model.checked(CheckCtl<"EventSattelitCheckBox17">)) << "sensor 3 still on";
    f.form.click("UseWireSensorGroupBox3");
    EXPECT_FALSE(f.model.control("SensorPanel3").enabled);
    EXPECT_FALSE(f.model.control("EventSattelitCheckBox17").enabled);
    EXPECT_FALSE(f.model.checked(CheckCtl<"EventSattelitCheckBox17">));
}

// A zone's "switch RTK off" box is usable only for an enabled zone in the combined mode.
TEST(Geozones, RtkBoxFollowsTheZoneAndTheCombinedMode)
{
    struct Case {
        bool combined;
        bool zoneOn;
        bool enabled;
    };
    // Rows give combined mode, zone on and the expected enabled state. Only combined mode with the
    // zone on enables the box.
    const Case cases[] = {{false, false, false}, {false, true, false}, {true, true, true}, {true, false, false}};
    for (const Case& c : cases) {
        FormFixture f;
        // The box is ticked on the model first, so the checked expectation shows whether switching
        // the zone off clears it.
        f.model.setChecked(CheckCtl<"SendDataGeoZoneCheckBox1">, true);
        if (c.combined)
            f.form.click("СombinedЬodeRTKCheckBox");
        f.form.click("NumberGeoZoneCheckBox1");
        // For a zone that ends off, the second click comes after the zone was on, so the box is
        // cleared by switching off.
        if (!c.zoneOn)
            f.form.click("NumberGeoZoneCheckBox1");
        EXPECT_EQ(f.model.control("SendDataGeoZoneCheckBox1").enabled, c.enabled) << c.combined << c.zoneOn;
        EXPECT_EQ(f.model.checked(CheckCtl<"SendDataGeoZoneCheckBox1">), c.zoneOn) << "a zone switched off clears its box";
    }
}
