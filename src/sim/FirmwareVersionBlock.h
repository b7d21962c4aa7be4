#pragma once

#include <QByteArray>
#include <QString>

namespace orbel::sim {

// The five characters after "swv:" in the version block of an uploaded
// terminal firmware (the bytes as received, a ".bin" header included), looked
// for where the configurator looks for it on a terminal of this type and
// hardware; empty when the block carries no version.
QString UploadedFirmwareVersion(const QByteArray& upload, const QString& type, const QString& hardware);

} // namespace orbel::sim
