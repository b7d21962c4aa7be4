/*
 * Tests RequestDeframer, which takes a byte stream in pieces of any size and returns the payloads
 * of the frames that FramePacket builds. The cases cover resyncing past garbage, false magic
 * bytes, bad checksums, cut packets, empty payloads and lengths beyond the limit. After every
 * feed, fewer than four bytes stay buffered, so endless garbage cannot make the buffer grow.
 */
#include "link/Packet.h"
#include "sim/RequestDeframer.h"

#include <gtest/gtest.h>

namespace orbel::sim {
namespace {

QByteArray Frame(const QByteArray& payload)
{
    return FramePacket(payload);
}

QList<QByteArray> FeedInPieces(const QByteArray& stream, int piece)
{
    RequestDeframer deframer;
    QList<QByteArray> out;
    // Feeds pieces of the given size; the last piece may be shorter.
    for (qsizetype at = 0; at < stream.size(); at += piece)
        out += deframer.feed(stream.mid(at, piece));
    return out;
}

TEST(RequestDeframer, DeliversRequestsWhateverTheReadSizes)
{
    const QByteArray identity = QByteArray::fromHex("0181010000");
    const QByteArray read = QByteArray::fromHex("0201");
    const QByteArray stream = Frame(identity) + Frame(read);
    // A piece size of 1000 is larger than the stream, so the whole stream goes in one feed.
    for (int piece : {1, 2, 3, 7, 13, 1000})
        EXPECT_EQ(FeedInPieces(stream, piece), (QList<QByteArray>{identity, read})) << "pieces of " << piece;
}

TEST(RequestDeframer, StreamCases)
{
    const QByteArray a = QByteArray::fromHex("0181010000");
    const QByteArray b = QByteArray::fromHex("040008");
    const QByteArray magic = QByteArray::fromHex("b55ba55a");
    QByteArray badCrc = Frame(a);
    // Flips a bit in the frame's last byte; the case below expects this frame to be skipped as a
    // broken checksum.
    badCrc[badCrc.size() - 1] = static_cast<char>(badCrc[badCrc.size() - 1] ^ 1);
    // Made like a firmware part in Upload: 0x03, a kind byte and 1024 data bytes, 1026 bytes in
    // all.
    const QByteArray firmwarePart = QByteArray(1, '\x03') + '\x0A' + QByteArray(1024, '\x77');

    struct Case {
        const char* name;
        QByteArray stream;
        QList<QByteArray> expected;
    };
    const QList<Case> cases = {
        {"garbage before the magic", QByteArray::fromHex("00ffb55ba5") + Frame(a), {a}},
        {"broken checksum is skipped", badCrc + Frame(b), {b}},
        {"false magic with a large length", magic + QByteArray::fromHex("2c01") + Frame(a) + Frame(b), {a, b}},
        {"packet cut after its length", magic + QByteArray::fromHex("0500") + Frame(b), {b}},
        {"empty payload ignored", magic + QByteArray::fromHex("0000ffff") + Frame(a), {a}},
        {"length beyond the sender's limit", magic + QByteArray::fromHex("f907") + Frame(a), {a}},
        {"a firmware part of 1026 bytes", Frame(firmwarePart), {firmwarePart}},
        {"payload holding the magic", Frame(magic + a), {magic + a}},
    };
    for (const Case& c : cases) {
        RequestDeframer deframer;
        EXPECT_EQ(deframer.feed(c.stream), c.expected) << c.name;
        // Fewer than four bytes left means at most part of a magic is still held.
        EXPECT_LT(deframer.buffered(), 4) << c.name << ": nothing left over";
    }
}

TEST(RequestDeframer, BufferStaysSmallOnEndlessGarbage)
{
    RequestDeframer deframer;
    // Each feed uses a different byte value, and none of the 1000 feeds of 100 bytes produces a
    // payload.
    for (int i = 0; i < 1000; ++i)
        EXPECT_TRUE(deframer.feed(QByteArray(100, static_cast<char>(i))).isEmpty());
    EXPECT_LT(deframer.buffered(), 4);
}

} // namespace
} // namespace orbel::sim
