/*
 * Flattens the descriptors of all sections into one indexed layout and checks it. Each kind of
 * error stops the program through qFatal. The checks run in order: duplicate names, byte
 * conflicts, gates, rule names, then the names and kinds of keys used in code. Only after these
 * are rules, gates and radio groups resolved to indices. ConfigLayout builds the layout once, in a
 * function-local static, from ConfigSections and ControlKeysInCode. Keys registered after that
 * first call are never checked.
 */
#include "config/model/Section.h"

#include "config/model/ControlKey.h"

#include <QSet>

#include <utility>

namespace orbel::config {
namespace {

// Bytes 0..5 are reserved, so a stored field must start at byte 6 or later.
constexpr int kFirstFieldByte = 6; // signature and format version come before

// Any failed condition ends the program through qFatal, with the descriptor's name in the message.
void Require(bool condition, const char* what, const QString& name)
{
    if (!condition)
        qFatal("configuration descriptor %s: %s", qPrintable(name), what);
}

// True only for one Only2612 scope and one Except2612 scope. These two scopes keep different
// controls, so such a pair may share bytes.
bool OtherModels(ModelScope a, ModelScope b)
{
    return (a == ModelScope::Only2612 && b == ModelScope::Except2612)
        || (a == ModelScope::Except2612 && b == ModelScope::Only2612);
}

} // namespace

SectionLayout BuildLayout(const std::vector<Section>& sections, const std::vector<KeyInCode>& keysInCode)
{
    SectionLayout layout;
    for (const Section& section : sections) {
        for (const Descriptor& d : section.descriptors) {
            // A descriptor's index is its position in section order, then descriptor order.
            Require(!layout.indexByName.contains(d.name), "declared twice", d.name);
            layout.indexByName.insert(d.name, int(layout.descriptors.size()));
            layout.descriptors.push_back(&d);
        }
    }
    const QStringList conflicts = LayoutConflicts(layout.descriptors);
    if (!conflicts.isEmpty())
        qFatal("configuration layout: %s", qPrintable(conflicts.join(QStringLiteral("; "))));
    const std::size_t n = layout.descriptors.size();
    layout.gateIndex.assign(n, -1);
    layout.gateFields.resize(n);
    layout.radioPeers.resize(n);
    QHash<QString, std::vector<int>> radioGroups;
    for (std::size_t i = 0; i < n; ++i) {
        const Descriptor& d = *layout.descriptors[i];
        if (d.gate) {
            const int gate = layout.indexByName.value(d.gate->control, -1);
            Require(gate >= 0, "gate is not a control", d.name);
            // A gate must name an existing control that keeps a check value. Fields marked
            // `decodesGate` are listed under their gate's index.
            Require(HeldValue(layout.descriptors[std::size_t(gate)]->kind) == KeyKind::Check, "gate keeps no check",
                    d.name);
            layout.gateIndex[i] = gate;
            if (d.gate->decodesGate)
                layout.gateFields[std::size_t(gate)].push_back(int(i));
        }
        // Radio buttons are grouped by group name here; the peer lists are filled at the end.
        if (!d.radioGroup.isEmpty())
            radioGroups[d.radioGroup].push_back(int(i));
    }
    const QStringList ruleErrors = RuleErrors(layout.descriptors);
    if (!ruleErrors.isEmpty())
        qFatal("configuration rules: %s", qPrintable(ruleErrors.join(QStringLiteral("; "))));
    QStringList namesInCode;
    for (const KeyInCode& key : keysInCode)
        namesInCode << key.name;
    const QStringList unknown = UnknownControls(layout.indexByName, namesInCode);
    if (!unknown.isEmpty())
        qFatal("control names in code that name no control: %s", qPrintable(unknown.join(QStringLiteral(", "))));
    const QStringList mistyped = MistypedKeys(layout, keysInCode);
    if (!mistyped.isEmpty())
        qFatal("control keys in code of another kind than their control: %s",
               qPrintable(mistyped.join(QStringLiteral(", "))));
    for (std::size_t i = 0; i < n; ++i) {
        const Descriptor& d = *layout.descriptors[i];
        // `value(name)` without a default would give 0 for a missing name. RuleErrors has already
        // stopped the program if any name is missing, so every index here is real.
        const auto resolve = [&](const std::vector<Rule>& rules, Trigger trigger) {
            for (const Rule& rule : rules) {
                // The rule pointer points into the descriptor's own vector, so the sections passed
                // in must outlive the layout.
                ResolvedRule r{&rule, int(i), trigger, {}, {}};
                for (const QString& name : rule.reads())
                    r.reads.push_back(layout.indexByName.value(name));
                for (const RuleWrite& w : rule.writes())
                    r.writes.emplace_back(layout.indexByName.value(w.control), w.aspects);
                layout.rules.push_back(std::move(r));
            }
        };
        // For each descriptor its change rules come first, then its leave rules, then its handler,
        // which keeps `rules` in descriptor order.
        resolve(d.onChange, Trigger::Change);
        resolve(d.onLeave, Trigger::Leave);
        resolve(d.handler, Trigger::Handler);
    }
    // Each member gets every other member of its group; for group {a, b, c}, a gets b and c.
    // `std::as_const` keeps the hash from detaching during the loop.
    for (const auto& group : std::as_const(radioGroups))
        for (int member : group)
            for (int peer : group)
                if (peer != member)
                    layout.radioPeers[std::size_t(member)].push_back(peer);
    return layout;
}

// Collects every problem rather than stopping at the first: a descriptor with more than one
// handler, and every read or write of a rule that names no descriptor. The same missing name is
// reported once per rule that uses it.
QStringList RuleErrors(const std::vector<const Descriptor*>& descriptors)
{
    QSet<QString> names;
    for (const Descriptor* d : descriptors)
        names.insert(d->name);
    QStringList errors;
    for (const Descriptor* d : descriptors) {
        if (d->handler.size() > 1)
            errors << QStringLiteral("%1 has more than one handler").arg(d->name);
        for (const std::vector<Rule>* rules : {&d->onChange, &d->onLeave, &d->handler}) {
            for (const Rule& rule : *rules) {
                for (const QString& name : rule.reads())
                    if (!names.contains(name))
                        errors << QStringLiteral("a rule of %1 reads %2, which is not a control").arg(d->name, name);
                for (const RuleWrite& w : rule.writes())
                    if (!names.contains(w.control))
                        errors << QStringLiteral("a rule of %1 writes %2, which is not a control").arg(d->name, w.control);
            }
        }
    }
    return errors;
}

// A function-local static is constructed on first use, so it exists whenever anything first
// registers a key, whatever the initialisation order between files.
std::vector<KeyInCode>& ControlKeysInCode()
{
    static std::vector<KeyInCode> keys;
    return keys;
}

// Keeps the order of first appearance and lists each unknown name once.
QStringList UnknownControls(const QHash<QString, int>& indexByName, const QStringList& names)
{
    QStringList unknown;
    for (const QString& name : names)
        if (!indexByName.contains(name) && !unknown.contains(name))
            unknown << name;
    return unknown;
}

QStringList MistypedKeys(const SectionLayout& layout, const std::vector<KeyInCode>& keys)
{
    QStringList mistyped;
    for (const KeyInCode& key : keys) {
        const int i = layout.indexByName.value(key.name, -1);
        // Keys naming no control are skipped, since UnknownControls reports them. A key of kind
        // Any matches any control.
        if (i >= 0 && key.kind != KeyKind::Any && key.kind != HeldValue(layout.descriptors[std::size_t(i)]->kind)
            && !mistyped.contains(key.name))
            mistyped << key.name;
    }
    return mistyped;
}

// Collects all conflicts as text and never stops the program itself; BuildLayout turns a non-empty
// result into a fatal error.
QStringList LayoutConflicts(const std::vector<const Descriptor*>& descriptors)
{
    QStringList conflicts;
    QSet<QString> names;
    for (const Descriptor* d : descriptors)
        names.insert(d->name);
    // The control whose codec writes each joined control.
    QHash<QString, QString> writer;
    // Each joined control must exist and have exactly one writer. A second join of the same
    // control is a conflict, and the first writer stays recorded.
    for (const Descriptor* d : descriptors) {
        for (const QString& joined : d->joins) {
            if (!names.contains(joined))
                conflicts << QStringLiteral("%1 joins %2, which is not a control").arg(d->name, joined);
            else if (writer.contains(joined))
                conflicts << QStringLiteral("%1 is joined by both %2 and %3").arg(joined, writer[joined], d->name);
            else
                writer.insert(joined, d->name);
        }
    }
    // A control's writer is the control that joins it, or itself. If A joins B, both map to A, so
    // A and B may share bytes.
    const auto writerOf = [&](const Descriptor& d) { return writer.value(d.name, d.name); };

    // One list of fields per byte of the image, holding every stored field that covers that byte.
    std::vector<std::vector<const Descriptor*>> onByte(kConfigImageSize);
    for (const Descriptor* d : descriptors) {
        if (!IsStored(*d))
            continue;
        const int end = d->offset + d->width;
        // The field must start at byte 6 or later, be at least one byte wide, and end at or before
        // the CRC. Offset 10 with width 4 covers bytes 10..13, so `end` is 14.
        if (d->offset < kFirstFieldByte || d->width < 1 || end > int(kConfigCrcOffset)) {
            conflicts << QStringLiteral("%1 lies outside the image (bytes %2 to %3)")
                             .arg(d->name).arg(d->offset).arg(end - 1);
            continue;
        }
        // A bit field must be one byte wide with a bit number from 0 to 7.
        if (d->encoding == Encoding::Bit && (d->bit < 0 || d->bit > 7 || d->width != 1)) {
            conflicts << QStringLiteral("%1 is bit %2 of %3 bytes").arg(d->name).arg(d->bit).arg(d->width);
            continue;
        }
        for (int k = d->offset; k < end; ++k)
            onByte[std::size_t(k)].push_back(d);
    }
    // Remembers reported pairs, so two fields overlapping on several bytes give one message, not
    // one per byte.
    QSet<std::pair<const Descriptor*, const Descriptor*>> reported;
    for (std::size_t byte = 0; byte < onByte.size(); ++byte) {
        const auto& fields = onByte[byte];
        for (std::size_t i = 0; i < fields.size(); ++i) {
            for (std::size_t j = i + 1; j < fields.size(); ++j) {
                const Descriptor& a = *fields[i];
                const Descriptor& b = *fields[j];
                // Two bit fields on different bits of the same byte never conflict.
                if (a.encoding == Encoding::Bit && b.encoding == Encoding::Bit && a.bit != b.bit)
                    continue;
                if (OtherModels(a.scope, b.scope) || writerOf(a) == writerOf(b))
                    continue;
                const std::pair<const Descriptor*, const Descriptor*> pair{&a, &b};
                if (reported.contains(pair))
                    continue;
                reported.insert(pair);
                const QString where = a.encoding == Encoding::Bit && b.encoding == Encoding::Bit
                    ? QStringLiteral("bit %1 of byte %2").arg(a.bit).arg(byte)
                    : QStringLiteral("byte %1").arg(byte);
                conflicts << QStringLiteral("%1 and %2 share %3").arg(a.name, b.name, where);
            }
        }
    }
    return conflicts;
}

// Built on the first call and kept for the rest of the program; any check failing in BuildLayout
// stops it at that first call.
const SectionLayout& ConfigLayout()
{
    static const SectionLayout layout = BuildLayout(ConfigSections(), ControlKeysInCode());
    return layout;
}

} // namespace orbel::config
