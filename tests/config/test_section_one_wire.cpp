/*
 * Checks the 1-Wire block of the ConfigImage: key IDs stored as 64-bit little-endian numbers, a
 * mode byte at 3290 and 23-byte temperature sensor records from 3361. It also checks the form
 * rules that the key and sensor groups exclude each other and that the key group can take over one
 * output.
 */
#include "ConfigTestSupport.h"
#include "FormTestSupport.h"

#include "config/io/Encodings.h"

using namespace orbel::config;
using namespace orbel::config::test;

TEST(OneWireSection, IdentifiersAreLittleEndianNumbers)
{
    struct Case {
        const char* typed;
        const char* stored;
        const char* decoded;
    };
    // Bytes are reversed on store; on decode a short ID is padded to 16 uppercase hex digits.
    const Case cases[] = {
        {"0102030405060708", "0807060504030201", "0102030405060708"},
        {"1a", "1a00000000000000", "000000000000001A"},
        {"FFFFFFFFFFFFFFFF", "ffffffffffffffff", "FFFFFFFFFFFFFFFF"},
    };
    for (const Case& c : cases) {
        FormFixture f;
        f.form.type("iButtonIDCodeEdit2", QString::fromLatin1(c.typed));
        const ConfigImage image = Build(f.model);
        EXPECT_EQ(Bytes(image, 3291 + 17, 8).toHex(), QByteArray(c.stored)) << c.typed;
        SettingsModel decoded;
        ApplyConfigImage(decoded, image);
        EXPECT_EQ(decoded.text(TextCtl<"iButtonIDCodeEdit2">), QString::fromLatin1(c.decoded));
    }
}

TEST(OneWireSection, TemperatureLimitsDelayAndComment)
{
    FormFixture f;
    f.model.setText(TextCtl<"DownLimitValueTemperatEdit1">, "-12,5");
    f.form.type("SensorComent1", "abc");
    f.model.setNumber(NumberCtl<"TimeDelaySensorSpinEdit2">, 21);
    const ConfigImage image = Build(f.model);
    const int r = 3361;
    // Temperatures are signed tenths, so -12,5 is -125, or 0xFF83. 400 is sensor 1's starting
    // upper limit of 40.
    EXPECT_EQ(ReadUnsigned(image, r + 8, 2), 0xFF83u);
    EXPECT_EQ(ReadUnsigned(image, r + 10, 2), 400u);
    // The comment fills 8 bytes, zero-padded.
    EXPECT_EQ(Bytes(image, r + 15, 8), QByteArray("abc\0\0\0\0\0", 8));
    // The delay byte is ten times the spin value: 21 becomes 210, and sensor 1 starts at 30.
    EXPECT_EQ(image[std::size_t(r + 23 + 14)], 210);
    EXPECT_EQ(image[std::size_t(r + 14)], 30);
    SettingsModel decoded;
    ApplyConfigImage(decoded, image);
    EXPECT_EQ(decoded.text(TextCtl<"DownLimitValueTemperatEdit1">), QStringLiteral("-12,5"));
    EXPECT_EQ(decoded.number(NumberCtl<"TimeDelaySensorSpinEdit2">), 21);
}

TEST(OneWireSection, ModeByte)
{
    struct Case {
        std::vector<const char*> clicks;
        int stored;
    };
    // With the key group on, the sensor boxes add nothing; 0x17 is the wire group with sensors 1
    // and 3.
    const Case cases[] = {
        {{}, 0x00},
        {{"iButtonGroupBox"}, 0x01},
        {{"WireGroupBox", "UseWireSensorGroupBox1", "UseWireSensorGroupBox3"}, 0x17},
        {{"iButtonGroupBox", "UseWireSensorGroupBox2"}, 0x01}, // sensor rows count only with sensors on
    };
    for (const Case& c : cases) {
        FormFixture f;
        for (const char* name : c.clicks)
            f.form.click(name);
        EXPECT_EQ(Build(f.model)[3290], c.stored);
    }
}

