/*
 * Checks that SettingsModel and the widgets of ConfigPages agree. Every page control must exist
 * under its name inside the page area. Each must start with the model's value, enabled state and
 * visibility, and must keep matching the model after a decoded image, a reset or a change of model
 * view. The remaining tests drive the real widgets with QTest keys, mouse clicks and wheel events,
 * and check that the model receives the result of the setting's key filters, clamps, masks,
 * defaults and read-only rules. ExpectWidgetsShowModel is the shared check: it compares ShownValue
 * of each value-holding widget with model.value.
 */
#include "config_pages_fixture.h"

#include "config/model/ModelViews.h"
#include "config/ui/SettingWidgets.h"
#include "config/ConfigTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

namespace orbel::config::ui::test {
namespace {

using config::test::Build;
using config::test::Set;
using config::test::Setting;

// A descriptor with an empty page has no widget on the pages.
bool OnPages(const Descriptor& d) { return !d.page.isEmpty(); }

// Groups and labels hold no value of their own to compare with the model.
bool HoldsValue(const Descriptor& d) { return d.kind != ControlKind::Group && d.kind != ControlKind::Label; }

// Every control the model shows in widgets must show what the model holds.
void ExpectWidgetsShowModel(ConfigPages& pages, const SettingsModel& model)
{
    for (int i = 0; i < model.size(); ++i) {
        const Descriptor& d = model.descriptor(i);
        if (!OnPages(d) || !HoldsValue(d))
            continue;
        EXPECT_EQ(ShownValue(pages.widget(d.name)), model.value(i)) << d.name.toStdString();
    }
}

// Requires a bound widget for every descriptor that has a page: the names must match, the widget
// must lie in the area, and the widget must have an accessible name.
TEST_F(ConfigPagesTest, EveryControlOfThePagesIsABoundWidgetInsideThePageArea)
{
    int bound = 0;
    for (int i = 0; i < model().size(); ++i) {
        const Descriptor& d = model().descriptor(i);
        if (!OnPages(d))
            continue;
        QWidget* w = pages.widget(d.name);
        ASSERT_NE(w, nullptr) << d.name.toStdString();
        EXPECT_EQ(w->objectName(), d.name);
        // The page area itself may serve as a control's widget, so it counts as lying inside the
        // area.
        EXPECT_TRUE(w == &area || area.isAncestorOf(w)) << d.name.toStdString() << " is not on any page";
        // findChild must return this same widget, so no other widget in the area carries the name.
        // The area is not its own child, which is why the expected result is nullptr when the
        // control is the area itself.
        EXPECT_EQ(area.findChild<QWidget*>(d.name), w == &area ? nullptr : w) << d.name.toStdString();
        // Tab widgets are exempt from the accessible-name rule.
        if (!qobject_cast<QTabWidget*>(w)) {
            EXPECT_FALSE(w->accessibleName().isEmpty()) << d.name.toStdString();
        }
        ++bound;
    }
    EXPECT_GT(bound, 0);
}

TEST_F(ConfigPagesTest, ControlsStartAsTheModelSays)
{
    ExpectWidgetsShowModel(pages, model());
    for (int i = 0; i < model().size(); ++i) {
        const Descriptor& d = model().descriptor(i);
        QWidget* w = pages.widget(d.name);
        // Tab widgets, and the page widget that is the control itself, are left out of the state
        // comparison.
        if (!OnPages(d) || qobject_cast<QTabWidget*>(w) || pages.page(pages.pathOf(d.name)) == w)
            continue;
        // isEnabledTo(parent) and isHidden read the widget's own flags, so a disabled panel or an
        // unshown page above the control does not hide a mismatch with the model.
        EXPECT_EQ(w->isEnabledTo(w->parentWidget()), model().control(i).enabled) << d.name.toStdString();
        EXPECT_EQ(w->isHidden(), !model().control(i).visible) << d.name.toStdString();
    }
}

TEST_F(ConfigPagesTest, DecodedImageShowsInEveryWidget)
{
    // The source model sets one setting of each kind: text, checkable group, list index, track
    // bar, spin box and check box. Build turns it into an image, which is then decoded into the
    // pages' model.
    SettingsModel source;
    const std::vector<Setting> settings{
        {"CourseEdit", "45"},
        {"SendMessageTimeGroupBox", false},
        {"TypeTCComboBox", 3},
        {"RegMicrophTrackBar", 4},
        {"TimeOffIGNSpinEdit", 7},
        {"TochkaDostupaAPN_SIM1Edit", "m2m.example"},
        {"BenzinCheckBox", true},
    };
    Set(source, settings);
    ApplyConfigImage(model(), Build(source));

    ExpectWidgetsShowModel(pages, model());
    EXPECT_EQ(widget<QLineEdit>("CourseEdit")->text(), "45");
    EXPECT_FALSE(widget<QGroupBox>("SendMessageTimeGroupBox")->isChecked());
    EXPECT_EQ(widget<QComboBox>("TypeTCComboBox")->currentIndex(), 3);
    EXPECT_EQ(widget<QSlider>("RegMicrophTrackBar")->value(), 4);
    EXPECT_EQ(widget<QSpinBox>("TimeOffIGNSpinEdit")->value(), 7);
    EXPECT_EQ(widget<QLineEdit>("TochkaDostupaAPN_SIM1Edit")->text(), "m2m.example");
    EXPECT_TRUE(widget<QCheckBox>("BenzinCheckBox")->isChecked());
}

// A stored value outside the spin edit's range is shown as it will be written back.
TEST_F(ConfigPagesTest, SpinEditShowsAnOutOfRangeValue)
{
    // Both 0 and 200 must reach the spin box unchanged. Afterwards the model still holds 200, so
    // showing a value outside the range does not clamp it and write it back.
    model().setNumber(NumberCtl<"CutoffAngleSpinEdit">, 0);
    EXPECT_EQ(widget<QSpinBox>("CutoffAngleSpinEdit")->value(), 0);
    model().setNumber(NumberCtl<"CutoffAngleSpinEdit">, 200);
    EXPECT_EQ(widget<QSpinBox>("CutoffAngleSpinEdit")->value(), 200);
    EXPECT_EQ(model().control("CutoffAngleSpinEdit").number, 200);
}

TEST_F(ConfigPagesTest, ResetToDefaultsShowsInEveryWidget)
{
    // A setting is changed first, so the reset has something to undo and the widget must follow it
    // back.
    model().setText(TextCtl<"CourseEdit">, "77");
    config::test::ResetToDefaultsForTest(f, TerminalModel::M2614);
    ExpectWidgetsShowModel(pages, model());
}

// One typing case: the field, the keys typed, and the text expected both in the widget and in the
// model.
struct TypingCase {
    const char* name;
    const char* keys;
    const char* shown;
};

class ConfigPagesTyping : public ConfigPagesTest, public ::testing::WithParamInterface<TypingCase> {};

// Keys typed into the real widget run the key filter and the change clamp of the setting.
TEST_P(ConfigPagesTyping, KeysRunTheEditingRules)
{
    const TypingCase& c = GetParam();
    f.form.click("ERAButton"); // the vehicle page is usable with the service on
    auto* edit = widget<QLineEdit>(c.name);
    ASSERT_NE(edit, nullptr);
    // Select-all plus Backspace empties the field, so the typed keys start from nothing.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, QString::fromUtf8(c.keys));
    EXPECT_EQ(edit->text(), QString::fromUtf8(c.shown));
    // The model must hold exactly the filtered text, so the rules act before the model stores
    // anything.
    EXPECT_EQ(model().text(QString::fromUtf8(c.name)), QString::fromUtf8(c.shown));
}

// Sample traces: "99999" in CourseEdit ends as "180" and "1a2" loses the letter. A "+" survives
// only as the first character. "2.55" shows as "2,5" and "150" as "100". "abio" becomes "AB": the
// letters are upper-cased and i and o are dropped.
INSTANTIATE_TEST_SUITE_P(Rules, ConfigPagesTyping,
                         ::testing::Values(TypingCase{"CourseEdit", "99999", "180"},
                                           TypingCase{"CourseEdit", "1a2", "12"},
                                           TypingCase{"TelephoneNumberOutCallEdit", "+7+9", "+79"},
                                           TypingCase{"TelephoneNumberOutCallEdit", "7+9", "79"},
                                           TypingCase{"ValueSharpAccelerationEdit", "2.55", "2,5"},
                                           TypingCase{"ValueSharpAccelerationEdit", "150", "100"},
                                           TypingCase{"numberTC", "abio", "AB"}));

// Keys overwrite a mask in place past its separators; cutting it shorter is undone.
TEST_F(ConfigPagesTest, MaskEditsKeepTheirPositions)
{
    const QString name = QStringLiteral("IPTelematServer1MaskEdit");
    ASSERT_TRUE(pages.showControl(name));
    auto* edit = widget<QLineEdit>(name);
    edit->setFocus();
    // Typing starts at position 0 and overwrites the mask in place.
    edit->setCursorPosition(0);
    // The six digits fill the groups, the separator dots are stepped over and 'a' is rejected.
    // That leaves "010.001", seven characters, which is why the cursor ends at 7.
    QTest::keyClicks(edit, QStringLiteral("010a001"));
    EXPECT_EQ(model().text(name), "010.001.   .   ");
    EXPECT_EQ(edit->cursorPosition(), 7);
    // Backspace blanks one position and keeps the dots, so the later groups do not shift left.
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(model().text(name), "010.00 .   .   ");
    // Deleting the whole selection would shorten the mask; the text stays as it was and the model
    // still equals the widget.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(edit->text(), "010.00 .   .   ");
    EXPECT_EQ(model().text(name), edit->text());
}

TEST_F(ConfigPagesTest, LeavingAnEmptyEditSetsItsDefault)
{
    // The left signal is emitted directly instead of moving the focus, which makes the default
    // fill-in the only effect under test.
    auto* edit = widget<FieldEdit>("CourseEdit");
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    // While the field is being edited the model accepts empty text; the default of "10" is applied
    // only when the field is left.
    ASSERT_EQ(model().text(TextCtl<"CourseEdit">), "");
    emit edit->left();
    EXPECT_EQ(edit->text(), "10");
}

TEST_F(ConfigPagesTest, SpinButtonsStepTheEditAndWrap)
{
    // The spin buttons are a sibling of the edit, found by the edit's name plus "SpinButtons".
    auto* spin = pages.widget("CourseEdit")->parentWidget()->findChild<SpinButtons*>("CourseEditSpinButtons");
    ASSERT_NE(spin, nullptr);
    // Starting at 180, up gives 5 and then down gives 180 again, so stepping wraps past both ends
    // of the range.
    model().setText(TextCtl<"CourseEdit">, "180");
    ASSERT_TRUE(pages.showControl("CourseEdit"));
    QTest::mouseClick(spin->upButton(), Qt::LeftButton);
    EXPECT_EQ(widget<QLineEdit>("CourseEdit")->text(), "5");
    QTest::mouseClick(spin->downButton(), Qt::LeftButton);
    EXPECT_EQ(widget<QLineEdit>("CourseEdit")->text(), "180");
}

// Scrolling a page over a list, spin box or track bar leaves its setting as it
// was; the wheel changes a field only while the field has the keyboard focus.
TEST_F(ConfigPagesTest, TheWheelChangesOnlyTheFocusedField)
{
    // Builds a one-notch-per-step wheel event (angle delta 120 times steps) at point (5, 5) and
    // sends it straight to the widget, without the widget having focus.
    const auto wheel = [](QWidget* w, int steps) {
        QWheelEvent event(QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120 * steps), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &event);
    };
    int tried = 0;
    for (int i = 0; i < model().size(); ++i) {
        const Descriptor& d = model().descriptor(i);
        if (!OnPages(d)
            || (d.kind != ControlKind::ComboBox && d.kind != ControlKind::SpinEdit && d.kind != ControlKind::TrackBar))
            continue;
        QWidget* w = pages.widget(d.name);
        // Disabled widgets are skipped.
        if (!w->isEnabled())
            continue;
        const QVariant before = model().value(i);
        // Up, down and up leave a net step of one, so a widget that took the wheel without focus
        // would show a changed value.
        wheel(w, 1);
        wheel(w, -1);
        wheel(w, 1);
        EXPECT_EQ(model().value(i), before) << d.name.toStdString();
        ++tried;
    }
    // More than ten widgets must have been tried, so the loop cannot pass empty.
    EXPECT_GT(tried, 10);

