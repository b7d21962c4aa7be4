/*
 * Builds, once, an index of every configuration descriptor across all sections: name to position,
 * each descriptor's gate, the fields decoded with each gate, and radio-group peers. An
 * inconsistent declaration stops the program through qFatal instead of producing a partial layout.
 */
#include "config/Section.h"

namespace orbel::config {
namespace {

// qFatal ends the process, so a bad declaration surfaces on the first call to ConfigLayout.
void Require(bool condition, const char* what, const QString& name)
{
    if (!condition)
        qFatal("configuration descriptor %s: %s", qPrintable(name), what);
}

SectionLayout MakeLayout()
{
    SectionLayout layout;
    for (const Section& section : ConfigSections()) {
        for (const Descriptor& d : section.descriptors) {
            Require(!layout.indexByName.contains(d.name), "declared twice", d.name);
            if (d.encoding != Encoding::None)
                Require(d.offset >= 6 && d.offset + d.width <= int(kConfigCrcOffset), "outside the image", d.name);
            // Positions follow section order and then declaration order within each section.
            layout.indexByName.insert(d.name, int(layout.descriptors.size()));
            layout.descriptors.push_back(&d);
        }
    }
    const std::size_t n = layout.descriptors.size();
    layout.gateIndex.assign(n, -1);
    layout.gateFields.resize(n);
    layout.radioPeers.resize(n);
    QHash<QString, std::vector<int>> radioGroups;
    // This second pass runs after every name is indexed, so a gate may name a descriptor declared
    // later.
    for (std::size_t i = 0; i < n; ++i) {
        const Descriptor& d = *layout.descriptors[i];
        if (d.gate) {
            const int gate = layout.indexByName.value(d.gate->control, -1);
            Require(gate >= 0, "gate is not a control", d.name);
            layout.gateIndex[i] = gate;
            // Only fields whose gate has decodesGate are listed under that gate.
            if (d.gate->decodesGate)
                layout.gateFields[std::size_t(gate)].push_back(int(i));
        }
        if (!d.radioGroup.isEmpty())
            radioGroups[d.radioGroup].push_back(int(i));
    }
    // Each member gets every other member of its group, so a group of three gives each member two
    // peers and a group of one gives none.
    for (const auto& group : std::as_const(radioGroups))
        for (int member : group)
            for (int peer : group)
                if (peer != member)
                    layout.radioPeers[std::size_t(member)].push_back(peer);
    return layout;
}

} // namespace

const SectionLayout& ConfigLayout()
{
    // Built on the first call and shared afterwards; C++ makes initialization of a function-local
    // static thread-safe.
    static const SectionLayout layout = MakeLayout();
    return layout;
}

} // namespace orbel::config
