/*
 * Decodes bytes from the terminal as Windows-1251 text, stopping at the first zero byte or at
 * size.
 */
#include "link/TerminalText.h"

#include <QStringDecoder>

#include <algorithm>

namespace orbel {

QString TerminalText(const std::uint8_t* data, std::size_t size)
{
    const auto* end = std::find(data, data + size, std::uint8_t{0});
    QStringDecoder decode("windows-1251");
    return decode(QByteArrayView(reinterpret_cast<const char*>(data), end - data));
}

} // namespace orbel