    for (const char* name : {"CutoffAngleSpinEdit", "RegMicrophTrackBar"}) {
        ASSERT_TRUE(pages.showControl(name));
        QWidget* w = pages.widget(name);
        // Focus lands only in the active window, and focus arrives through events, so the test
        // waits until hasFocus turns true.
        QApplication::setActiveWindow(&area);
        w->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->hasFocus(); })) << name;
        const QVariant before = model().value(model().indexOf(name));
        wheel(w, 1);
        // At the top of its range one step up changes nothing; two steps down then go one below
        // the start.
        if (model().value(model().indexOf(name)) == before)
            wheel(w, -2); // it was at the top of its range
        EXPECT_NE(model().value(model().indexOf(name)), before) << name;
    }
}

TEST_F(ConfigPagesTest, ClicksReachTheModelAndItsRules)
{
    // The emergency-call pages open with the service, whose switch stays usable beside their tabs.
    ASSERT_TRUE(pages.showControl("BenzinCheckBox"));
    // Before the service is switched on, the fuel check box is disabled.
    EXPECT_FALSE(pages.widget("BenzinCheckBox")->isEnabled());
    auto* era = qobject_cast<QScrollArea*>(pages.widget("ERAPanel3"));
    ASSERT_NE(era, nullptr);
    EXPECT_FALSE(era->widget()->isEnabled());
    EXPECT_TRUE(era->verticalScrollBar()->isEnabled()) << "the page can still be read to its end";
    // This click switches the service on, which enables the page content and changes the button
    // caption; the second click below switches it off and disables the check box again.
    click("ERAButton");
    EXPECT_TRUE(era->widget()->isEnabled());
    EXPECT_EQ(widget<QPushButton>("ERAButton")->text(), "Запретить услугу ЭРА");
    click("BenzinCheckBox");
    EXPECT_TRUE(model().checked(CheckCtl<"BenzinCheckBox">));
    click("ERAButton");
    EXPECT_FALSE(pages.widget("BenzinCheckBox")->isEnabled());

    // A zone switched to a circle shows its radius edit instead of the second corner.
    click("NumberGeoZoneCheckBox2");
    EXPECT_TRUE(pages.widget("GeoZonePanel2")->isEnabled());
    click("TypeGeoZoneLabel2");
    EXPECT_EQ(widget<ToggleLabel>("TypeGeoZoneLabel2")->text(), "окружность");
    EXPECT_FALSE(pages.widget("RadEdit2")->isHidden());
    EXPECT_TRUE(pages.widget("MaskSH2")->isHidden());
    EXPECT_FALSE(pages.widget("MaskDL2")->isEnabled());
}

