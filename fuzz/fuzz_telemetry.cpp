// Any bytes as a module information and as a live state reply, decoded into
// one view as the telemetry window and the command line do.
#include "telemetry/TelemetryDecoding.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    orbel::telemetry::TelemetryView view;
    orbel::telemetry::DecodeModuleInfo(bytes, view);
    orbel::telemetry::DecodeLiveState(bytes, view);
    // The second half again, as a short reply after a long one.
    orbel::telemetry::DecodeLiveState(bytes.subspan(size / 2), view);
    // A text never grows past the longest field it comes from.
    for (const auto& line : view.lines) {
        if (line.text.size() > 64)
            __builtin_trap();
    }
    return 0;
}
