// Any bytes as a settings document: reading stays inside the input and within
// its limits, whatever the parser takes.
#include "config/io/SettingsDocument.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char*>(data), qsizetype(size));
    buffer.open(QIODevice::ReadOnly);
    QString error;
    orbel::config::ReadSettingsDocument(buffer, &error);
    return 0;
}
