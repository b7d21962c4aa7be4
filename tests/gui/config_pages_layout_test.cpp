/*
 * Checks where the configuration pages place their controls and what the layout shows. It covers
 * which group box holds which control and which titled group encloses a field. It also covers
 * which captions appear, how spin boxes wrap, how clear buttons look, how checkable boxes enable
 * their rows, how device groups move between port columns and how wide identifier edits are. Each
 * test starts from the ConfigPagesTest fixture's fresh form and pages, drives the form or the
 * model, and then reads the widget tree. EnclosingBox climbs from a widget to the nearest group
 * box, and ShownLabels collects caption texts under a root.
 */
#include "config_pages_fixture.h"

#include "config/ui/SettingWidgets.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLCDNumber>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace orbel::config::ui::test {
namespace {

// The search starts at the parent, so a group box passed in returns the box around it rather than
// itself, which lets a nested call climb two levels. The function returns nullptr when no ancestor
// is a group box.
QGroupBox* EnclosingBox(QWidget* w)
{
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto* box = qobject_cast<QGroupBox*>(p))
            return box;
    return nullptr;
}

// Texts of the labels of `root` that are shown whenever `root` is.
QStringList ShownLabels(QWidget* root)
{
    QStringList texts;
    // findChildren searches recursively, and isVisibleTo(root) keeps the labels that would show
    // whenever root does, so a page that is not the current tab can still be checked. ToggleLabel
    // widgets are skipped because they are label controls, not captions.
    for (QLabel* label : root->findChildren<QLabel*>())
        if (label->isVisibleTo(root) && !qobject_cast<ToggleLabel*>(label))
            texts << label->text();
    return texts;
}

// Pairs a group box's name with a control that must lie somewhere inside that box.
struct Holds {
    const char* box;
    const char* control;
};

TEST_F(ConfigPagesTest, GroupBoxesHoldTheirControls)
{
    for (const Holds& c : {Holds{"iButtonGroupBox", "iButtonIDCodeEdit1"}, Holds{"iButtonGroupBox", "IDSensorButton4"},
                           Holds{"iButtonGroupBox", "ClearIDSensor2"}, Holds{"WireGroupBox", "WirePanel"},
                           Holds{"WireGroupBox", "UseWireSensorGroupBox3"},
                           Holds{"UseWireSensorGroupBox2", "IDSensorEdit2"},
                           Holds{"UseWireSensorGroupBox2", "ClearIDSensor6"}, Holds{"CPGroupBox", "MaskEdit_sh"},
                           Holds{"CPGroupBox", "MaskEdit_dl"}, Holds{"CPGroupBox", "CPCommentEdit"},
                           Holds{"SIM2GroupBox", "TochkaDostupaAPN_SIM2Edit"}}) {
        // isAncestorOf accepts any depth, so a control inside a row panel inside the box still
        // counts.
        EXPECT_TRUE(pages.widget(c.box)->isAncestorOf(pages.widget(c.control))) << c.box << " " << c.control;
    }
    // A key's buttons stand in its row, beside its identifier edit.
    for (int k = 1; k <= 4; ++k) {
        QWidget* row = pages.widget(QStringLiteral("iButtonIDCodeEdit%1").arg(k))->parentWidget();
        EXPECT_EQ(pages.widget(QStringLiteral("IDSensorButton%1").arg(k))->parentWidget(), row) << k;
        EXPECT_EQ(pages.widget(QStringLiteral("ClearIDSensor%1").arg(k))->parentWidget(), row) << k;
    }
}

// A titled group box of the pages holds at least one control.
TEST_F(ConfigPagesTest, NoTitledGroupBoxIsEmpty)
{
    // For each descriptor whose widget is a group box placed on a page, the other descriptors are
    // scanned until one of their widgets lies inside the box. Boxes with an empty page are
    // skipped.
    for (int i = 0; i < model().size(); ++i) {
        const Descriptor& d = model().descriptor(i);
        auto* box = qobject_cast<QGroupBox*>(pages.widget(d.name));
        if (!box || d.page.isEmpty())
            continue;
        bool holds = false;
        for (int j = 0; j < model().size() && !holds; ++j)
            holds = j != i && pages.widget(model().descriptor(j).name)
                && box->isAncestorOf(pages.widget(model().descriptor(j).name));
        EXPECT_TRUE(holds) << d.name.toStdString();
    }
}

// A control name and the exact UTF-8 title of the nearest group box around it.
struct Titled {
    const char* control;
    const char* box;
};

