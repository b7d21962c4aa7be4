#include "config_pages_fixture.h"

#include "config/ConfigTestSupport.h"
#include "config/ui/ModifiedMarks.h"

#include <QCheckBox>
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
    if (!model().checked("WireGroupBox"))
        f.form.click("WireGroupBox");
    f.form.click("UseWireSensorGroupBox1");
    ASSERT_TRUE(pages.widget("UseWireSensorGroupBox1")->property("unsaved").toBool());
    EXPECT_FALSE(field->property("unsaved").toBool());
    QTest::qWait(50); // the marks are painted once the event loop runs
    EXPECT_NE(field->palette().color(QPalette::Base), QColor(0xff, 0xf1, 0xb8)) << "painted as edited";
}

TEST_F(ConfigPagesTest, ConfigurationReadBecomesTheSavedState)
{
    SettingsModel source;
    source.setText("CourseEdit", "45");
    ApplyConfigImage(model(), Build(source));
    EXPECT_GT(pages.marks().count(), 0); // differs from what was saved before
    pages.marks().markSaved();
    EXPECT_EQ(pages.marks().count(), 0);
    f.form.type("CourseEdit", "10");
    EXPECT_EQ(pages.marks().modifiedNames(), QStringList{"CourseEdit"});
}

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
        c.asked ? QStringList{"Внимание!: Изменённые параметры не сохранены. Продолжить?"} : QStringList{};
    EXPECT_EQ(f.prompts.shown, expected);
}

INSTANTIATE_TEST_SUITE_P(Answers, ConfigPagesDiscard,
                         ::testing::Values(DiscardCase{false, false, true, false},
                                           DiscardCase{true, true, true, true},
                                           DiscardCase{true, false, false, true}));

} // namespace
} // namespace orbel::config::ui::test
