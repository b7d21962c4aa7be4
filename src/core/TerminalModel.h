#pragma once

namespace orbel {

// The connected terminal's model, from its identity; None without a
// terminal. Pages, lists, the encoding of a few fields and the firmware
// checks depend on it.
enum class TerminalModel { None, Other, M2611, M2612, M2614 };

} // namespace orbel
