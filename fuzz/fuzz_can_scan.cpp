// The CAN scan reply as the terminal sends it: parsed frames stay inside the
// payload and inside the 50-frame snapshot, and the CAN tab shows them in
// every filter mode.
#include "can/CanScan.h"
#include "config/SettingsModel.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray payload(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto frames = orbel::can::ParseScanReply(payload);
    if (frames.size() > std::size_t(orbel::can::kSnapshotFrames))
        __builtin_trap();
    static orbel::config::SettingsModel model;
    model.setIndex("CANFilterComboBox", size % 5);
    orbel::can::ScanCompleted(model, frames);
    orbel::can::ScanMemoLines(frames);
    return 0;
}
