// The CAN scan reply as the terminal sends it: parsed frames stay inside the
// payload and inside the 50-frame snapshot, and the CAN tab shows them in
// every filter mode.
#include "can/CanScan.h"
#include "config/model/SettingsModel.h"
#include "link/ReplyRecord.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray payload(1, char(orbel::kReplyCanScan));
    payload.append(reinterpret_cast<const char*>(data), qsizetype(size));
    orbel::ReplyRecord record;
    orbel::ExtractPacket(record, reinterpret_cast<const std::uint8_t*>(payload.constData()),
                         std::size_t(payload.size()));
    const auto frames = orbel::can::SnapshotFrames(record);
    if (frames.size() > orbel::kCanScanMaxFrames || (size > 0 && frames.size() > data[0]))
        __builtin_trap();
    static orbel::config::SettingsModel model;
    model.setIndex(orbel::config::ListCtl<"CANFilterComboBox">, size % 5);
    orbel::can::ScanStarted(model);
    orbel::can::ScanCompleted(model, frames);
    orbel::can::ScanMemoLines(frames);
    return 0;
}
