/*
 * Checks the reset to defaults through ResetToDefaultsForTest and DefaultButtonClick. It covers
 * the image Build produces after a reset, a reset after many edits giving back the default image,
 * a declined confirmation leaving everything as it was, and the reset reapplying the given model's
 * view.
 */
#include "ConfigTestSupport.h"
#include "FormTestSupport.h"

#include "config/io/ConfigImage.h"
#include "config/io/Encodings.h"
#include "config/sections/SerialPorts.h"

using namespace orbel::config;
using orbel::TerminalModel;
using namespace orbel::config::test;

TEST(ResetDefaults, DefaultsImage)
{
    FormFixture f;
    ResetToDefaultsForTest(f);
    const ConfigImage image = Build(f.model);
    // The first six bytes and the text runs at 14 and 19 are compared literally; CheckConfigImage
    // must then accept the whole built image.
    EXPECT_EQ(Bytes(image, 0, 6), QByteArray::fromHex("474643240302"));
    EXPECT_EQ(Bytes(image, 14, 4), QByteArray("6281"));
    EXPECT_EQ(image[18], 1);
    EXPECT_EQ(Bytes(image, 19, 4), QByteArray("6281"));
    EXPECT_EQ(CheckConfigImage(image), ImageCheck::Ok);
    EXPECT_EQ(image[3500], 0x01);
    EXPECT_EQ(image[3501], 0x07);
    EXPECT_EQ(image[3191], 7);
    EXPECT_EQ(image[3210], 7);
    EXPECT_EQ(image[3251], 7);
    EXPECT_EQ(image[3190], 0);
    EXPECT_EQ(image[3360], 1);
    EXPECT_EQ(Bytes(image, 3164, 10).toHex(), QByteArray("01000002000003000004"));
    EXPECT_EQ(image[3120], 1);
    EXPECT_EQ(image[3221], 10);
    EXPECT_EQ(ReadUnsigned(image, 3361 + 10, 2), 400u); // sensor 1 upper limit 40
    EXPECT_EQ(image[3361 + 14], 30);
    // Each of the ten CAN rows, 10 bytes apart from 2922, starts with a 1 after a reset.
    for (int r = 0; r < 10; ++r)
        EXPECT_EQ(image[std::size_t(2922 + 10 * r)], 1);
}

TEST(ResetDefaults, EverySettingComesBack)
{
    FormFixture changed;
    FormFixture fresh;
    ResetToDefaultsForTest(fresh);
    const ConfigImage defaults = Build(fresh.model);

    changed.form.select("InterfaceCOM1ComboBox", "Спутниковый модем");
    changed.model.setCaption("InputsPageControl", "Спутниковый модем");
    changed.form.click("NumberGeoZoneCheckBox2");
    changed.form.type("DopuskGeoEdit2", "77");
    changed.form.type("InputNumberCPEdit", "4");
    changed.form.click("AddCP");
    changed.form.select("CANFilterComboBox", "Пользовательский");
    changed.form.click("BitCAN2Label3");
    changed.form.click("ControlSecurityDigIn3CheckBox");
    changed.form.click("WireGroupBox");
    changed.form.click("UseUINCheckBox2");
    changed.form.select("UseSensorRS485ComboBox1", "Датчик аварии");
    changed.form.type("iButtonCommentEdit1", "ключ");
    ResetToDefaultsForTest(changed);

    const ConfigImage reset = Build(changed.model);
    // Bytes are compared one at a time so that a failure names the exact offset that did not come
    // back.
    for (std::size_t i = 0; i < 4094; ++i) {
        if (i != 3290) { // the 1-Wire groups: keys stay on when either group was on
            EXPECT_EQ(reset[i], defaults[i]) << "byte " << i;
        }
    }
    EXPECT_EQ(reset[3290], 0x01);
    EXPECT_EQ(defaults[3290], 0x00);
    // State outside the image is reset too: the inputs page caption, the satellite page, the
    // control point list and the CAN bit label.
    EXPECT_EQ(changed.model.control("InputsPageControl").caption, QStringLiteral("Аналоговые входы"));
    EXPECT_FALSE(changed.model.control(kSatellitePage).visible);
    EXPECT_TRUE(changed.model.checked(CheckCtl<"iButtonGroupBox">)); // one of the groups was checked
    EXPECT_TRUE(changed.model.control("CPListBox").items.isEmpty());
    EXPECT_EQ(changed.model.text(TextCtl<"BitCAN2Label3">), QStringLiteral("0"));
    EXPECT_EQ(changed.model.text(TextCtl<"iButtonCommentEdit1">), QString());
}

TEST(ResetDefaults, NoAnswerChangesNothing)
{
    FormFixture f;
    f.form.type("CourseEdit", "45");
    f.form.click("ControlSecurityDigIn3CheckBox");
    const ConfigImage before = Build(f.model);
    // When the answer is no, the only prompt recorded is the warning question, DefaultButtonClick
    // returns false, and the built image still equals the one taken before.
    f.prompts.answer = false;
    EXPECT_FALSE(DefaultButtonClick(f.form, TerminalModel::None, {}));
    EXPECT_EQ(f.prompts.lines(), QStringList{"warningQuestion|Внимание!|" + kResetQuestion});
    EXPECT_EQ(Build(f.model), before);
    f.prompts.answer = true;
    EXPECT_TRUE(DefaultButtonClick(f.form, TerminalModel::None, {}));
    EXPECT_EQ(Build(f.model)[3500], 0x01);
}

TEST(ResetDefaults, AppliesTheCurrentModelView)
{
    FormFixture f;
    // A reset under M2611 leaves the same 2611 view that ApplyModelView gives: UseDigInComboBox6
    // is disabled and the digital input list has 18 entries.
    ResetToDefaultsForTest(f, TerminalModel::M2611);
    EXPECT_FALSE(f.model.control("UseDigInComboBox6").enabled);
    EXPECT_EQ(f.model.control("UseDigInComboBox4").items.size(), 18);
}
