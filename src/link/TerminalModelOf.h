#pragma once

#include "config/ModelViews.h"
#include "link/OperationFlags.h"

namespace orbel {

// The terminal model the identity set in the operation flags.
inline config::TerminalModel TerminalModelOf(const OperationFlags& f)
{
    if (f.model2611)
        return config::TerminalModel::M2611;
    if (f.model2612)
        return config::TerminalModel::M2612;
    if (f.model2614)
        return config::TerminalModel::M2614;
    return f.modelOther ? config::TerminalModel::Other : config::TerminalModel::None;
}

} // namespace orbel
