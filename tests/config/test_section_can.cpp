/*
 * Tests the CAN tab through the form fixture. It covers how user rows, filter modes and FMS rows
 * are written into the image and how a snapshot of scanned frames feeds row values and identifier
 * lists. It also covers how the identifier box reacts on leaving and how period lists are stored.
 * Rows are 10 bytes each from offset 2922, and two tests decode the image again and compare the
 * rebuilt bytes.
 */
#include "ConfigTestSupport.h"
#include "FormTestSupport.h"

#include "config/sections/CanTab.h"
#include "config/io/Encodings.h"
#include "config/model/FormState.h"

using namespace orbel::config;
using namespace orbel::config::test;

TEST(CanSection, UserRowStoredWithItsByteMaskAndFullIdMask)
{
    FormFixture f;
    f.form.select("CANFilterComboBox", "Пользовательский");
    f.form.type("CANComboBox0", "18fef100");
    f.form.leave("CANComboBox0");
    // Clicking labels 0 and 1 sets bits 0 and 1 of the row's byte mask, which gives 0x03.
    f.form.click("BitCAN0Label0");
    f.form.click("BitCAN0Label1");
    const ConfigImage image = Build(f.model);
    EXPECT_EQ(image[2920], 1);
    // Row 0 holds a 1, then identifier 0x18FEF100 stored low byte first (00 f1 fe 18), mask 03 and
    // the user-mode identifier mask; row 1 was never edited and still starts with 1 and gets that
    // identifier mask.
    EXPECT_EQ(Bytes(image, 2922, 10), QByteArray::fromHex("0100f1fe1803ffffffff"));
    EXPECT_EQ(Bytes(image, 2932, 10), QByteArray::fromHex("0100000000" "00ffffffff"));

    SettingsModel decoded;
    ApplyConfigImage(decoded, image);
    // The decoded identifier is shown in upper case.
    EXPECT_EQ(decoded.text(TextCtl<"CANComboBox0">), QStringLiteral("18FEF100"));
    EXPECT_EQ(decoded.text(TextCtl<"BitCAN0Label1">), QStringLiteral("1"));
    EXPECT_EQ(Bytes(Build(decoded), 2920, 130), Bytes(image, 2920, 130));
}

TEST(CanSection, FilterModesGiveTheirIdMask)
{
    struct Case {
        const char* mode;
        std::uint32_t mask;
    };
    const Case cases[] = {{"Отключен", 0}, {"Пользовательский", 0xFFFFFFFF}, {"FMS", 0x00FFFF00},
                          {"CAN NAVIGATION", 0}, {"CAN NAV READ", 0}};
    for (const Case& c : cases) {
        FormFixture f;
        f.form.select("CANFilterComboBox", QString::fromUtf8(c.mode));
        const ConfigImage image = Build(f.model);
        for (int r = 0; r < kCanRows; ++r)
            EXPECT_EQ(ReadUnsigned(image, 2922 + 10 * r + 6, 4), c.mask) << c.mode << " row " << r;
    }
}

TEST(CanSection, FmsModeWritesPgnIdentifiersAndSnapshotFrames)
{
    FormFixture f;
    // The snapshot is set before FMS is chosen, and choosing the mode fills the rows from it. Row
    // 6 shows 40 from raw byte 100 at 0.4 per bit, and row 9 shows 55 from raw byte 55.
    f.model.formState().can.snapshot = {{0x0CF00300, {0, 100, 55}}};
    f.form.select("CANFilterComboBox", "FMS");
    EXPECT_EQ(f.model.text(TextCtl<"CANComboBox0">), QStringLiteral("xxFEE9xx"));
    EXPECT_EQ(f.model.text(TextCtl<"CANValueEdit6">), QStringLiteral("40"));
    EXPECT_EQ(f.model.text(TextCtl<"CANValueEdit9">), QStringLiteral("55"));
    EXPECT_FALSE(f.model.control("BitCAN0Label0").visible);
    const ConfigImage image = Build(f.model);
    // Row 0 has no matching frame and gets PGN 0xFEE9 times 256; rows 6 and 9 share PGN F003 and
    // both take the scanned frame's full identifier.
    EXPECT_EQ(ReadUnsigned(image, 2922 + 1, 4), 0x00FEE900u);
    EXPECT_EQ(image[2922 + 5], 0xF0);
    EXPECT_EQ(ReadUnsigned(image, 2922 + 60 + 1, 4), 0x0CF00300u);
    EXPECT_EQ(ReadUnsigned(image, 2922 + 90 + 1, 4), 0x0CF00300u);
}

