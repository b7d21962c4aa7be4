/*
 * Converts between the model enum and the terminal's device type text through one table, so both
 * directions agree; matching is exact and case-sensitive.
 */
#include "core/TerminalModel.h"

namespace orbel {

namespace {

struct KnownModel {
    TerminalModel model;
    QLatin1String type;
};

constexpr KnownModel kKnownModels[] = {
    {TerminalModel::M2611, QLatin1String("2611")},
    {TerminalModel::M2612, QLatin1String("2612")},
    {TerminalModel::M2614, QLatin1String("2614")},
};

} // namespace

TerminalModel TerminalModelFromType(QStringView type)
{
    for (const KnownModel& known : kKnownModels) {
        if (type == known.type)
            return known.model;
    }
    return TerminalModel::Other;
}

QLatin1String TerminalModelType(TerminalModel model)
{
    for (const KnownModel& known : kKnownModels) {
        if (known.model == model)
            return known.type;
    }
    // None and Other have no row, so they give empty text.
    return {};
}

} // namespace orbel
