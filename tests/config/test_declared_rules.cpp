#include "ConfigTestSupport.h"
#include "FormTestSupport.h"

#include "config/model/ControlKey.h"
#include "config/model/Field.h"
#include "config/model/ModelViews.h"
#include "config/model/Section.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <set>

using namespace orbel::config;
using orbel::TerminalModel;
using namespace orbel::config::test;

namespace {

// What differs between two states of a control, as rule aspects.
unsigned Changed(const Control& before, const Control& after)
{
    unsigned changed = 0;
    if (before.text != after.text || before.checked != after.checked || before.index != after.index
        || before.number != after.number)
        changed |= Aspect::Value;
    if (before.items != after.items)
        changed |= Aspect::Items;
    if (before.enabled != after.enabled)
        changed |= Aspect::Enabled;
    if (before.visible != after.visible)
        changed |= Aspect::Visible;
    if (before.readOnly != after.readOnly)
        changed |= Aspect::ReadOnly;
    if (before.caption != after.caption || before.color != after.color)
        changed |= Aspect::Caption;
    return changed;
}

// Values a user can give the setting a rule is declared on.
std::vector<QVariant> ValuesOf(const Control& c, const Descriptor& d)
{
    switch (c.kind) {
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
    case ControlKind::GroupBox:
        return {true, false, true};
    case ControlKind::ComboBox: {
        std::vector<QVariant> values{-1};
        for (int i = 0; i < c.items.size(); ++i)
            values.push_back(i);
        return values;
    }
    case ControlKind::ToggleLabel:
    case ControlKind::ToggleButton: {
        std::vector<QVariant> values;
        for (const QString& item : c.items)
            values.push_back(item);
        return values;
    }
    case ControlKind::Edit:
    case ControlKind::MaskEdit:
        return {d.reset.value_or(QVariant(QString())), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("255"),
                QString()};
    default:
        return {QVariant()};
    }
}

} // namespace

// Every declared rule runs on every model's view, from every value a user can
// give its setting, and reads and changes no control but those it declares.
TEST(DeclaredRules, EveryRuleOnEveryModelReadsAndWritesOnlyWhatItDeclares)
{
    const SectionLayout& layout = ConfigLayout();
    ASSERT_GT(layout.rules.size(), 100u);
    const TerminalModel terminals[] = {TerminalModel::None, TerminalModel::M2611, TerminalModel::M2612,
                                       TerminalModel::M2614};
    for (const TerminalModel terminal : terminals) {
        for (const ResolvedRule& rule : layout.rules) {
            FormFixture f;
            ApplyModelView(f.model, terminal, QStringLiteral("2.1"));
            std::vector<unsigned> allowed(std::size_t(f.model.size()), 0);
            for (const auto& [control, aspects] : rule.writes)
                allowed[std::size_t(control)] |= aspects;
            const QString source = f.model.control(rule.source).name;
            // Its own setting, what it declares it reads, and what it writes.
            std::set<int> mayRead(rule.reads.begin(), rule.reads.end());
            mayRead.insert(rule.source);
            for (const auto& [control, aspects] : rule.writes)
                mayRead.insert(control);
            for (const QVariant& value : ValuesOf(f.model.control(rule.source), *layout.descriptors[std::size_t(rule.source)])) {
                if (value.isValid())
                    f.model.setValue(rule.source, value);
                std::vector<Control> before;
                for (int i = 0; i < f.model.size(); ++i)
                    before.push_back(f.model.control(i));
                RuleContext context{f.model, &f.form, &f.prompts, value.isValid() ? value.toInt() : -1};
                std::vector<int> reads;
                f.model.traceReads(&reads);
                (*rule.rule)(context);
                f.model.traceReads(nullptr);
                for (const int read : std::set<int>(reads.begin(), reads.end()))
                    EXPECT_TRUE(mayRead.count(read)) << "a rule of " << source.toStdString() << " reads "
                                                     << f.model.control(read).name.toStdString()
                                                     << " without declaring it";
                for (int i = 0; i < f.model.size(); ++i) {
                    const unsigned undeclared = Changed(before[std::size_t(i)], f.model.control(i)) & ~allowed[std::size_t(i)];
                    EXPECT_EQ(undeclared, 0u) << "a rule of " << source.toStdString() << " at "
                                              << value.toString().toStdString() << " on "
                                              << TerminalModelName(terminal).toStdString() << " changes "
                                              << f.model.control(i).name.toStdString();
                }
            }
        }
    }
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