// Tab goes through a geozone row in the order of its shape's fields.
TEST_F(ConfigPagesTest, GeozoneRowTabOrderFollowsTheShape)
{
    // What Tab reaches next: labels and panels between take no focus.
    const auto nextTabStop = [](QWidget* w) {
        // Steps along the focus chain past every widget that takes no Tab focus.
        do
            w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus));
        return w;
    };
    // True only when each name in the list is the next Tab stop after the one before it.
    const auto follows = [&](const QStringList& order) {
        for (qsizetype k = 1; k < order.size(); ++k)
            if (nextTabStop(pages.widget(order[k - 1])) != pages.widget(order[k]))
                return false;
        return true;
    };
    // The first chain runs through the two corner pairs; after the type toggle, the radius edit
    // takes the place of the second corner.
    EXPECT_TRUE(follows({"NameGeoEdit3", "MaskSH3_t", "MaskDL3_t", "MaskSH3", "MaskDL3", "DopuskGeoEdit3"}));
    f.form.click("TypeGeoZoneLabel3");
    EXPECT_TRUE(follows({"NameGeoEdit3", "MaskSH3_t", "MaskDL3_t", "RadEdit3", "DopuskGeoEdit3"}));
}

TEST_F(ConfigPagesTest, ReadOnlyListKeepsItsEntry)
{
    // Choosing this interface makes the COM1 speed list read-only.
    f.form.select("InterfaceCOM1ComboBox", QStringLiteral("Датчик уровня топлива"));
    auto* speed = widget<ChoiceBox>("BaudRateCOM1ComboBox");
    ASSERT_TRUE(speed->isReadOnly());
    const int before = speed->currentIndex();
    speed->setFocus();
    // Both a Down key and a direct activated(0) are tried; neither may move the list or the
    // model's index.
    QTest::keyClick(speed, Qt::Key_Down);
    emit speed->activated(0);
    EXPECT_EQ(speed->currentIndex(), before);
    EXPECT_EQ(model().index(ListCtl<"BaudRateCOM1ComboBox">), before);
}

