/*
 * Encodes text into the Windows-1251 single-byte code page for payloads.
 */
#include "sim/ByteWriter.h"

#include <QStringEncoder>

namespace orbel::sim {

QByteArray ToCp1251(const QString& text)
{
    QStringEncoder encoder("windows-1251");
    return encoder(text);
}

} // namespace orbel::sim
