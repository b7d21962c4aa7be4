#pragma once

#include "config/rules/Rule.h"

// RTK: the mode decides the caster protocol and which base settings show, the
// coordinate system which base edits show. Hidden and disabled fields keep their values.
namespace orbel::config {

Rule RtkModeRule();
Rule RtkFrameRule();

} // namespace orbel::config
