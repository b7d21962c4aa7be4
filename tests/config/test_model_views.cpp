/*
 * Exercises the per-model view rules. ApplyModelView sets visibility, enabling, list contents and
 * selections in a SettingsModel from a terminal model and a hardware version string. ModelMenuView
 * gives the matching menu flags. SetConfigurationView switches between the interactive and offline
 * views and retitles the main window. Several tests call these in sequence on one model, so they
 * also show which later call overrides an earlier one.
 */
#include "ConfigTestSupport.h"
#include "FormTestSupport.h"

#include "config/model/ModelViews.h"

using namespace orbel::config;
using orbel::TerminalModel;
using namespace orbel::config::test;

TEST(ModelViews, HardwareVersionTests)
{
    struct Case {
        TerminalModel model;
        const char* hardware;
        bool rtkTab;
        bool sim2;
        bool formatSd;
        bool rtkUpdate;
    };
    // Each row gives the expected RTK tab visibility, SIM2 enabling (checked on both its group box
    // and its PIN field), SD card formatting and RTK update flags. Versions are not compared as
    // plain decimals: "1.2.1" enables SIM2 on the 2614 where "1.5" does not. The Other and None
    // models turn everything on, with a version or without one.
    const Case cases[] = {
        {TerminalModel::M2611, "2.1", true, true, false, false},
        {TerminalModel::M2611, "2.0", false, false, false, false},
        {TerminalModel::M2614, "2.0", true, true, true, true},
        {TerminalModel::M2614, "1.5", true, false, false, true},
        {TerminalModel::M2614, "1.2.1", true, true, false, true},
        {TerminalModel::M2612, "2.1", false, true, false, false},
        {TerminalModel::Other, "1.0", true, true, true, true},
        {TerminalModel::None, "", true, true, true, true},
    };
    for (const Case& c : cases) {
        SettingsModel model;
        ApplyModelView(model, c.model, QString::fromLatin1(c.hardware));
        EXPECT_EQ(model.control("RTKTabSheet").visible, c.rtkTab) << int(c.model) << " " << c.hardware;
        EXPECT_EQ(model.control("SIM2GroupBox").enabled, c.sim2) << int(c.model) << " " << c.hardware;
        EXPECT_EQ(model.control("PIN2CodeMaskEdit").enabled, c.sim2) << int(c.model) << " " << c.hardware;
        const ModelMenus menus = ModelMenuView(c.model, QString::fromLatin1(c.hardware));
        EXPECT_EQ(menus.formatSdCardEnabled, c.formatSd) << int(c.model) << " " << c.hardware;
        EXPECT_EQ(menus.rtkUpdateVisible, c.rtkUpdate) << int(c.model) << " " << c.hardware;
    }
}

TEST(ModelViews, Model2612ShowsOnlyUniversalInputsUntilDisconnected)
{
    SettingsModel model;
    // The 2612 view hides the analog and digital pages and moves the inputs caption to the
    // universal page; the offline view applied afterwards brings them back and titles the window
    // from the given application name.
    ApplyModelView(model, TerminalModel::M2612, "2.0");
    EXPECT_FALSE(model.control("AnalogInputsTabSheet").visible);
    EXPECT_FALSE(model.control("DigitalInputsTabSheet").visible);
    EXPECT_TRUE(model.control("UniversalInputsTabSheet").visible);
    EXPECT_EQ(model.control("InputsPageControl").caption, QStringLiteral("Универсальн. входы"));
    EXPECT_FALSE(model.control("UseDigOutComboBox4").enabled);
    EXPECT_FALSE(model.control("EnableNoiseReductionCheckBox").enabled);
    SetConfigurationView(model, false, "OrbelConf");
    EXPECT_TRUE(model.control("AnalogInputsTabSheet").visible);
    EXPECT_FALSE(model.control("UniversalInputsTabSheet").visible);
    EXPECT_EQ(model.control("InputsPageControl").caption, QStringLiteral("Аналоговые входы"));
    EXPECT_EQ(model.control("MainWindow").caption, QStringLiteral("OrbelConf - Автономный режим работы"));
}

