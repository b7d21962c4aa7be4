#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace orbel {

// Reply codes of the terminal (first payload byte).
enum ReplyCode : std::uint8_t {
    kReplyAck = 0x80,
    kReplyIdent = 0x81,
    kReplyFileChunk = 0x82,
    kReplyTelemetry1 = 0x83,
    kReplyTelemetry2 = 0x84,
    kReplyKeyId = 0x86,
    kReplyBalance = 0x87,
    kReplyEventLogChunk = 0x89,
    kReplyProfileChunk = 0x90,
    kReplyLogText = 0x91,
    kReplyCanValues = 0x92,
    kReplyCanScan = 0x93,
};

inline constexpr std::size_t kCanScanMaxFrames = 50;

// The last payload of each reply code, without its code byte. Slots are fixed
// arrays: a longer payload is cut at the slot's size.
struct ReplyRecord {
    std::array<std::uint8_t, 2> ack{};
    std::array<std::uint8_t, 88> ident{};
    std::array<std::uint8_t, 1001> fileChunk{};
    std::array<std::uint8_t, 109> telemetry1{};
    std::array<std::uint8_t, 134> telemetry2{};
    std::array<std::uint8_t, 8> keyId{};
    std::array<std::uint8_t, 256> balanceText{};
    std::array<std::uint8_t, 1013> eventLogChunk{};
    std::array<std::uint8_t, 1002> profileChunk{};
    std::array<std::uint8_t, 1000> logText{};
    std::array<std::uint8_t, 99> canValues{};
    std::uint8_t canScanCount = 0;
    std::array<std::uint32_t, kCanScanMaxFrames> canScanIds{};
    std::array<std::array<std::uint8_t, 8>, kCanScanMaxFrames> canScanData{};

    // Data lengths after the slot's header bytes, from the packet length L;
    // negative for a reply shorter than its header (nothing filed then).
    int fileChunkLength = 0;     // L - 2
    int eventLogChunkLength = 0; // L - 14
    int profileChunkLength = 0;  // L - 3
    int logTextLength = 0;       // L - 1
    // Bytes filed by the last telemetry replies: a short reply is decoded
    // only as far as it goes, not from an earlier reply's leftovers.
    int telemetry1Length = 0;
    int telemetry2Length = 0;
    int identLength = 0;         // L - 1 of the last identity reply
    int canValuesLength = 0;
};

// Files a completed packet's payload in its slot and returns the reply code
// (payload byte 0). Never writes past a slot.
std::uint8_t ExtractPacket(ReplyRecord& record, const std::uint8_t* payload, std::size_t length);

} // namespace orbel
