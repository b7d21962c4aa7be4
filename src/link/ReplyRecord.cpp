#include "link/ReplyRecord.h"

#include "link/LinkLog.h"

#include <algorithm>

namespace orbel {
namespace {

template <std::size_t N>
void CopyToSlot(std::array<std::uint8_t, N>& slot, const std::uint8_t* data, std::size_t length)
{
    std::copy_n(data, std::min(length, N), slot.begin());
}

// Stores the data length after the slot's header bytes, bounded by what the
// slot can hold, so readers of the slot never go past it; then the bytes. A
// chunk with its header and no data still files the header (it may say that
// nothing follows); one shorter than its header files nothing and has a
// negative length.
template <std::size_t N>
void CopyChunk(std::array<std::uint8_t, N>& slot, int& dataLength, std::size_t header,
               const std::uint8_t* data, std::size_t length)
{
    const std::size_t fits = std::min(length, N);
    dataLength = static_cast<int>(fits) - static_cast<int>(header);
    if (dataLength >= 0)
        std::copy_n(data, fits, slot.begin());
}

void CopyCanScan(ReplyRecord& record, const std::uint8_t* data, std::size_t length)
{
    constexpr std::size_t kEntry = 12;
    if (length == 0) {
        record.canScanCount = 0;
        return;
    }
    // Only entries that are wholly inside the payload and the arrays are filed.
    const std::size_t announced = data[0];
    const std::size_t present = (length - 1) / kEntry;
    const std::size_t count = std::min({announced, present, kCanScanMaxFrames});
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = data + 1 + kEntry * i;
        record.canScanIds[i] = static_cast<std::uint32_t>(entry[0]) | static_cast<std::uint32_t>(entry[1]) << 8
            | static_cast<std::uint32_t>(entry[2]) << 16 | static_cast<std::uint32_t>(entry[3]) << 24;
        std::copy_n(entry + 4, 8, record.canScanData[i].begin());
    }
    record.canScanCount = static_cast<std::uint8_t>(count);
}

} // namespace

std::uint8_t ExtractPacket(ReplyRecord& record, const std::uint8_t* payload, std::size_t length)
{
    if (length == 0)
        return 0;
    const std::uint8_t code = payload[0];
    qCDebug(lcLink, "Extract 0x%02X", code);
    const std::uint8_t* data = payload + 1;
    const std::size_t size = length - 1;
    switch (code) {
    case kReplyAck: CopyToSlot(record.ack, data, size); break;
    case kReplyIdent:
        CopyToSlot(record.ident, data, size);
        record.identLength = int(std::min<std::size_t>(size, record.ident.size()));
        break;
    case kReplyTelemetry1:
        CopyToSlot(record.telemetry1, data, size);
        record.telemetry1Length = int(std::min(size, record.telemetry1.size()));
        break;
    case kReplyTelemetry2:
        CopyToSlot(record.telemetry2, data, size);
        record.telemetry2Length = int(std::min(size, record.telemetry2.size()));
        break;
    case kReplyKeyId: CopyToSlot(record.keyId, data, size); break;
    case kReplyCanValues:
        CopyToSlot(record.canValues, data, size);
        record.canValuesLength = int(std::min(size, record.canValues.size()));
        break;
    case kReplyBalance:
        record.balanceText.fill(0);
        CopyToSlot(record.balanceText, data, size);
        break;
    case kReplyFileChunk: CopyChunk(record.fileChunk, record.fileChunkLength, 1, data, size); break;
    case kReplyEventLogChunk: CopyChunk(record.eventLogChunk, record.eventLogChunkLength, 13, data, size); break;
    case kReplyProfileChunk: CopyChunk(record.profileChunk, record.profileChunkLength, 2, data, size); break;
    case kReplyLogText: CopyChunk(record.logText, record.logTextLength, 0, data, size); break;
    case kReplyCanScan: CopyCanScan(record, data, size); break;
    default: break;
    }
    return code;
}

} // namespace orbel