TEST_F(ConfigPagesTest, ControlsStandInTheGroupOfTheirColumn)
{
    for (const Titled& c : {Titled{"PorogDAOnIGN_XEdit", "зажигание включено"},
                            Titled{"TimeMeasuredAccelerationIGNOnEdit", "зажигание включено"},
                            Titled{"PorogDAOffIGN_XEdit", "зажигание выключено"},
                            Titled{"TimeMeasuredAccelerationIGNOffEdit", "зажигание выключено"},
                            Titled{"ControlSecurityDigInIGNCheckBox", "Тревожные входы"},
                            Titled{"ActivateBlockingCheckBox", "Действия по срабатыванию"},
                            Titled{"EnablePhoneNumberEdit5",
                                   "Телефонные номера, с которых разрешен прием входящих вызовов и SMS"},
                            Titled{"UPLimitValueTemperatEdit3", "Границы значений температуры, °С"}}) {
        QGroupBox* box = EnclosingBox(pages.widget(c.control));
        // ASSERT ends the whole test on a control that lies outside every group box, before
        // title() is called on null.
        ASSERT_NE(box, nullptr) << c.control;
        EXPECT_EQ(box->title(), QString::fromUtf8(c.box)) << c.control;
    }
    // The Y edit sits two boxes deep: its column box lies inside an outer box whose title must
    // match exactly, including the padding spaces.
    EXPECT_EQ(EnclosingBox(EnclosingBox(pages.widget("PorogDAOffIGN_YEdit")))->title(),
              " Пороговые значения для определения факта ДТП ");
    // The Z edits of the two columns must get different accessible names, so each name has to
    // carry its column.
    EXPECT_NE(pages.widget("PorogDAOnIGN_ZEdit")->accessibleName(), pages.widget("PorogDAOffIGN_ZEdit")->accessibleName());
    // ShownLabels inspects the page widget itself, so these captions are checked even while their
    // page is not the current tab.
    EXPECT_TRUE(ShownLabels(pages.page("ЭРА ГЛОНАСС > Настройки вызова"))
                    .contains("Прекратить Экстренный Вызов при нажатии"));
    EXPECT_TRUE(ShownLabels(pages.page("ЭРА ГЛОНАСС > Белый список"))
                    .contains("Список сетей GSM, в которых разрешена пакетная передача данных. Если этот список "
                              "пуст, то пакетная передача данных запрещена MCC (Mobile Country Code) / MNC(Mobile "
                              "Network Code)"));
}

// The label controls are the captions of the second point and the averaging
// time; the edits beside them add none of their own, whatever the zone's shape.
TEST_F(ConfigPagesTest, EditsBesideALabelControlShowNoSecondCaption)
{
    // Each caption must appear exactly once among the labels visible under root. A count of zero
    // means it vanished, and a count of two means an edit added its own copy beside the label
    // control.
    const auto expectEachOnce = [](QWidget* root, const QStringList& captions) {
        const QStringList shown = ShownLabels(root);
        for (const QString& caption : captions)
            EXPECT_EQ(shown.count(caption), 1) << caption.toStdString() << " in " << shown.join(" | ").toStdString();
    };
    expectEachOnce(pages.widget("GeoZonePanel1"), {"широта 2т.", "долгота 2т."});
    // Enables zone 1 and clicks its type label, after which the radius caption and the
    // second-point longitude caption must each still appear once.
    f.form.click("NumberGeoZoneCheckBox1");
    f.form.click("TypeGeoZoneLabel1");
    expectEachOnce(pages.widget("GeoZonePanel1"), {"радиус", "долгота 2т."});
    // The label and its edit are both made visible first, because ShownLabels would otherwise miss
    // the label and count zero.
    model().setVisible("TimeAvaregingLabel", true);
    model().setVisible("TimeAvaregingEditText", true);
    expectEachOnce(pages.page("GNSS > RTK"), {"Время усреднения координат, минут"});
    // The buddy link is what ties each label control to the edit beside it in place of a second
    // caption.
    EXPECT_EQ(qobject_cast<QLabel*>(pages.widget("SecondPointLabel1"))->buddy(), pages.widget("MaskSH1"));
    EXPECT_EQ(qobject_cast<QLabel*>(pages.widget("TimeAvaregingLabel"))->buddy(), pages.widget("TimeAvaregingEditText"));
    EXPECT_TRUE(pages.widget("RadEdit1")->accessibleName().endsWith("радиус"));
}

