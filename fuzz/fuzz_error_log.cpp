// Any received error log through the decoding the window and CLI share.
#include "device_files/ErrorLog.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Data owned by the fuzzer: a read past it is caught by the sanitizers.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<orbel::devicefiles::ErrorLogEntry> entries = orbel::devicefiles::DecodeErrorLog(bytes);
    qsizetype shown = 0;
    for (const auto& entry : entries) {
        if (entry.described != (entry.code && !orbel::devicefiles::ErrorCodeDescription(*entry.code).isEmpty()))
            __builtin_trap();
        shown += entry.text.size();
    }
    // Every line comes from the text: one character per byte, one line per CR LF at most.
    if (entries.size() > qsizetype(size) / 2 + 1)
        __builtin_trap();
    const QByteArray saved = orbel::devicefiles::ErrorLogFileText(orbel::devicefiles::ErrorLogWindowLines(entries));
    if (saved.size() < shown)
        __builtin_trap();
    return 0;
}
