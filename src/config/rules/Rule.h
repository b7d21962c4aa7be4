#pragma once

#include "config/model/StateField.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace orbel {
class Prompts;
}

namespace orbel::config {

class SettingsForm;
class SettingsModel;

// What a rule changes of a control (flags).
struct Aspect {
    enum : unsigned {
        Value = 1,
        Items = 2,
        Enabled = 4,
        Visible = 8,
        ReadOnly = 16,
        Caption = 32, // caption and colour
    };
};

// Where a rule runs: the model always; the form and its prompts when a user
// event started it (null when decoding or importing).
struct RuleContext {
    SettingsModel& model;
    SettingsForm* form = nullptr;
    Prompts* prompts = nullptr;
    int chosen = -1; // the list position chosen, for a rule that handles a choice
};

// A control a rule writes and what it changes of it.
struct RuleWrite {
    QString control;
    unsigned aspects = 0;
};

// A rule declared on the setting it reacts to. It states the other controls
// it reads and the controls it writes, and the fields of the form state it
// reads and writes (StateField flags); the section layout resolves every name
// when the program starts, so a misspelt one stops the start, not a click.
class Rule {
public:
    using Run = std::function<void(RuleContext&)>;

    explicit Rule(Run run)
        : m_run(std::move(run))
    {
    }
    // Plain view rules over the model.
    explicit Rule(void (*run)(SettingsModel&))
        : m_run([run](RuleContext& r) { run(r.model); })
    {
    }

    Rule& reads(const QStringList& controls)
    {
        m_reads += controls;
        return *this;
    }
    Rule& writes(const QStringList& controls, unsigned aspects)
    {
        for (const QString& c : controls)
            m_writes.push_back({c, aspects});
        return *this;
    }

    Rule& readsState(unsigned fields)
    {
        m_stateReads |= fields;
        return *this;
    }
    Rule& writesState(unsigned fields)
    {
        m_stateWrites |= fields;
        return *this;
    }

    // The rule's writes follow from what it reads alone, so it may run again
    // at any time: after a reset, and after decoding when it writes no values.
    Rule& derived()
    {
        m_derived = true;
        return *this;
    }

    // The rule also follows the value set from an image or a settings
    // document, before the values after it are set.
    Rule& followsStoredValue()
    {
        m_followsStoredValue = true;
        return *this;
    }

    void operator()(RuleContext& r) const { m_run(r); }
    bool isDerived() const { return m_derived; }
    bool isFollowingStoredValue() const { return m_followsStoredValue; }
    bool writesValues() const
    {
        for (const RuleWrite& w : m_writes)
            if (w.aspects & Aspect::Value)
                return true;
        return false;
    }
    const QStringList& reads() const { return m_reads; }
    const std::vector<RuleWrite>& writes() const { return m_writes; }
    unsigned stateReads() const { return m_stateReads; }
    unsigned stateWrites() const { return m_stateWrites; }

private:
    Run m_run;
    QStringList m_reads;
    std::vector<RuleWrite> m_writes;
    unsigned m_stateReads = 0;
    unsigned m_stateWrites = 0;
    bool m_derived = false;
    bool m_followsStoredValue = false;
};

} // namespace orbel::config