// One model-view case: the terminal, its hardware string and the expected visibility of the
// analog/digital, universal and RTK tabs.
struct ViewCase {
    TerminalModel terminal;
    const char* hardware;
    bool analog;
    bool universal;
    bool rtk;
};

class ConfigPagesModelView : public ConfigPagesTest, public ::testing::WithParamInterface<ViewCase> {};

// Tells whether the tab of the page at path is visible in the tab widget of parent.
bool TabShown(ConfigPages& pages, const QString& parent, const QString& path)
{
    QTabWidget* tabs = pages.pageControl(parent);
    return tabs->isTabVisible(tabs->indexOf(pages.page(path)));
}

TEST_P(ConfigPagesModelView, ShowsTheTabsOfTheModel)
{
    const ViewCase& c = GetParam();
    ApplyModelView(model(), c.terminal, QString::fromLatin1(c.hardware));
    EXPECT_EQ(TabShown(pages, "Периферия", "Периферия > Аналоговые входы"), c.analog);
    EXPECT_EQ(TabShown(pages, "Периферия", "Периферия > Дискретные входы"), c.analog);
    EXPECT_EQ(TabShown(pages, "Периферия", "Периферия > Универсальн. входы"), c.universal);
    EXPECT_EQ(TabShown(pages, "GNSS", "GNSS > RTK"), c.rtk);
    // When the universal tab is shown, it also becomes the current page of the peripherals tabs.
    if (c.universal) {
        EXPECT_EQ(pages.pageControl("Периферия")->currentWidget(), pages.page("Периферия > Универсальн. входы"));
    }
}