TEST_F(ConfigPagesTest, TrackBarsEchoTheirPositionInNamedDisplays)
{
    for (const auto& [bar, display] : {std::pair{"RegMicrophTrackBar", "MicrLEDDisplay"},
                                       std::pair{"RegDinamikTrackBar", "DinamikLEDDisplay"}}) {
        // Setting only the model value must update the display with no widget interaction, and the
        // display must read back 4 through intValue.
        model().setNumber(QString::fromLatin1(bar), 4);
        // The display is found by object name under the whole tab area, because pages.widget
        // reaches only model controls.
        auto* lcd = area.findChild<QLCDNumber*>(QString::fromLatin1(display));
        ASSERT_NE(lcd, nullptr) << display;
        EXPECT_EQ(lcd->intValue(), 4) << display;
        // The display must lie inside the track bar's own parent, that is, in the same row or
        // panel.
        EXPECT_TRUE(pages.widget(bar)->parentWidget()->isAncestorOf(lcd)) << display;
    }
}

// A spin control's name and whether stepping past its limits wraps around.
struct WrapCase {
    const char* name;
    bool wraps;
};

// Each instance gets the ConfigPagesTest setup plus one WrapCase.
class ConfigPagesSpinWrap : public ConfigPagesTest, public ::testing::WithParamInterface<WrapCase> {};

// Only the spin edits the editing rules name wrap; the widget and the form agree.
TEST_P(ConfigPagesSpinWrap, UpFromTheMaximum)
{
    const WrapCase& c = GetParam();
    const QString name = QString::fromLatin1(c.name);
    auto* spin = widget<QSpinBox>(name);
    ASSERT_NE(spin, nullptr);
    // The limits are read from the widget, so the test needs no knowledge of each setting's range.
    const int low = spin->minimum();
    const int high = spin->maximum();
    EXPECT_EQ(spin->wrapping(), c.wraps);

    model().setNumber(name, high);
    // Steps the widget and then reads the model. A wrapping spin at its maximum goes to its
    // minimum (a range of 0..59 at 59 gives 0), while a non-wrapping spin stays at the maximum.
    spin->stepUp();
    EXPECT_EQ(model().number(name), c.wraps ? low : high);

    model().setNumber(name, low);
    // The opposite step goes through the form and is read from the widget, so both directions
    // between widget and model are checked.
    f.form.spinDown(name);
    EXPECT_EQ(spin->value(), c.wraps ? high : low);
}

// Two wrapping spins and two non-wrapping ones.
INSTANTIATE_TEST_SUITE_P(Rules, ConfigPagesSpinWrap,
                         ::testing::Values(WrapCase{"TimeOffIGNSpinEdit", true}, WrapCase{"IntervalPingSpinEdit", true},
                                           WrapCase{"CutoffAngleSpinEdit", false},
                                           WrapCase{"ValueSensorAngleSpinEdit", false}));

TEST_F(ConfigPagesTest, CommandsAreButtonsAndClearButtonsShowAnIcon)
{
    // Checks ClearIDSensor1 to ClearIDSensor7: each must be a push button with a non-null icon and
    // an accessible name that holds the removal wording.
    for (int b = 1; b <= 7; ++b) {
        auto* clear = widget<QPushButton>(QStringLiteral("ClearIDSensor%1").arg(b));
        ASSERT_NE(clear, nullptr);
        EXPECT_FALSE(clear->icon().isNull()) << b;
        EXPECT_TRUE(clear->accessibleName().contains("удалить ID")) << b;
    }
    EXPECT_EQ(widget<QPushButton>("ScanCANButton")->text(), "Сканировать шину");
}

