#pragma once

#include "config/model/Section.h"
#include "core/TerminalModel.h"

#include <QStringList>

namespace orbel::config::test {

// Runs the rule on the terminal's view, as shown and with the check boxes it
// declares it reads ticked, from every value a user can give its setting, and
// names, one line each, what it did beyond its declarations: a
// control it read or changed, a form state field it changed, and a form state
// field whose other values change what it writes.
QStringList DeclarationFaults(const ResolvedRule& rule, TerminalModel terminal);

// The form state fields the check gives other values, as StateField flags.
unsigned VariedStateFields();

} // namespace orbel::config::test