// For example, M2611 shows RTK with "2.1" but not with "2.0", and M2612 shows the universal tab in
// place of the analog and digital ones.
INSTANTIATE_TEST_SUITE_P(Models, ConfigPagesModelView,
                         ::testing::Values(ViewCase{TerminalModel::None, "", true, false, true},
                                           ViewCase{TerminalModel::M2611, "2.1", true, false, true},
                                           ViewCase{TerminalModel::M2611, "2.0", true, false, false},
                                           ViewCase{TerminalModel::M2612, "2.1", false, true, false},
                                           ViewCase{TerminalModel::M2614, "1.5", true, false, true}));

TEST_F(ConfigPagesTest, DisconnectAfter2612RestoresTheAnalogPage)
{
    // Going from M2612 to no terminal must bring the analog tab back, hide the universal tab and
    // make the analog page current again.
    ApplyModelView(model(), TerminalModel::M2612, "2.1");
    ApplyModelView(model(), TerminalModel::None, "");
    EXPECT_TRUE(TabShown(pages, "Периферия", "Периферия > Аналоговые входы"));
    EXPECT_FALSE(TabShown(pages, "Периферия", "Периферия > Универсальн. входы"));
    EXPECT_EQ(pages.pageControl("Периферия")->currentWidget(), pages.page("Периферия > Аналоговые входы"));
}

} // namespace
} // namespace orbel::config::ui::test
