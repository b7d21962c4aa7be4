#pragma once

#include "link/ReplyRecord.h"

#include <QByteArray>

#include <cstdint>

namespace orbel {

// Request codes (first payload byte of everything sent to the terminal).
enum RequestCode : std::uint8_t {
    kRequestQuery = 0x01, // 01 QQ cc 00 00: reply QQ once (cc 01), or stop its stream (cc 00)
    kRequestFileRead = 0x02, // 02 tt: file type tt as 0x82 or 0x90 chunks
    kRequestFileWrite = 0x03, // 03 tt data: one chunk of file type tt, acknowledged by 80 03 rr
    kRequestService = 0x04, // 04 00 bits: service commands, acknowledged by 80 04 rr
    kRequestEventLog = 0x07, // 07 kk from to: event records (kk 1) or images (kk 2) of an interval
    kRequestCanProgram = 0x08, // 08 nn nn: the CAN converter's program number, not answered
    kRequestCanScan = 0x09, // 09: the frames seen on the CAN bus, answered by 0x93
};

// Third byte of a query.
enum QueryCommand : std::uint8_t {
    kQueryStop = 0x00, // stop a stream (profiles, event log, text log)
    kQueryOnce = 0x01, // send the reply once
};

// File types of reads and chunked writes.
enum FileType : std::uint8_t {
    kFileConfig = 1,
    kFileRawMeasurements = 2,
    kFileAccelProfiles = 3,
    kFileErrorLog = 5,
    kFileEphemerides = 6,
    kFileFuelLimits = 7,
    kFileFirmwareTerminal = 10,
    kFileFirmwareGnss = 11,
    kFileFirmwareRtk = 12,
};

// Added to the file type of the last chunk, written or read.
inline constexpr std::uint8_t kLastChunk = 0x80;

// Bits of a service command (04 00 bits).
enum ServiceBit : std::uint8_t {
    kServiceFormatFlash = 0x01,
    kServiceRestartGnss = 0x02,
    kServiceRestart = 0x04,
    kServiceClearEventLog = 0x08,
    kServiceClearBasket1 = 0x10,
    kServiceClearBasket2 = 0x20,
    kServiceFormatSdCard = 0x40,
};

// 01 QQ cc 00 00, the usual five-byte query.
inline QByteArray QueryRequest(ReplyCode reply, QueryCommand command = kQueryOnce)
{
    const char bytes[] = {char(kRequestQuery), char(reply), char(command), 0, 0};
    return QByteArray(bytes, sizeof bytes);
}

// 01 91 02 05 00: starts the text log stream (01 91 00 00 00 stops it).
inline QByteArray TextLogStartRequest()
{
    const char bytes[] = {char(kRequestQuery), char(kReplyLogText), 0x02, 0x05, 0};
    return QByteArray(bytes, sizeof bytes);
}

// 02 tt
inline QByteArray FileReadRequest(FileType type)
{
    const char bytes[] = {char(kRequestFileRead), char(type)};
    return QByteArray(bytes, sizeof bytes);
}

} // namespace orbel
