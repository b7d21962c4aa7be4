#pragma once

#include <QStringList>

namespace orbel {

// Ports that may carry a terminal: serial ports with a USB vendor id
// (ttyACM*, ttyUSB*), then the extra paths given (simulators, RS-232
// adapters), without duplicates, in that order.
QStringList PortCandidates(const QStringList& extraPaths = {});

} // namespace orbel
