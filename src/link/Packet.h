#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <span>

namespace orbel {

inline constexpr std::uint32_t kPacketMagic = 0x5AA55BB5;
inline constexpr std::size_t kMaxReceivedPayload = 1024;
inline constexpr std::size_t kMaxSentPayload = 2040;
inline constexpr std::size_t kPacketOverhead = 8;

// Frames a payload: magic, 16-bit length, payload, Crc16 of the payload (all little-endian).
// Payloads longer than kMaxSentPayload are cut there, as the sender's frame buffer is 2048 bytes.
QByteArray FramePacket(std::span<const std::uint8_t> payload);
QByteArray FramePacket(const QByteArray& payload);

} // namespace orbel
