#include "ConfigTestSupport.h"
#include "DeclaredRuleCheck.h"
#include "FormTestSupport.h"

#include "config/model/ControlKey.h"
#include "config/model/Field.h"
#include "config/model/Section.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace orbel::config;
using orbel::TerminalModel;
using namespace orbel::config::test;

// Every declared rule runs on every model's view, from every value a user can
// give its setting, and reads and changes no control and no form state field
// but those it declares.
TEST(DeclaredRules, EveryRuleOnEveryModelReadsAndWritesOnlyWhatItDeclares)
{
    const SectionLayout& layout = ConfigLayout();
    ASSERT_GT(layout.rules.size(), 100u);
    const TerminalModel terminals[] = {TerminalModel::None, TerminalModel::M2611, TerminalModel::M2612,
                                       TerminalModel::M2614};
    for (const TerminalModel terminal : terminals)
        for (const ResolvedRule& rule : layout.rules) {
            const QStringList faults = DeclarationFaults(rule, terminal);
            EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        }
}

// The check fails a rule that changes a form state field it does not declare
// written, or writes after one it does not declare read; declared, each passes.
TEST(DeclaredRules, UndeclaredFormStateIsFound)
{
    const auto connectOnTick = [](RuleContext& r) { r.model.formState().connected = r.model.checked(CheckCtl<"DGVCheckBox">); };
    const auto showEmergency = [](RuleContext& r) {
        r.model.setEnabled("DGVEdit", r.model.formState().emergencyServiceOn);
    };
    struct Case {
        Rule rule;
        const char* fault; // what the faults name; null: none
    };
    const Case cases[] = {
        {Rule(connectOnTick), "changes the form state's connected"},
        {Rule(connectOnTick).writesState(StateField::Connected), nullptr},
        {Rule(showEmergency).writes({"DGVEdit"}, Aspect::Enabled), "after the form state's emergencyServiceOn"},
        {Rule(showEmergency).writes({"DGVEdit"}, Aspect::Enabled).readsState(StateField::EmergencyServiceOn), nullptr},
    };
    const QHash<QString, int>& controls = ConfigLayout().indexByName;
    for (const Case& c : cases) {
        ResolvedRule resolved{&c.rule, controls.value("DGVCheckBox"), Trigger::Change, {}, {}};
        for (const RuleWrite& w : c.rule.writes())
            resolved.writes.emplace_back(controls.value(w.control), w.aspects);
        const QStringList faults = DeclarationFaults(resolved, TerminalModel::M2614);
        if (!c.fault) {
            EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
            continue;
        }
        ASSERT_FALSE(faults.isEmpty()) << c.fault;
        for (const QString& fault : faults)
            EXPECT_TRUE(fault.contains(QString::fromLatin1(c.fault))) << fault.toStdString();
    }
}

// Every field the form state table binds is given other values by the check,
// each under a flag of its own.
TEST(DeclaredRules, EveryFormStateFieldIsVaried)
{
    unsigned bound = 0;
    ForEachStateField([&](unsigned field, const char* name, auto) {
        EXPECT_EQ(field & (field - 1), 0u) << name;
        EXPECT_EQ(bound & field, 0u) << name;
        bound |= field;
    });
    EXPECT_EQ(VariedStateFields(), bound);
}

// A rule that names a control that does not exist is found before anything runs.
TEST(DeclaredRules, MisspeltControlsAreReported)
{
    std::vector<Descriptor> descriptors{
        Field::check("Box").onChange(Rule([](RuleContext&) {}).reads({"Box", "Boks"}).writes({"Edit"}, Aspect::Enabled)),
        Field::edit("Edit").onLeave(Rule([](RuleContext&) {}).writes({"Edti"}, Aspect::Value)),
        Field::label("Button").handledBy(Rule([](RuleContext&) {})),
    };
    descriptors.back().handler.push_back(Rule([](RuleContext&) {}));
    const QStringList errors = RuleErrors(Pointers(descriptors));
    ASSERT_EQ(errors.size(), 3) << errors.join(u'\n').toStdString();
    EXPECT_TRUE(errors[0].contains(u"Box") && errors[0].contains(u"Boks")) << errors[0].toStdString();
    EXPECT_TRUE(errors[1].contains(u"Edit") && errors[1].contains(u"Edti")) << errors[1].toStdString();
    EXPECT_TRUE(errors[2].contains(u"Button")) << errors[2].toStdString();
}

// The control keys code writes are registered with their kind, each member of
// a numbered family too, and the checks the layout runs on them report a
// misspelt or a mistyped one.
TEST(DeclaredRules, ControlKeysInCodeResolve)
{
    const auto registered = [](const char* name, KeyKind kind) {
        return std::ranges::any_of(ControlKeysInCode(), [&](const KeyInCode& key) {
            return key.name == QLatin1String(name) && key.kind == kind;
        });
    };
    EXPECT_TRUE(registered("RTKTabSheet", KeyKind::Any));
    EXPECT_TRUE(registered("ERAButton", KeyKind::Text));
    EXPECT_TRUE(registered("BitCAN9Label7", KeyKind::Any));
    EXPECT_TRUE(registered("WireGroupBox", KeyKind::Check));
    EXPECT_TRUE(registered("UseDigInComboBox7", KeyKind::List));
    const SectionLayout& layout = ConfigLayout();
    EXPECT_EQ(UnknownControls(layout.indexByName, {"ERAButton", "ERAButon", "ERAButon"}), QStringList{"ERAButon"});
    const std::vector<KeyInCode> keys{{"WireGroupBox", KeyKind::Check},      {"WireGroupBox", KeyKind::Text},
                                      {"WireGroupBox", KeyKind::List},       {"ERAButton", KeyKind::Any},
                                      {"UseDigInComboBox7", KeyKind::Number}, {"CutoffAngleSpinEdit", KeyKind::Number}};
    EXPECT_EQ(MistypedKeys(layout, keys), (QStringList{"WireGroupBox", "UseDigInComboBox7"}));
}

// Decoding shapes the view from the decoded values as a click would: a
// timer's edit, a universal input's digital settings, the caster address.
TEST(DeclaredRules, DecodedValuesShapeTheirView)
{
    struct Case {
        const char* click;
        const char* control;
        bool visibleAspect; // else enabled
    };
    const Case cases[] = {
        {"EventSattelitCheckBox1", "TimeMesageOnIgnEdit", false},
        {"EventSattelitCheckBox2", "TimeMesageOffIgnEdit", false},
        {"TypeInLabel2", "DigPanel2", true},
        {"DNRadioButton", "DnAddressEdit", false},
    };
    const TerminalModel model2612 = TerminalModel::M2612;
    for (const Case& c : cases) {
        FormFixture source;
        source.form.click("UseUINCheckBox2");
        source.form.click(c.click);
        const auto shown = [&](const SettingsModel& m) {
            return c.visibleAspect ? m.control(c.control).visible : m.control(c.control).enabled;
        };
        ASSERT_TRUE(shown(source.model)) << c.click;
        SettingsModel decoded;
        ApplyConfigImage(decoded, Build(source.model, model2612), model2612);
        EXPECT_TRUE(shown(decoded)) << c.click;
    }
}
