#include "FormTestSupport.h"

#include <gtest/gtest.h>

using namespace orbel::config;
using namespace orbel::config::test;

// The window opens in the state that the start-up rules give it (service view
// off, general terminal view), so a fresh model must not differ from one that
// went through the start-up reset in what is shown or enabled.
TEST(StartStates, FreshWindowMatchesTheStartUpRules)
{
    const SettingsModel fresh;
    FormFixture f;
    ResetToDefaultsForTest(f);
    ASSERT_EQ(fresh.size(), f.model.size());
    for (int i = 0; i < fresh.size(); ++i) {
        const Control& before = fresh.control(i);
        const Control& after = f.model.control(i);
        const std::string name = fresh.descriptor(i).name.toStdString();
        EXPECT_EQ(before.enabled, after.enabled) << name;
        EXPECT_EQ(before.visible, after.visible) << name;
    }
}

TEST(StartStates, ControlsThatStartHiddenOrDisabled)
{
    const SettingsModel model;
    struct Case {
        const char* name;
        bool visible;
        bool enabled;
    };
    const Case cases[] = {
        {"MinimalRecordSpinEdit", false, true},
        {"AssistedMountpointEdit", false, true},
        {"SendDataGeoZoneCheckBox1", false, false},
        {"CalibrationEdit", false, true},
        {"SpeedTransitionEdit", false, true},
        {"TimeAvaregingEditText", false, true},
        {"IntervalMeterAlarmTestModeEdit", false, true},
        {"TimeUPAKBVoltageEconomModeEdit", false, true},
        {"MaxTimeMSDEdit", false, true},
        {"TypeDataRS485ComboBox", false, true},
        {"ValueSpeedUpEdit2", true, false},
        {"ValueSpeedDownEdit5", true, false},
        {"TimeWaitFromServerEdit", true, false},
        {"NumberAttemptsResendPacketsEdit", true, false},
        {"ValueSpeedUpEdit1", true, true},
        {"ReportMessageEdit", true, true},
        {"PIN2CodeMaskEdit", true, true},
        {"ControlSecurityDigInIGNCheckBox", true, false},
    };
    for (const Case& c : cases) {
        const Control& control = model.control(QString::fromLatin1(c.name));
        EXPECT_EQ(control.visible, c.visible) << c.name;
        EXPECT_EQ(control.enabled, c.enabled) << c.name;
    }
}

// The window opens with its initial values, and a reset afterwards changes
// exactly the settings whose reset value is not their initial one: the start
// needs no reset for its derived texts, lists or states.
TEST(StartStates, ResetFromTheStartChangesOnlyTheDifferingDefaults)
{
    const SettingsModel fresh;
    FormFixture f;
    ResetToDefaultsForTest(f);
    QStringList differing;
    for (int i = 0; i < fresh.size(); ++i) {
        const Descriptor& d = fresh.descriptor(i);
        if (d.initial.isValid()) {
            EXPECT_EQ(fresh.value(i), d.initial) << d.name.toStdString();
        }
        if (fresh.value(i) != f.model.value(i) || fresh.control(i).items != f.model.control(i).items
            || fresh.control(i).caption != f.model.control(i).caption)
            differing << d.name;
    }
    QStringList expected = {"TimeRecordInfoBeforeDTPEdit", "MaxDistanceToBaseStationEdit",
                            "TimeRegistrationAfteEndCallEdit"};
    for (int k = 1; k <= 4; ++k)
        expected << QStringLiteral("iButtonCommentEdit%1").arg(k);
    differing.sort();
    expected.sort();
    EXPECT_EQ(differing, expected);
}
