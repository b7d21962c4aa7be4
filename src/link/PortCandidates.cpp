/*
 * Lists serial ports that report a USB vendor id, then each extra path that is non-empty and not
 * yet listed.
 */
#include "link/PortCandidates.h"

#include "link/LinkLog.h"

#include <QSerialPortInfo>

namespace orbel {

QStringList PortCandidates(const QStringList& extraPaths)
{
    qCDebug(lcLink) << "Search free port";
    QStringList ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        if (info.hasVendorIdentifier())
            ports << info.systemLocation();
    }
    for (const QString& path : extraPaths) {
        if (!path.isEmpty() && !ports.contains(path))
            ports << path;
    }
    return ports;
}

} // namespace orbel
