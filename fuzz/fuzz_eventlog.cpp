#include "eventlog/EventLog.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Decodes arbitrary bytes as an event log and walks every stored parameter;
// the decoder must stay inside each 512-byte record.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orbel::eventlog;
    const EventLog log = DecodeEventLog(data, size);
    if (log.size() != size / kRecordSize)
        std::abort();
    for (std::size_t r = 0; r < log.size(); ++r) {
        for (std::size_t g = 0; g < kGroupCount; ++g) {
            const auto view = log.group(r, g);
            for (std::size_t k = 1; k < view.size(); ++k)
                if (view.ids[k - 1] >= view.ids[k])
                    std::abort();
            for (std::size_t k = 0; k < view.size(); ++k)
                if (log.firstValue(r, view.ids[k]) == std::nullopt)
                    std::abort();
        }
    }
    return 0;
}
