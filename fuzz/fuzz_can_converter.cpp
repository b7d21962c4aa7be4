// The CAN converter report as the terminal sends it: decoding stays inside the
// filed bytes and every text the window shows stays short.
#include "can/ConverterReport.h"
#include "link/ReplyRecord.h"

#include <QByteArray>

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray payload(1, char(orbel::kReplyCanValues));
    payload.append(reinterpret_cast<const char*>(data), qsizetype(size));
    orbel::ReplyRecord record;
    orbel::ExtractPacket(record, reinterpret_cast<const std::uint8_t*>(payload.constData()),
                         std::size_t(payload.size()));
    if (record.canValuesLength < 0 || std::size_t(record.canValuesLength) > std::min(size, record.canValues.size()))
        __builtin_trap();
    orbel::can::ConverterView view;
    orbel::can::DecodeConverterReport(
        std::span<const std::uint8_t>(record.canValues.data(), std::size_t(record.canValuesLength)), view);
    // The longest text: FLT_MAX with two decimals and a unit.
    for (const auto* column : {&view.canLog, &view.cantec})
        for (const QString& text : *column)
            if (text.size() > 60)
                __builtin_trap();
    orbel::can::ConverterJsonLine(view);
    return 0;
}
