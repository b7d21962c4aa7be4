/*
 * Checks the serial port block of the ConfigImage: device bytes at 3190 for COM1 and 3209 for
 * COM2, the COM1 speed at 3191, the camera at 3200 and the 8-character ID at 3201. It also covers
 * sensor addresses, the event and CAN bit sets, and the limits the form puts on counts and timers.
 * Decoding cases apply a built, sometimes patched, image to a fresh model.
 */
#include "ConfigTestSupport.h"
#include "FormTestSupport.h"

#include "config/io/Encodings.h"

using namespace orbel::config;
using namespace orbel::config::test;

TEST(SerialPortsSection, SdDeviceSpeedCodes)
{
    FormFixture f;
    f.form.select("InterfaceCOM1ComboBox", "GNSS NMEA LOG + SD");
    f.form.select("BaudRateCOM1ComboBox", "460800 бит/с");
    ConfigImage image = Build(f.model);
    // With the SD device, COM1 stores 18, and 460800 stores speed code 9.
    EXPECT_EQ(image[3190], 18);
    EXPECT_EQ(image[3191], 9);

    struct Case {
        int stored;
        const char* shown;
    };
    // After decoding, the speed list holds two entries: code 9 shows 460800, and 7 and 8 both show
    // 115200.
    const Case cases[] = {{9, "460800 бит/с"}, {7, "115200 бит/с"}, {8, "115200 бит/с"}};
    for (const Case& c : cases) {
        SettingsModel decoded;
        image[3191] = std::uint8_t(c.stored);
        ApplyConfigImage(decoded, image);
        const Control& speed = decoded.control("BaudRateCOM1ComboBox");
        ASSERT_EQ(speed.items.size(), 2);
        EXPECT_EQ(speed.items[speed.index], QString::fromUtf8(c.shown)) << c.stored;
    }
}

TEST(SerialPortsSection, DeviceBytesOfTheTwoPorts)
{
    struct Case {
        const char* list;
        const char* device;
        int stored;
    };
    // One device may store a different code on each port: GNSS NMEA LOG is 5 on COM1 and 2 on
    // COM2.
    const Case cases[] = {
        {"InterfaceCOM2ComboBox", "GNSS NMEA LOG", 2},
        {"InterfaceCOM1ComboBox", "GNSS NMEA LOG", 5},
        {"InterfaceCOM1ComboBox", "Электронные весы AXIS", 17},
        {"InterfaceCOM2ComboBox", "Электронные весы AXIS", 16},
        {"InterfaceCOM1ComboBox", "Видеокамера", 9},
    };
    for (const Case& c : cases) {
        FormFixture f;
        f.form.select(c.list, QString::fromUtf8(c.device));
        const ConfigImage image = Build(f.model);
        const bool com1 = QString::fromLatin1(c.list).contains("COM1");
        EXPECT_EQ(image[com1 ? 3190 : 3209], c.stored) << c.device;
        SettingsModel decoded;
        ApplyConfigImage(decoded, image);
        const Control& list = decoded.control(c.list);
        EXPECT_EQ(list.items.value(list.index), QString::fromUtf8(c.device));
    }
}

TEST(SerialPortsSection, UnknownCom1CodesSelectNothing)
{
    // A code that maps to no device leaves COM1 unselected, and an unselected list is stored as
    // 255.
    for (int code : {8, 200}) {
        SettingsModel model;
        ConfigImage image = Build(model);
        image[3190] = std::uint8_t(code);
        ApplyConfigImage(model, image);
        EXPECT_EQ(model.index(ListCtl<"InterfaceCOM1ComboBox">), -1) << code;
        EXPECT_EQ(Build(model)[3190], 255) << code;
    }
}

TEST(SerialPortsSection, CameraChoice)
{
    struct Case {
        int index;
        int stored;
    };
    // Index 4 stores 255, and indexes 0 and 1 store 1 and 2; a stored 0 decodes to no selection.
    for (const Case& c : {Case{4, 255}, Case{1, 2}, Case{0, 1}}) {
        SettingsModel model;
        model.setIndex(ListCtl<"SelectCameraComboBox">, c.index);
        ConfigImage image = Build(model);
        EXPECT_EQ(image[3200], c.stored);
        SettingsModel decoded;
        ApplyConfigImage(decoded, image);
        EXPECT_EQ(decoded.index(ListCtl<"SelectCameraComboBox">), c.index);
    }
    SettingsModel model;
    ConfigImage image = Build(model);
    image[3200] = 0;
    ApplyConfigImage(model, image);
    EXPECT_EQ(model.index(ListCtl<"SelectCameraComboBox">), -1);
}

