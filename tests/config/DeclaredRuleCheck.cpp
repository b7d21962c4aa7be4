/*
 * Checks that a resolved rule declares everything it touches. It runs the rule on a fresh form
 * fixture for each value a user could give the rule's source setting, traces which controls it
 * reads, and compares every control and the form state before and after against the rule's
 * declared reads, writes and state fields. It then reruns the rule from the same start once per
 * undeclared form state field, with that field varied, and reports any different outcome as an
 * undeclared read. DeclarationFaults runs all of this twice, plain and with the gating check boxes
 * ticked, and returns the fault messages.
 */
#include "DeclaredRuleCheck.h"

#include "FormTestSupport.h"

#include "config/model/ModelViews.h"
#include "config/sections/InputsOutputs.h"

#include <functional>
#include <set>

namespace orbel::config::test {
namespace {

// What differs between two states of a control, as rule aspects.
unsigned Changed(const Control& before, const Control& after)
{
    unsigned changed = 0;
    // Text, check, index and number all count as one Value aspect, so a rule declared to write the
    // value may change any of them.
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
    // Colour is folded into Caption, so a rule that only recolours a control must declare Caption.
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
        // Values are set in turn on the same model, so true, false, true passes through both
        // transitions whatever the box held at the start.
        return {true, false, true};
    case ControlKind::ComboBox: {
        // The -1 entry tries a combo with nothing selected before each item index.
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
        // The reset value (or empty text when there is none) comes first, then small and edge
        // numbers, and the edit ends empty again.
        return {d.reset.value_or(QVariant(QString())), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("255"),
                QString()};
    default:
        return {QVariant()};
    }
}

// Another value of one form state field, to see whether a rule's writes follow it.
struct StateVariant {
    unsigned field;
    // Changes only the given field in place, so a rerun can tell whether the rule's writes depend
    // on it.
    std::function<void(FormState&)> vary;
};

const std::vector<StateVariant>& StateVariants()
{
    static const std::vector<StateVariant> variants{
        {StateField::GroupPort,
         [](FormState& s) {
             for (const QString& group : PortDeviceGroups())
                 s.groupPort[group] = s.groupPort.value(group, Port::Com1) == Port::Com1 ? Port::Com2 : Port::Com1;
         }},
        {StateField::Connected, [](FormState& s) { s.connected = !s.connected; }},
        {StateField::EmergencyServiceOn, [](FormState& s) { s.emergencyServiceOn = !s.emergencyServiceOn; }},
        {StateField::LastSensorCount,
         [](FormState& s) {
             // Alternates between two sensor counts, so the field always differs from what it
             // held.
             s.lastSensorCount = s.lastSensorCount == u"7" ? QStringLiteral("9") : QStringLiteral("7");
         }},
        {StateField::VideoDeviceKind, [](FormState& s) { s.videoDeviceKind = (s.videoDeviceKind + 1) % 3; }},
        {StateField::VideoDeviceKind, [](FormState& s) { s.videoDeviceKind = (s.videoDeviceKind + 2) % 3; }},
        {StateField::KeyDrivenOutput,
         [](FormState& s) { s.keyDrivenOutput = s.keyDrivenOutput.isEmpty() ? OutputListName(2) : QString(); }},
        {StateField::KeyDrivenOutput,
         [](FormState& s) {
             s.keyDrivenOutput = s.keyDrivenOutput == OutputListName(3) ? OutputListName(4) : OutputListName(3);
         }},
        {StateField::PassNextKey, [](FormState& s) { s.passNextKey = !s.passNextKey; }},
    };
    return variants;
}

// The form state fields that differ between two states, as StateField flags.
unsigned ChangedFields(const FormState& before, const FormState& after)
{
    unsigned changed = 0;
    ForEachStateField([&](unsigned field, const char*, auto member) {
        // `member` is a pointer to a FormState member supplied by ForEachStateField, so each field
        // is compared in its own type.
        if (before.*member != after.*member)
            changed |= field;
    });
    return changed;
}

QString FieldNames(unsigned fields)
{
    QStringList names;
    ForEachStateField([&](unsigned field, const char* name, auto) {
        if (fields & field)
            names << QString::fromLatin1(name);
    });
    return names.join(u", ");
}

std::vector<Control> Controls(const SettingsModel& model)
{
    std::vector<Control> controls;
    controls.reserve(std::size_t(model.size()));
    for (int i = 0; i < model.size(); ++i)
        controls.push_back(model.control(i));
    return controls;
}

// Sets control `i` back to `c`, items before the value they hold.
void Restore(SettingsModel& model, int i, const Control& c)
{
    // Setting the value first could look it up in the items the rule left in place, not in the
    // ones being restored.
    model.setItems(c.name, c.items);
    model.setValue(i, ValueOf(c));
    model.setCaption(c.name, c.caption);
    model.setColor(c.name, c.color);
    model.setEnabled(c.name, c.enabled);
    model.setVisible(c.name, c.visible);
    model.setReadOnly(c.name, c.readOnly);
}

// The faults from the terminal's view; with `ticked`, the check boxes the rule
// declares it reads are ticked first, so that a rule they gate acts.
QStringList FaultsFrom(const ResolvedRule& rule, TerminalModel terminal, bool ticked)
{
    QStringList faults;
    FormFixture f;
    // Each call starts on a new fixture, so faults from one terminal or tick pass do not carry
    // into the next.
    ApplyModelView(f.model, terminal, QStringLiteral("2.1"));
    for (const int read : rule.reads)
        if (ticked && HoldsCheck(f.model.control(read).kind))
            f.model.setChecked(read, true);
    // Per control, the union of all aspects the rule declares it writes; an undeclared control
    // stays 0, so any change to it is reported.
    std::vector<unsigned> allowed(std::size_t(f.model.size()), 0);
    for (const auto& [control, aspects] : rule.writes)
        allowed[std::size_t(control)] |= aspects;
    // Its own setting, what it declares it reads, and what it writes.
    std::set<int> mayRead(rule.reads.begin(), rule.reads.end());
    mayRead.insert(rule.source);
    for (const auto& [control, aspects] : rule.writes)
        mayRead.insert(control);
    const QString source = f.model.control(rule.source).name;
    const Descriptor& descriptor = f.model.descriptor(rule.source);
    // Values run in sequence with no reset between them; each pass starts from the state the
    // previous pass left.
    for (const QVariant& value : ValuesOf(f.model.control(rule.source), descriptor)) {
        // An invalid value (the default case) leaves the control untouched and gives the rule -1.
        if (value.isValid())
            f.model.setValue(rule.source, value);
        const QString where = QStringLiteral("a rule of %1 at \"%2\" on %3%4")
                                  .arg(source, value.toString(), TerminalModelName(terminal),
                                       ticked ? QStringLiteral(" with the boxes it reads ticked") : QString());
        const auto run = [&](std::vector<int>* reads) {
            RuleContext context{f.model, &f.form, &f.prompts, value.isValid() ? value.toInt() : -1};
            // Reads are recorded only during the first run; the variant reruns pass null, so they
            // add no read faults.
            f.model.traceReads(reads);
            (*rule.rule)(context);
            f.model.traceReads(nullptr);
        };
        const std::vector<Control> before = Controls(f.model);
        const FormState stateBefore = f.model.formState();
        std::vector<int> reads;
        run(&reads);
        const std::vector<Control> after = Controls(f.model);
        const FormState stateAfter = f.model.formState();

        for (const int read : std::set<int>(reads.begin(), reads.end()))
            if (!mayRead.count(read))
                faults << QStringLiteral("%1 reads %2 without declaring it").arg(where, f.model.control(read).name);
        std::vector<int> changed;
        for (int i = 0; i < f.model.size(); ++i) {
            const unsigned aspects = Changed(before[std::size_t(i)], after[std::size_t(i)]);
            if (aspects)
                changed.push_back(i);
            // Aspects outside the declared mask are faults even when declared ones changed on the
            // same control.
            if (aspects & ~allowed[std::size_t(i)])
                faults << QStringLiteral("%1 changes %2 without declaring it").arg(where, after[std::size_t(i)].name);
        }
        // Any form state field changed beyond those the rule declares writing is reported by name.
        if (const unsigned fields = ChangedFields(stateBefore, stateAfter) & ~rule.rule->stateWrites())
            faults
                << QStringLiteral("%1 changes the form state's %2 without declaring it").arg(where, FieldNames(fields));

        // The same start with one undeclared field varied must write the same.
        for (const StateVariant& variant : StateVariants()) {
            // Fields the rule declares reading may legitimately change its output, so only
            // undeclared ones are varied.
            if (variant.field & rule.rule->stateReads())
                continue;
            // Only controls the rule changed are put back; others still hold their start state,
            // since `changed` grows with every difference found.
            for (const int i : changed)
                Restore(f.model, i, before[std::size_t(i)]);
            f.model.formState() = stateBefore;
            variant.vary(f.model.formState());
            run(nullptr);
            for (int i = 0; i < f.model.size(); ++i) {
                const Control& now = f.model.control(i);
                // The rerun is compared with the first run's result, so any difference means the
                // varied field steered the rule.
                if (Changed(after[std::size_t(i)], now)) {
                    faults << QStringLiteral("%1 writes %2 after the form state's %3 without declaring it read")
                                  .arg(where, now.name, FieldNames(variant.field));
                    // Recorded so the next variant and the final restore reset this control as
                    // well.
                    changed.push_back(i);
                }
            }
            // The varied field itself is masked out, since it differs on purpose.
            if (const unsigned fields = ChangedFields(stateAfter, f.model.formState()) & ~variant.field)
                faults << QStringLiteral("%1 writes the form state's %2 after its %3 without declaring it read")
                              .arg(where, FieldNames(fields), FieldNames(variant.field));
        }
        // Leaves the model as the traced run left it, so the next value starts from the rule's
        // real output, not from a variant's.
        for (const int i : changed)
            Restore(f.model, i, after[std::size_t(i)]);
        f.model.formState() = stateAfter;
    }
    return faults;
}

} // namespace

// The union of the fields StateVariants can vary, so a caller can tell which form state fields
// this check covers.
unsigned VariedStateFields()
{
    unsigned fields = 0;
    for (const StateVariant& variant : StateVariants())
        fields |= variant.field;
    return fields;
}

QStringList DeclarationFaults(const ResolvedRule& rule, TerminalModel terminal)
{
    // The plain pass comes first; the ticked pass turns on check boxes the rule reads so that
    // branches they gate run too.
    return FaultsFrom(rule, terminal, false) + FaultsFrom(rule, terminal, true);
}

} // namespace orbel::config::test
