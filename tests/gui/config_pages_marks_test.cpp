#include "config_pages_fixture.h"

#include "config/ConfigTestSupport.h"
#include "config/model/ModelViews.h"
#include "config/model/ResetDefaults.h"
#include "config/io/SettingsJson.h"
#include "config/ui/ModifiedMarks.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace orbel::config::ui::test {
namespace {

using config::test::Build;

TEST_F(ConfigPagesTest, EditsAreMarkedAndCountedUntilSaved)
{
    ModifiedMarks& marks = pages.marks();
    QSignalSpy counts(&marks, &ModifiedMarks::countChanged);
    ASSERT_EQ(marks.count(), 0);

    click("ModeAuditionCheckBox");
    f.form.type("CourseEdit", "45");
    EXPECT_EQ(marks.count(), 2);
    EXPECT_EQ(marks.modifiedNames(), (QStringList{"CourseEdit", "ModeAuditionCheckBox"}));
    EXPECT_TRUE(pages.widget("CourseEdit")->property("unsaved").toBool());
    ASSERT_FALSE(counts.isEmpty());
    EXPECT_EQ(counts.last().at(0).toInt(), 2);

    // Back to the saved value: no longer modified.
    f.form.type("CourseEdit", "10");
    EXPECT_EQ(marks.count(), 1);
    EXPECT_FALSE(pages.widget("CourseEdit")->property("unsaved").toBool());

    marks.markSaved();
    EXPECT_EQ(marks.count(), 0);
    EXPECT_FALSE(pages.widget("ModeAuditionCheckBox")->property("unsaved").toBool());
    EXPECT_EQ(counts.last().at(0).toInt(), 0);
}

// A ticked group box is marked on its caption; the fields it holds keep their
// own colours unless they changed themselves.
TEST_F(ConfigPagesTest, AGroupsMarkLeavesItsFieldsUnmarked)
{
    QWidget* field = pages.widget("IDSensorEdit1");
    ASSERT_NE(field, nullptr);
    if (!model().checked(CheckCtl<"WireGroupBox">))
        f.form.click("WireGroupBox");
    f.form.click("UseWireSensorGroupBox1");
    QCoreApplication::processEvents(); // the second change of one turn of the event loop is compared after it
    QWidget* group = pages.widget("UseWireSensorGroupBox1");
    ASSERT_TRUE(group->property("unsaved").toBool());
    EXPECT_FALSE(field->property("unsaved").toBool());
    // The marks are painted once the event loop runs: wait for the group's own.
    ASSERT_TRUE(QTest::qWaitFor([&] { return group->styleSheet().contains(QLatin1String("#fff1b8")); }));
    EXPECT_NE(field->palette().color(QPalette::Base), QColor(0xff, 0xf1, 0xb8)) << "painted as edited";
}

TEST_F(ConfigPagesTest, ConfigurationReadBecomesTheSavedState)
{
    SettingsModel source;
    source.setText(TextCtl<"CourseEdit">, "45");
    ApplyConfigImage(model(), Build(source));
    EXPECT_GT(pages.marks().count(), 0); // differs from what was saved before
    pages.marks().markSaved();
    EXPECT_EQ(pages.marks().count(), 0);
    f.form.type("CourseEdit", "10");
    EXPECT_EQ(pages.marks().modifiedNames(), QStringList{"CourseEdit"});
}

// The names `config diff` gives the settings that differ between two images.
QStringList DiffNames(const ConfigImage& a, const ConfigImage& b, TerminalModel terminal)
{
    QStringList names;
    for (const QString& line : DiffConfigImages(a, b, terminal, {}))
        names << line.section(u':', 0, 0);
    return names;
}

class MarksAfterDefaults : public ConfigPagesTest, public ::testing::WithParamInterface<TerminalModel> {};

// "Значения по умолчанию" over a read configuration marks the settings whose
// stored value the reset changes, as `config diff` of the read image and the
// one the pages would now save names them; fields shown otherwise but stored
// alike (blank geozone coordinates, 1-Wire identifiers) are no edits.
TEST_P(MarksAfterDefaults, NameWhatConfigDiffNames)
{
    const TerminalModel terminal = GetParam();
    config::test::FormFixture source;
    ApplyModelView(source.model, terminal, {});
    ResetToDefaults(source.form, terminal, {});
    source.form.type("CourseEdit", "45");
    source.form.select("SpeedCANComboBox", "250");
    source.form.select("CANFilterComboBox", "Пользовательский");
    source.form.type("CANComboBox1", "18FEF100");
    source.form.leave("CANComboBox1");
    const ConfigImage read = Build(source.model, terminal);

    ApplyModelView(model(), terminal, {});
    pages.setModelView(terminal, {});
    ApplyConfigImage(model(), read, terminal);
    pages.marks().markSaved();
    ASSERT_EQ(pages.marks().count(), 0);

    f.prompts.answer = true;
    ASSERT_TRUE(DefaultButtonClick(f.form, terminal, {}));
    QCoreApplication::processEvents();
    const QStringList marked = pages.marks().modifiedNames();
    EXPECT_EQ(marked, DiffNames(read, Build(model(), terminal), terminal));
    EXPECT_EQ(marked, (QStringList{"CourseEdit", "CANFilterComboBox", "SpeedCANComboBox", "canTable"}));
    EXPECT_EQ(pages.marks().count(), marked.size());
    for (const char* name : {"CourseEdit", "CANFilterComboBox", "SpeedCANComboBox", "CANComboBox1"})
        EXPECT_TRUE(pages.widget(name)->property("unsaved").toBool()) << name;
    for (const char* name : {"DopuskGeoEdit1", "IDSensorEdit1"})
        EXPECT_FALSE(pages.widget(name)->property("unsaved").toBool()) << name;
}

INSTANTIATE_TEST_SUITE_P(Models, MarksAfterDefaults,
                         ::testing::Values(TerminalModel::None, TerminalModel::M2611, TerminalModel::M2612,
                                           TerminalModel::M2614, TerminalModel::Other));

struct DiscardCase {
    bool edited;
    bool answer;
    bool goesOn;
    bool asked;
};

class ConfigPagesDiscard : public ConfigPagesTest, public ::testing::WithParamInterface<DiscardCase> {};

TEST_P(ConfigPagesDiscard, AsksOnlyOverUnsavedEdits)
{
    const DiscardCase& c = GetParam();
    if (c.edited)
        f.form.type("CourseEdit", "45");
    f.prompts.answer = c.answer;
    EXPECT_EQ(pages.confirmDiscard(), c.goesOn);
    const QStringList expected =
        c.asked ? QStringList{"Внимание!|Изменённые параметры не сохранены. Продолжить?"} : QStringList{};
    EXPECT_EQ(f.prompts.shown(), expected);
}

INSTANTIATE_TEST_SUITE_P(Answers, ConfigPagesDiscard,
                         ::testing::Values(DiscardCase{false, false, true, false},
                                           DiscardCase{true, true, true, true},
                                           DiscardCase{true, false, false, true}));

} // namespace
} // namespace orbel::config::ui::test
