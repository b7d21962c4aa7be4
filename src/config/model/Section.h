#pragma once

#include "config/model/ControlKey.h"

#include "config/model/Descriptor.h"

#include <QHash>
#include <QStringList>

#include <vector>

namespace orbel::config {

// One range of the image with the descriptors of its settings, in the order
// of their offsets (build and apply walk them in this order).
struct Section {
    QString name;
    int offset = 0; // first byte; sections are walked in the order of this offset
    std::vector<Descriptor> descriptors;
    // Runs after every section is written and before the CRC (fields that the
    // build overwrites at its end).
    bool (*lateEncode)(EncodeContext&) = nullptr;
};

// Every section in image order. The list itself is in SectionList.cpp.
const std::vector<Section>& ConfigSections();

// When a declared rule runs.
enum class Trigger { Change, Leave, Handler };

// A declared rule with its control names resolved into indices of the layout.
struct ResolvedRule {
    const Rule* rule = nullptr;
    int source = -1; // the setting it is declared on
    Trigger trigger = Trigger::Change;
    std::vector<int> reads;
    std::vector<std::pair<int, unsigned>> writes; // control, aspects
};

// The descriptors of all sections flattened, with the links resolved once.
struct SectionLayout {
    std::vector<const Descriptor*> descriptors;
    QHash<QString, int> indexByName;
    std::vector<int> gateIndex;               // per descriptor: its gate control, or -1
    std::vector<std::vector<int>> gateFields; // per gate control: the fields decoding it
    std::vector<std::vector<int>> radioPeers; // per radio button: the others of its group
    std::vector<ResolvedRule> rules;          // every declared rule, in descriptor order
};
// The layout of these sections (it points into them). A name declared twice,
// a layout conflict, a rule or a key in code naming no control, or a key of
// another kind than its control's value, stops the program.
SectionLayout BuildLayout(const std::vector<Section>& sections, const std::vector<KeyInCode>& keysInCode);
// The configuration's layout, built once when it is first needed.
const SectionLayout& ConfigLayout();

// The rules that name a control that does not exist, one line each; empty when all resolve.
QStringList RuleErrors(const std::vector<const Descriptor*>& descriptors);

// The names among `names` that are no control of the layout, each once.
QStringList UnknownControls(const QHash<QString, int>& indexByName, const QStringList& names);
// The keys whose kind is not the kind of value their control keeps, each once.
QStringList MistypedKeys(const SectionLayout& layout, const std::vector<KeyInCode>& keys);

// What is wrong with the stored fields of these descriptors, one line each:
// a field outside the image before the CRC, or two fields sharing bytes (or
// the same bit of a byte) without saying so. Sharing is declared by `joins`
// (one codec writes the joined controls), or by the two model scopes that
// keep different controls in the same bytes. Empty when the layout is sound.
QStringList LayoutConflicts(const std::vector<const Descriptor*>& descriptors);

} // namespace orbel::config