TEST(OneWireSection, DecodingTheModeLeavesExactlyOneGroupChecked)
{
    struct Case {
        int stored;
        bool wireBefore;
        bool keys;
        bool wire;
    };
    // A mode of 0 keeps whichever group was checked before decoding. Otherwise the byte decides,
    // and one group ends up checked.
    const Case cases[] = {
        {0x01, true, true, false},
        {0x17, false, false, true},
        {0x00, false, true, false},
        {0x00, true, false, true},
    };
    for (const Case& c : cases) {
        SettingsModel model;
        ConfigImage image = Build(model);
        model.setChecked(CheckCtl<"WireGroupBox">, c.wireBefore);
        model.setChecked(CheckCtl<"iButtonGroupBox">, !c.wireBefore);
        image[3290] = std::uint8_t(c.stored);
        ApplyConfigImage(model, image);
        EXPECT_EQ(model.checked(CheckCtl<"iButtonGroupBox">), c.keys) << c.stored;
        EXPECT_EQ(model.checked(CheckCtl<"WireGroupBox">), c.wire) << c.stored;
    }
}

TEST(OneWireSection, GroupsExcludeEachOtherAndKeysDriveAnOutput)
{
    FormFixture f;
    f.form.click("WireGroupBox");
    EXPECT_TRUE(f.model.control("WirePanel").enabled);
    f.form.click("iButtonGroupBox");
    EXPECT_FALSE(f.model.checked(CheckCtl<"WireGroupBox">));
    EXPECT_FALSE(f.model.control("WirePanel").enabled);
    // Handing output 2 to the keys shrinks its list to the key ID entry and stores code 5. Moving
    // the choice to output 4 gives output 2 its six entries back, at index 0.
    f.form.select("SelectDIgOutControlComboBox", "Выход 2");
    EXPECT_EQ(f.model.control("UseDigOutComboBox2").items, QStringList{"ID ключа"});
    EXPECT_EQ(Build(f.model)[3167], 5);
    f.form.select("SelectDIgOutControlComboBox", "Выход 4");
    EXPECT_EQ(f.model.control("UseDigOutComboBox2").items.size(), 6);
    EXPECT_EQ(f.model.index(ListCtl<"UseDigOutComboBox2">), 0);
    // Clearing the key group ticks the wire group, and output 4's list stays full.
    f.form.click("iButtonGroupBox");
    EXPECT_TRUE(f.model.checked(CheckCtl<"WireGroupBox">));
    EXPECT_EQ(f.model.control("UseDigOutComboBox4").items.size(), 6);
}

TEST(OneWireSection, TemperatureEditing)
{
    struct Case {
        const char* edit;
        const char* typed;
        const char* shown;
    };
    // Limits clamp to -30 and 50, and the change threshold clamps to 30. A lone minus survives
    // typing, a dot becomes a comma with one decimal, and the ID editor keeps only hex digits,
    // uppercased.
    const Case cases[] = {
        {"DownLimitValueTemperatEdit1", "-", "-"},     {"DownLimitValueTemperatEdit1", "-45", "-30"},
        {"UPLimitValueTemperatEdit1", "77", "50"},     {"LimitValueTempChangesSensorEdit1", "45", "30"},
        {"DownLimitValueTemperatEdit1", "1.55", "1,5"}, {"iButtonIDCodeEdit1", "abz1", "AB1"},
    };
    for (const Case& c : cases) {
        FormFixture f;
        f.form.type(c.edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(f.model.text(QString::fromUtf8(c.edit)), QString::fromLatin1(c.shown)) << c.edit << " " << c.typed;
    }
    FormFixture f;
    // An upper limit left empty becomes 40 when the editor is left.
    f.form.type("UPLimitValueTemperatEdit2", "");
    f.form.leave("UPLimitValueTemperatEdit2");
    EXPECT_EQ(f.model.text(TextCtl<"UPLimitValueTemperatEdit2">), QStringLiteral("40"));
    f.form.click("ClearIDSensor6");
    EXPECT_EQ(f.model.text(TextCtl<"IDSensorEdit2">), QStringLiteral("0"));
}
