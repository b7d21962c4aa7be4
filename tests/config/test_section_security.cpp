/*
 * Checks the security block: an alarm input mask at 3500, an action mask at 3501 and zeros up to
 * 3593. It also checks that the ignition box stays as decoded and ignores clicks.
 */
#include "ConfigTestSupport.h"
#include "FormTestSupport.h"

using namespace orbel::config;
using namespace orbel::config::test;

TEST(SecuritySection, AlarmInputsAndActions)
{
    struct Case {
        std::vector<Setting> settings;
        int inputs;
        int actions;
    };
    // Bit 0 is the ignition box, ticked by default, and inputs 2 and 7 add 0x04 and 0x80. Clearing
    // SMS and the additional channel leaves 0x02 of the default 0x07.
    const Case cases[] = {
        {{}, 0x01, 0x07},
        {{{"ControlSecurityDigIn2CheckBox", true}, {"ControlSecurityDigIn7CheckBox", true}}, 0x85, 0x07},
        {{{"SendWarningSMSCheckBox", false}, {"ActivateAdditionalChannelCheckBox", false}}, 0x01, 0x02},
    };
    for (const Case& c : cases) {
        SettingsModel model;
        Set(model, c.settings);
        const ConfigImage image = Build(model);
        EXPECT_EQ(image[3500], c.inputs);
        EXPECT_EQ(image[3501], c.actions);
        for (int i = 3502; i < 3594; ++i)
            ASSERT_EQ(image[std::size_t(i)], 0) << i;
    }
}

TEST(SecuritySection, DecodedClearIgnitionBoxStaysClear)
{
    SettingsModel model;
    ConfigImage image = Build(model);
    image[3500] = 0x00;
    ApplyConfigImage(model, image);
    EXPECT_FALSE(model.checked(CheckCtl<"ControlSecurityDigInIGNCheckBox">));
    EXPECT_EQ(Build(model)[3500], 0x00);
}

TEST(SecuritySection, IgnitionBoxIsReadOnly)
{
    FormFixture f;
    f.form.click("ControlSecurityDigInIGNCheckBox");
    EXPECT_TRUE(f.model.checked(CheckCtl<"ControlSecurityDigInIGNCheckBox">));
}
