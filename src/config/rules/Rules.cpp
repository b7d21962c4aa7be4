/*
 * Each routine looks up control `index` in the section layout's descriptors and runs the rules
 * declared there, in declaration order. RecomputeDerived walks every resolved rule of the layout
 * instead.
 */
#include "config/rules/Rules.h"

#include "config/model/Section.h"

namespace orbel::config {

void RunChangeRules(RuleContext& context, int index)
{
    for (const Rule& rule : ConfigLayout().descriptors[std::size_t(index)]->onChange)
        rule(context);
}

void RunLeaveRules(RuleContext& context, int index)
{
    for (const Rule& rule : ConfigLayout().descriptors[std::size_t(index)]->onLeave)
        rule(context);
}

void RunStoredValueRules(SettingsModel& model, int index)
{
    // Only the model is set; form and prompts stay null, as for any rule run outside a user event.
    RuleContext context{model};
    for (const Rule& rule : ConfigLayout().descriptors[std::size_t(index)]->onChange)
        if (rule.isFollowingStoredValue())
            rule(context);
}

bool RunHandler(RuleContext& context, int index)
{
    const std::vector<Rule>& handler = ConfigLayout().descriptors[std::size_t(index)]->handler;
    if (handler.empty())
        return false;
    // Only the first entry runs; any later handler entries are never called.
    handler.front()(context);
    return true;
}

void RecomputeDerived(SettingsModel& model, bool valueRulesToo)
{
    // A reset passes true and runs every derived rule; decoding passes false and skips those that
    // write values.
    RuleContext context{model};
    for (const ResolvedRule& r : ConfigLayout().rules)
        if (r.rule->isDerived() && (valueRulesToo || !r.rule->writesValues()))
            (*r.rule)(context);
}

} // namespace orbel::config
