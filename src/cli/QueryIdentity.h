#pragma once

#include "link/Identity.h"

#include <optional>

namespace orbel::cli {

// One identity query on the terminal's port (empty: through the data call
// given on the command line). Empty, with the program's
// message in *error, when the port does not open or no full answer comes;
// with *error empty when a signal stopped the wait.
std::optional<Identity> QueryIdentity(const QString& port, QString* error);

} // namespace orbel::cli