TEST(CanSection, RowValueFromSnapshotUsesFirstRun)
{
    FormFixture f;
    f.model.formState().can.snapshot = {{0x18FEE600, {0x11, 0x22, 0x33, 0x44, 0x55}}};
    f.form.select("CANFilterComboBox", "Пользовательский");
    // Labels 1, 2 and 4 give mask 0x16. Only the first run, bytes 1 and 2, forms the value 0x3322
    // and is highlighted; label 4 is not.
    EXPECT_EQ(f.model.control("CANComboBox3").items, QStringList{"18FEE600"});
    f.form.type("CANComboBox3", "18FEE600");
    for (const char* label : {"BitCAN3Label1", "BitCAN3Label2", "BitCAN3Label4"})
        f.form.click(label);
    EXPECT_EQ(f.model.text(TextCtl<"CANValueEdit3">), QString::number(0x3322));
    EXPECT_EQ(f.model.formState().can.rows[3].byteMask, 0x16);
    EXPECT_EQ(f.model.control("BitCAN3Label2").color, kHighlightColor);
    EXPECT_TRUE(f.model.control("BitCAN3Label4").color.isEmpty());
}

TEST(CanSection, IdBoxOnLeaving)
{
    struct Case {
        const char* typed;
        const char* shown;
        std::uint32_t stored;
    };
    // Each case first stores identifier 1, so clearing it to 0 or to empty visibly resets the row.
    const Case cases[] = {{"fee6", "0000FEE6", 0xFEE6}, {"0", "", 0}, {"", "", 0}};
    for (const Case& c : cases) {
        FormFixture f;
        f.form.select("CANFilterComboBox", "Пользовательский");
        f.form.type("CANComboBox1", "1");
        f.form.leave("CANComboBox1");
        f.form.type("CANComboBox1", QString::fromLatin1(c.typed));
        f.form.leave("CANComboBox1");
        EXPECT_EQ(f.model.text(TextCtl<"CANComboBox1">), QString::fromLatin1(c.shown));
        EXPECT_EQ(f.model.formState().can.rows[1].id, c.stored);
    }
    FormFixture pasted;
    pasted.form.select("CANFilterComboBox", "Пользовательский");
    pasted.form.type("CANComboBox1", "12");
    pasted.form.leave("CANComboBox1");
    // Pasted text that is not hex raises one message box instead of changing the row.
    pasted.form.paste("CANComboBox1", "1Z");
    pasted.form.leave("CANComboBox1");
    EXPECT_EQ(pasted.model.formState().can.rows[1].id, 0x12u); // the row keeps its identifier
    EXPECT_EQ(pasted.prompts.boxes.size(), 1);
}

TEST(CanSection, PeriodsStoredAsNumbersUnknownDecodesAsZero)
{
    FormFixture f;
    f.form.select("CanPeriodComboBox2", "500");
    ConfigImage image = Build(f.model);
    // Period 2 sits at 3022 + 2 × 2, with two bytes per period holding the period itself rather
    // than its list index; a stored 300 is not in the list and decodes to index 0.
    EXPECT_EQ(ReadUnsigned(image, 3022 + 4, 2), 500u);
    WriteUnsigned(image, 3022 + 4, 2, 300);
    ApplyConfigImage(f.model, image);
    EXPECT_EQ(f.model.index(ListCtl<"CanPeriodComboBox2">), 0);
}
