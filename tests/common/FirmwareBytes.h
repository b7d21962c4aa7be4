#pragma once

#include <QByteArray>

namespace orbel::test {

// A firmware file of the given size whose version block (when given) sits at the offset.
inline QByteArray FirmwareBytes(int size, int blockAt = -1, const QByteArray& block = {})
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i * 7 + 3);
    if (blockAt >= 0)
        bytes.replace(blockAt, block.size() + 1, block + '\0');
    return bytes;
}

} // namespace orbel::test
