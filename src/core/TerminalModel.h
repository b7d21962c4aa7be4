#pragma once

#include <QString>
#include <QStringView>

namespace orbel {

// The connected terminal's model, from its identity; None without a
// terminal. Pages, lists, the encoding of a few fields and the firmware
// checks depend on it.
enum class TerminalModel { None, Other, M2611, M2612, M2614 };

// The model of a terminal sending this device type text: Other for any text
// that is not a known model's (an empty one included).
TerminalModel TerminalModelFromType(QStringView type);

// The device type text of a known model; empty for None and Other.
QLatin1String TerminalModelType(TerminalModel model);

} // namespace orbel
