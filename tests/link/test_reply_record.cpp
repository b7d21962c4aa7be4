/*
 * Checks where ExtractPacket files each reply payload in a ReplyRecord. Each test fills a record
 * with 0xEE and extracts one payload whose first byte is the code. It then compares slots, filed
 * lengths and the raw bytes of the whole record, so a copy past a slot or a write to an unrelated
 * field shows up. The code byte is returned in every case tested, even for codes filed nowhere.
 */
#include "link/ReplyRecord.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <optional>

#include <cstddef>
#include <cstring>

namespace orbel {
namespace {

// Hands a QByteArray to ExtractPacket as a raw pointer and length.
std::uint8_t Extract(ReplyRecord& record, const QByteArray& payload)
{
    return ExtractPacket(record, reinterpret_cast<const std::uint8_t*>(payload.constData()),
                         static_cast<std::size_t>(payload.size()));
}

template <std::size_t N>
QByteArray Bytes(const std::array<std::uint8_t, N>& slot)
{
    return QByteArray(reinterpret_cast<const char*>(slot.data()), N);
}

QByteArray Reply(std::uint8_t code, const QByteArray& data) { return char(code) + data; }
// Byte i is i*13+1, so neighbouring positions always differ and a shifted copy stands out.
QByteArray Ramp(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i * 13 + 1);
    return bytes;
}

// A record whose every byte is 0xEE, so untouched bytes are visible.
ReplyRecord Filled()
{
    ReplyRecord record;
    // memset covers sizeof record, padding included, so Raw(Filled()) is a fixed pattern to
    // compare against.
    std::memset(static_cast<void*>(&record), 0xEE, sizeof record);
    return record;
}

QByteArray Raw(const ReplyRecord& record)
{
    return QByteArray(reinterpret_cast<const char*>(&record), sizeof record);
}

TEST(ExtractPacket, FillsFixedSlotsAndCutsAtTheirSize)
{
    struct Case {
        std::uint8_t code;
        std::size_t offset;
        int slotSize;
        std::optional<std::size_t> lengthAt = std::nullopt; // where the filed byte count goes
    };
    const Case cases[] = {
        {kReplyAck, offsetof(ReplyRecord, ack), 2},
        {kReplyIdent, offsetof(ReplyRecord, ident), 88},
        {kReplyTelemetry1, offsetof(ReplyRecord, telemetry1), 109, offsetof(ReplyRecord, telemetry1Length)},
        {kReplyTelemetry2, offsetof(ReplyRecord, telemetry2), 134, offsetof(ReplyRecord, telemetry2Length)},
        {kReplyKeyId, offsetof(ReplyRecord, keyId), 8},
        {kReplyCanValues, offsetof(ReplyRecord, canValues), 99, offsetof(ReplyRecord, canValuesLength)},
    };
    for (const auto& c : cases) {
        // Sizes of one byte, exactly the slot, one past it and far past it. The copy is cut at the
        // slot, so telemetry1 with 1023 bytes files 109 and sets telemetry1Length to 109.
        for (const int size : {1, c.slotSize, c.slotSize + 1, 1023}) {
            SCOPED_TRACE(testing::Message() << "code " << int(c.code) << ", data " << size);
            ReplyRecord record = Filled();
            const QByteArray data = Ramp(size);
            EXPECT_EQ(Extract(record, Reply(c.code, data)), c.code);
            if (c.code == kReplyIdent) {
                EXPECT_EQ(record.identLength, std::min(size, c.slotSize));
                // identLength is checked on its own, then reset to the fill pattern so the raw
                // comparison covers only the slot.
                record.identLength = Filled().identLength;
            }
            // The slot starts with the data; every other byte of the record is untouched.
            QByteArray expected = Raw(Filled());
            expected.replace(qsizetype(c.offset), std::min(size, c.slotSize), data.left(c.slotSize));
            if (c.lengthAt) {
                const int filed = std::min(size, c.slotSize);
                // The filed count sits as an int at its own offset, in the same host byte order
                // the record uses.
                expected.replace(qsizetype(*c.lengthAt), sizeof filed,
                                 QByteArray(reinterpret_cast<const char*>(&filed), sizeof filed));
            }
            EXPECT_EQ(Raw(record).toHex(), expected.toHex());
        }
    }
}

TEST(ExtractPacket, ChunkRepliesKeepTheirDataLength)
{
    struct Case {
        const char* name;
        std::uint8_t code;
        int payloadSize; // L, with the code byte
        int dataLength;
        int copied;
    };
    // A file chunk files L-2 and copies at most 1001 bytes. An event log chunk files L-14 after a
    // 13-byte part and copies nothing when shorter. A profile chunk files L-3 and copies at most
    // 1002. Log text files L-1. Lengths may go negative and are capped at 1000.
    const Case cases[] = {
        {"file chunk, type byte only", kReplyFileChunk, 2, 0, 1},
        {"file chunk, full", kReplyFileChunk, 1002, 1000, 1001},
        {"file chunk, longer than its slot", kReplyFileChunk, 1024, 1000, 1001},
        {"event log chunk, header only", kReplyEventLogChunk, 14, 0, 13},
        {"event log chunk, shorter than its header", kReplyEventLogChunk, 5, -9, 0},
        {"event log chunk, full", kReplyEventLogChunk, 1014, 1000, 1013},
        {"profile chunk", kReplyProfileChunk, 503, 500, 502},
        {"profile chunk, longer than its slot", kReplyProfileChunk, 1024, 1000, 1002},
        {"log text, empty", kReplyLogText, 1, 0, 0},
        {"file chunk, code only", kReplyFileChunk, 1, -1, 0},
        {"log text, longer than its slot", kReplyLogText, 1024, 1000, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReplyRecord record = Filled();
        const QByteArray data = Ramp(c.payloadSize - 1);
        EXPECT_EQ(Extract(record, Reply(c.code, data)), c.code);
        QByteArray slot;
        int length = 0;
        switch (c.code) {
        case kReplyFileChunk: slot = Bytes(record.fileChunk); length = record.fileChunkLength; break;
        case kReplyEventLogChunk: slot = Bytes(record.eventLogChunk); length = record.eventLogChunkLength; break;
        case kReplyProfileChunk: slot = Bytes(record.profileChunk); length = record.profileChunkLength; break;
        default: slot = Bytes(record.logText); length = record.logTextLength; break;
        }
        EXPECT_EQ(length, c.dataLength);
        EXPECT_EQ(slot.left(c.copied), data.left(c.copied));
        // Bytes past the copied part keep 0xEE, so a short reply does not clear the rest of its
        // slot.
        EXPECT_EQ(slot.mid(c.copied).count(char(0xEE)), slot.size() - c.copied);
    }
}

TEST(ExtractPacket, BalanceSlotIsClearedBeforeEachCopy)
{
    ReplyRecord record = Filled();
    Extract(record, Reply(kReplyBalance, QByteArray(300, 'x')));
    // 300 bytes are cut to the 256-byte slot.
    EXPECT_EQ(Bytes(record.balanceText), QByteArray(256, 'x'));
    // The shorter second copy leaves zeros after its five bytes, not the earlier x's.
    Extract(record, Reply(kReplyBalance, "12.50"));
    EXPECT_EQ(Bytes(record.balanceText), QByteArray("12.50") + QByteArray(251, '\0'));
}

TEST(ExtractPacket, CanScanFilesOnlyWholeEntries)
{
    // Each entry is a 32-bit id in little-endian order followed by 8 data bytes, 12 bytes in all.
    auto entries = [](int n) {
        QByteArray bytes;
        for (int i = 0; i < n; ++i) {
            const quint32 id = 0x18FEF100u + quint32(i);
            bytes += char(id & 0xFF);
            bytes += char((id >> 8) & 0xFF);
            bytes += char((id >> 16) & 0xFF);
            bytes += char(id >> 24);
            bytes += QByteArray(8, char('a' + i % 26));
        }
        return bytes;
    };
    struct Case {
        const char* name;
        int announced;
        int present;
        QByteArray tail;
        int filed;
    };
    // The first payload byte announces the entry count. Only whole entries present are filed, up
    // to 50, so five announced with three present plus a two-byte tail files three.
    const Case cases[] = {
        {"as announced", 3, 3, {}, 3},
        {"none", 0, 0, {}, 0},
        {"fewer present than announced", 5, 3, "\x01\x02", 3},
        {"more than the arrays hold", 60, 60, {}, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReplyRecord record = Filled();
        Extract(record, Reply(kReplyCanScan, char(c.announced) + entries(c.present) + c.tail));
        ASSERT_EQ(record.canScanCount, c.filed);
        for (int i = 0; i < c.filed; ++i) {
            EXPECT_EQ(record.canScanIds[i], 0x18FEF100u + quint32(i));
            EXPECT_EQ(Bytes(record.canScanData[i]), QByteArray(8, char('a' + i % 26)));
        }
    }
    ReplyRecord record = Filled();
    // The code byte alone, with no count byte, still sets the count to 0.
    Extract(record, Reply(kReplyCanScan, {}));
    EXPECT_EQ(record.canScanCount, 0);
}

TEST(ExtractPacket, UnusedCodesFileNothing)
{
    // None of these codes touches the record, even with 1000 bytes of data.
    for (const std::uint8_t code : {0x00, 0x01, 0x85, 0x88, 0x8A, 0x8F, 0x94, 0xFF}) {
        SCOPED_TRACE(int(code));
        ReplyRecord record = Filled();
        EXPECT_EQ(Extract(record, Reply(code, Ramp(1000))), code);
        EXPECT_EQ(Raw(record), Raw(Filled()));
    }
}

} // namespace
} // namespace orbel