TEST(ModelViews, Model2611DisablesUpperInputsAndCom2)
{
    FormFixture f;
    // COM2 is set to GARMIN FMI first, so the test can see the 2611 view reset that selection to
    // index 0 and hide the Garmin box.
    f.form.select("InterfaceCOM2ComboBox", "GARMIN FMI");
    ApplyModelView(f.model, TerminalModel::M2611, "2.0");
    for (const char* name : {"AnalogInCheckBox3", "AveragingIntervalEdit5", "UseDigInComboBox6",
                             "ControlSecurityDigIn7CheckBox", "TimeActiveSignalDigInEdit7", "COM2GroupBox"})
        EXPECT_FALSE(f.model.control(name).enabled) << name;
    EXPECT_TRUE(f.model.control("AnalogInCheckBox2").enabled);
    EXPECT_EQ(f.model.index(ListCtl<"UseDigInComboBox6">), 0);
    EXPECT_EQ(f.model.control("UseDigInComboBox4").items.value(f.model.index(ListCtl<"UseDigInComboBox4">)),
              QStringLiteral("счетный вход 1"));
    // UseDigInComboBox5 has 18 entries under 2611, and UseDigInComboBox4 has 15 after switching to
    // Other, so the lists follow the last model applied.
    EXPECT_EQ(f.model.control("UseDigInComboBox5").items.size(), 18);
    EXPECT_EQ(f.model.index(ListCtl<"InterfaceCOM2ComboBox">), 0);
    EXPECT_FALSE(f.model.control("GarminGroupBox").visible);

    ApplyModelView(f.model, TerminalModel::Other, {});
    EXPECT_EQ(f.model.control("UseDigInComboBox4").items.size(), 15);
    EXPECT_EQ(f.model.index(ListCtl<"UseDigInComboBox7">), 8);
    EXPECT_TRUE(f.model.control("UseDigInComboBox7").enabled);
}

TEST(ModelViews, InteractiveView)
{
    FormFixture f;
    // The iButton group is checked before the interactive view is set; leaving interactive mode
    // disables its sensor buttons again.
    f.form.click("iButtonGroupBox");
    SetConfigurationView(f.model, true, "OrbelConf");
    EXPECT_EQ(f.model.control("MainWindow").caption, QStringLiteral("OrbelConf - Интерактивный режим работы"));
    EXPECT_TRUE(f.model.control("IDSensorButton1").enabled);
    EXPECT_FALSE(f.model.control("IDSensorButton5").enabled); // its sensor panel is disabled
    EXPECT_FALSE(f.model.control("ScanCANButton").enabled);
    EXPECT_TRUE(f.model.control("InfoPanel").enabled);
    SetConfigurationView(f.model, false, "OrbelConf");
    EXPECT_FALSE(f.model.control("IDSensorButton1").enabled);
}

// The 2611 and 2614 views leave the inputs pages where the user had them; only
// the universal inputs page, which they hide, gives way to the analog inputs.
TEST(ModelViews, Models2611And2614KeepTheInputsPage)
{
    struct Case {
        TerminalModel model;
        const char* before;
        const char* after;
    };
    // Unlike 2611 and 2614, the Other model moves even the digital inputs page back to the analog
    // one.
    const Case cases[] = {
        {TerminalModel::M2611, "Дискретные входы", "Дискретные входы"},
        {TerminalModel::M2614, "Дискретные входы", "Дискретные входы"},
        {TerminalModel::M2614, "Универсальн. входы", "Аналоговые входы"},
        {TerminalModel::Other, "Дискретные входы", "Аналоговые входы"},
    };
    for (const Case& c : cases) {
        SettingsModel model;
        model.setCaption("InputsPageControl", QString::fromUtf8(c.before));
        ApplyModelView(model, c.model, "2.1");
        EXPECT_EQ(model.control("InputsPageControl").caption, QString::fromUtf8(c.after)) << int(c.model) << " " << c.before;
    }
}