TEST(SerialPortsSection, TextsAddressesAndBitSets)
{
    FormFixture f;
    // Nine digits are typed and eight are kept.
    f.form.type("IDLabelEdit", "123456789");
    f.form.type("AdressSensorHexEdit1", "1a");
    f.form.click("EventSattelitCheckBox1");
    f.form.click("NumberGeoZoneCheckBox1"); // the geozone event waits for a ticked zone
    f.form.click("EventSattelitCheckBox14");
    f.form.click("EventSattelitCheckBox19");
    f.form.click("CANMessCheckBox9");
    f.form.click("CANlogCheckBox25");
    ConfigImage image = Build(f.model);
    EXPECT_EQ(Bytes(image, 3201, 8), QByteArray("12345678"));
    EXPECT_EQ(image[3246], 0x1A);
    // Event n sets bit n-1, so events 1, 14 and 19 give 0x00042001. CAN message 9 and CAN log 25
    // set bits 8 and 24 in their own fields.
    EXPECT_EQ(ReadUnsigned(image, 3213, 4), 0x00042001u);
    EXPECT_EQ(ReadUnsigned(image, 3193, 2), 0x0100u);
    EXPECT_EQ(ReadUnsigned(image, 3226, 4), 0x01000000u);

    // The second address decodes as hex without a leading zero, and the first also shows in
    // decimal: 0x1A is 26.
    image[3247] = 0x0A;
    SettingsModel decoded;
    ApplyConfigImage(decoded, image);
    EXPECT_EQ(decoded.text(TextCtl<"AdressSensorHexEdit1">), QStringLiteral("1A"));
    EXPECT_EQ(decoded.text(TextCtl<"AdressSensorDecEdit1">), QStringLiteral("26"));
    EXPECT_EQ(decoded.text(TextCtl<"AdressSensorHexEdit2">), QStringLiteral("A"));
    EXPECT_EQ(decoded.text(TextCtl<"IDLabelEdit">), QStringLiteral("12345678"));
}

TEST(SerialPortsSection, ProximitySensorCount)
{
    FormFixture f;
    f.form.click("DGVCheckBox");
    EXPECT_EQ(f.model.text(TextCtl<"DGVEdit">), QStringLiteral("1"));
    // Checking the box sets the count to 1, and typed values above 32 clamp to 32.
    f.form.type("DGVEdit", "40");
    EXPECT_EQ(f.model.text(TextCtl<"DGVEdit">), QStringLiteral("32"));
    f.form.leave("DGVEdit");
    EXPECT_EQ(Build(f.model)[3253], 32);
    // Unchecking shows and stores 0 and disables the editor, yet checking again restores the last
    // count.
    f.form.click("DGVCheckBox");
    EXPECT_EQ(f.model.text(TextCtl<"DGVEdit">), QStringLiteral("0"));
    EXPECT_FALSE(f.model.control("DGVEdit").enabled);
    const ConfigImage image = Build(f.model);
    EXPECT_EQ(image[3253], 0);
    f.form.click("DGVCheckBox");
    EXPECT_EQ(f.model.text(TextCtl<"DGVEdit">), QStringLiteral("32")); // the last count entered while checked

    SettingsModel decoded;
    ApplyConfigImage(decoded, image);
    EXPECT_FALSE(decoded.checked(CheckCtl<"DGVCheckBox">));
    EXPECT_EQ(decoded.text(TextCtl<"DGVEdit">), QStringLiteral("0"));
}

TEST(SerialPortsSection, SatelliteNumbersAndTimers)
{
    struct Case {
        const char* edit;
        const char* typed;
        const char* afterChange;
        const char* afterLeave;
    };
    // Typed values clamp at once to the maxima 20, 24 and 999. An empty or zero entry is replaced
    // only on leaving the editor, by 10, 1, 2, 12 or 0.
    const Case cases[] = {
        {"MinNumberMessageEdit", "25", "20", "20"},   {"MinNumberMessageEdit", "", "", "10"},
        {"MinNumberMessageEdit", "0", "0", "1"},      {"TimeMesageOnIgnEdit", "30", "24", "24"},
        {"TimeMesageOnIgnEdit", "", "", "2"},         {"TimeMesageOffIgnEdit", "", "", "12"},
        {"NumberProgramsCANlogEdit", "1500", "999", "999"}, {"NumberProgramsCANlogEdit", "", "", "0"},
    };
    for (const Case& c : cases) {
        FormFixture f;
        f.form.click("EventSattelitCheckBox1");
        f.form.click("EventSattelitCheckBox2");
        f.form.type(c.edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(f.model.text(QString::fromUtf8(c.edit)), QString::fromLatin1(c.afterChange)) << c.edit << " " << c.typed;
        f.form.leave(c.edit);
        EXPECT_EQ(f.model.text(QString::fromUtf8(c.edit)), QString::fromLatin1(c.afterLeave)) << c.edit << " " << c.typed;
    }
    FormFixture f;
    // The on-ignition timer is enabled by event 1 alone; the off-ignition timer stays disabled.
    EXPECT_FALSE(f.model.control("TimeMesageOnIgnEdit").enabled);
    f.form.click("EventSattelitCheckBox1");
    EXPECT_TRUE(f.model.control("TimeMesageOnIgnEdit").enabled);
    EXPECT_FALSE(f.model.control("TimeMesageOffIgnEdit").enabled);
}