// Unchecking a box with a check box disables its rows even where the model
// enables a row on its own; the rules' own disabling still holds when it is checked.
TEST_F(ConfigPagesTest, BoxesWithACheckBoxGovernTheirRows)
{
    // The page widget is disabled even though the model marks the control enabled, because the
    // unchecked group box over it takes precedence.
    EXPECT_FALSE(pages.widget("CodeCheckBalanceSIM1Edit")->isEnabled());
    EXPECT_TRUE(model().control("CodeCheckBalanceSIM1Edit").enabled);

    EXPECT_FALSE(pages.widget("iButtonIDCodeEdit1")->isEnabled());
    f.form.click("iButtonGroupBox");
    // The checks below only mean something if the click really checked the box.
    ASSERT_TRUE(model().checked(CheckCtl<"iButtonGroupBox">));
    EXPECT_TRUE(pages.widget("iButtonIDCodeEdit1")->isEnabled());
    EXPECT_TRUE(pages.widget("ClearIDSensor1")->isEnabled());
    // This button stays disabled even though its box is checked, because the fixture connects no
    // terminal.
    EXPECT_FALSE(pages.widget("IDSensorButton1")->isEnabled()) << "no terminal is connected";
    EXPECT_FALSE(pages.widget("UseWireSensorGroupBox1")->isEnabled());

    // Clicking the wire box unchecks the iButton box, so the rows of the iButton box become
    // disabled again.
    f.form.click("WireGroupBox");
    ASSERT_FALSE(model().checked(CheckCtl<"iButtonGroupBox">));
    EXPECT_FALSE(pages.widget("iButtonIDCodeEdit1")->isEnabled());
    EXPECT_TRUE(pages.widget("UseWireSensorGroupBox1")->isEnabled());
    // UseWireSensorGroupBox1 is now enabled but still unchecked, so its edit stays disabled until
    // the next click. The second sensor's edit is unaffected by that click.
    EXPECT_FALSE(pages.widget("IDSensorEdit1")->isEnabled());
    f.form.click("UseWireSensorGroupBox1");
    EXPECT_TRUE(pages.widget("IDSensorEdit1")->isEnabled());
    EXPECT_FALSE(pages.widget("IDSensorEdit2")->isEnabled());
}

// A device group stands under the port that holds its device and moves with it.
TEST_F(ConfigPagesTest, DeviceGroupsFollowThePortOfTheirDevice)
{
    // The checks compare x positions within this page. COM1's box is found by climbing from its
    // combo, while COM2's box is found by name.
    const QString page = QStringLiteral("Периферия > RS-232");
    QWidget* garmin = pages.widget("GarminGroupBox");
    QWidget* com1 = EnclosingBox(pages.widget("InterfaceCOM1ComboBox"));
    QWidget* com2 = pages.widget("COM2GroupBox");
    ASSERT_TRUE(pages.showPage(page));
    // Positions are read after the layout settled, never while reading them:
    // the order in which a comparison evaluates its two sides is unspecified.
    const auto left = [&](QWidget* w) { return w->mapTo(pages.page(page), QPoint(0, 0)).x(); };
    // A relayout posts further layout events: run the loop until the group has
    // stayed put for three rounds.
    const auto settle = [&] {
        // Runs at most 20 rounds and stops once the group's x position has stayed the same for
        // three rounds in a row; any move resets the counter to zero.
        for (int round = 0, still = 0, before = left(garmin); round < 20 && still < 3; ++round) {
            QCoreApplication::processEvents();
            still = left(garmin) == before ? still + 1 : 0;
            before = left(garmin);
        }
    };
    settle();
    // COM1's column starts left of COM2's, which the moves checked below rely on.
    ASSERT_LT(left(com1), left(com2));

    // Choosing the device on COM2 must move its group into COM2's column, below the port box (a
    // larger y).
    f.form.select("InterfaceCOM2ComboBox", QStringLiteral("GARMIN FMI"));
    settle();
    ASSERT_FALSE(garmin->isHidden());
    EXPECT_EQ(left(garmin), left(com2));
    EXPECT_GT(garmin->mapTo(pages.page(page), QPoint(0, 0)).y(), com2->mapTo(pages.page(page), QPoint(0, 0)).y());

    // Moving the device to COM1 must bring the group to COM1's x, and VideoGroupBox, which no port
    // holds, stays at COM1's x as well.
    f.form.select("InterfaceCOM1ComboBox", QStringLiteral("GARMIN FMI"));
    settle();
    EXPECT_EQ(left(garmin), left(com1));
    EXPECT_EQ(left(pages.widget("VideoGroupBox")), left(com1)) << "a group no port placed stays under COM1";
}

// A 1-Wire identifier shows all of its 16 hexadecimal digits.
TEST_F(ConfigPagesTest, KeyIdentifiersShowAllSixteenDigits)
{
    for (const char* name : {"iButtonIDCodeEdit1", "IDSensorEdit1"}) {
        SCOPED_TRACE(name);
        auto* edit = widget<QLineEdit>(name);
        ASSERT_NE(edit, nullptr);
        // The minimum width must fit sixteen zeros in the edit's own font, with each zero standing
        // for one hexadecimal digit.
        EXPECT_GE(edit->minimumWidth(), edit->fontMetrics().horizontalAdvance(QStringLiteral("0000000000000000")));
    }
}

} // namespace
} // namespace orbel::config::ui::test
