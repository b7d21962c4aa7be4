/*
 * Builds outgoing frames: magic, 16-bit length, payload and the payload's Crc16, all
 * little-endian, with the payload cut at kMaxSentPayload.
 */
#include "link/Packet.h"

#include "core/Crc16.h"

#include <algorithm>

namespace orbel {

QByteArray FramePacket(std::span<const std::uint8_t> payload)
{
    // A 3000-byte payload is cut to 2040, giving a 2048-byte frame.
    const std::size_t length = std::min(payload.size(), kMaxSentPayload);
    QByteArray frame(static_cast<qsizetype>(length + kPacketOverhead), '\0');
    auto* out = reinterpret_cast<std::uint8_t*>(frame.data());
    out[0] = kPacketMagic & 0xFF;
    out[1] = (kPacketMagic >> 8) & 0xFF;
    out[2] = (kPacketMagic >> 16) & 0xFF;
    out[3] = (kPacketMagic >> 24) & 0xFF;
    out[4] = static_cast<std::uint8_t>(length & 0xFF);
    out[5] = static_cast<std::uint8_t>(length >> 8);
    std::copy_n(payload.data(), length, out + 6);
    // The checksum covers the payload only, not magic or length.
    const std::uint16_t crc = Crc16(payload.data(), length);
    out[6 + length] = static_cast<std::uint8_t>(crc & 0xFF);
    out[7 + length] = static_cast<std::uint8_t>(crc >> 8);
    return frame;
}

QByteArray FramePacket(const QByteArray& payload)
{
    // A view over the array's bytes as unsigned, with no copy before framing.
    return FramePacket(std::span(reinterpret_cast<const std::uint8_t*>(payload.constData()),
                                 static_cast<std::size_t>(payload.size())));
}

} // namespace orbel
