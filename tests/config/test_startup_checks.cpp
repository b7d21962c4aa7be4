#include "ConfigTestSupport.h"

#include "config/model/ControlKey.h"
#include "config/model/Field.h"
#include "config/model/Section.h"

#include <gtest/gtest.h>

using namespace orbel::config;
using namespace orbel::config::test;

// Building the layout is where the program stops on a bad name, so every
// other test runs on a configuration that passed these checks.
TEST(StartupChecks, StopTheProgramOnABadName)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto noop = [](RuleContext&) {};
    struct Case {
        const char* what;
        std::vector<Descriptor> fields;
        std::vector<KeyInCode> keysInCode;
        const char* fatal; // a pattern of the message the program stops with
    };
    const Case cases[] = {
        {"declared twice", {Field::edit("A").uint(100, 1), Field::edit("A").uint(101, 1)}, {},
         "descriptor A: declared twice"},
        {"a layout conflict", {Field::edit("A").uint(100, 2), Field::edit("B").uint(101, 1)}, {},
         "configuration layout: A and B share byte 101"},
        {"a gate that is no control", {Field::edit("A").uint(100, 1).gated(QStringLiteral("Nobody"))}, {},
         "descriptor A: gate is not a control"},
        {"a gate that keeps no check",
         {Field::edit("A").uint(100, 1).gated(QStringLiteral("B")), Field::edit("B").uint(101, 1)}, {},
         "descriptor A: gate keeps no check"},
        {"a rule reading no control",
         {Field::check("Box").bit(100, 1).onChange(Rule(noop).reads({"Boks"}))}, {}, "configuration rules: .*Boks"},
        {"a rule writing no control",
         {Field::edit("Edit").uint(100, 1).onLeave(Rule(noop).writes({"Edti"}, Aspect::Value))}, {},
         "configuration rules: .*Edti"},
        {"a name in code", {Field::edit("A").uint(100, 1)}, {{"A"}, {"B"}}, "name no control: B"},
        {"a key of another kind", {Field::edit("A").uint(100, 1), Field::check("C").bit(101, 0)},
         {{"A", KeyKind::Text}, {"C", KeyKind::Text}}, "of another kind than their control: C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Section> sections{{"test", 100, c.fields, nullptr}};
        EXPECT_DEATH(BuildLayout(sections, c.keysInCode), c.fatal);
    }
}

TEST(StartupChecks, TheConfigurationPassesThem)
{
    const SectionLayout layout = BuildLayout(ConfigSections(), ControlKeysInCode());
    EXPECT_EQ(layout.descriptors, AllDescriptors());
    EXPECT_EQ(layout.indexByName.size(), qsizetype(layout.descriptors.size()));
}

// Numbers a family leaves out are neither registered nor listed, so the
// start-up checks do not ask for controls that do not exist.
TEST(StartupChecks, FamiliesLeaveOutTheirMissingNumbers)
{
    std::vector<KeyInCode>& keys = ControlKeysInCode();
    const std::size_t before = keys.size();
    const CheckFamily boxes{"GapBox%1", 1, 5, {2, 4}};
    QStringList registered;
    for (std::size_t i = before; i < keys.size(); ++i) {
        EXPECT_EQ(keys[i].kind, KeyKind::Check);
        registered << keys[i].name;
    }
    keys.resize(before); // the configuration's own checks must not see them
    const QStringList present{"GapBox1", "GapBox3", "GapBox5"};
    EXPECT_EQ(registered, present);
    EXPECT_EQ(boxes.all(), present);
    EXPECT_EQ(boxes.range(2, 4), QStringList{"GapBox3"});
    EXPECT_TRUE(boxes.has(3));
    EXPECT_FALSE(boxes.has(4));
    EXPECT_FALSE(boxes.has(6));
}
