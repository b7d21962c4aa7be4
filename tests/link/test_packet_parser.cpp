/*
 * Feeds byte streams to PacketParser one byte at a time and checks where packets come out.
 * parseByte returns the reply code on the byte that completes a packet and 0 on every other byte,
 * and the decoded reply lands in the shared ReplyRecord. Streams mix real packets with noise, cut
 * packets, lengths over 1024, bad checksums and false magics whose claimed bodies would swallow a
 * real packet. Every real packet must still come out at its own last byte. lastResult() tells what
 * the parser made of the latest byte.
 */
#include "link/Packet.h"
#include "link/PacketParser.h"
#include "link/ReplyRecord.h"

#include <gtest/gtest.h>

#include <vector>

namespace orbel {
namespace {

QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }

// Test payloads use the log text reply 0x91: its slot keeps the whole data
// and its length, so the delivered payload can be read back exactly.
QByteArray LogReply(const QByteArray& data) { return char(kReplyLogText) + data; }
QByteArray LogFrame(const QByteArray& data) { return FramePacket(LogReply(data)); }
// A magic and a little-endian length with no body, used as a false start.
QByteArray Header(std::uint16_t length) { return Hex("b55ba55a") + char(length & 0xFF) + char(length >> 8); }

// Code byte plus what the log text slot holds.
constexpr qsizetype kLogSlotView = 1 + 1000;

struct Delivery {
    qsizetype at; // index of the byte that completed the packet
    QByteArray payload;
    bool operator==(const Delivery&) const = default;
};

void PrintTo(const Delivery& d, std::ostream* os) { *os << "{at " << d.at << ", " << d.payload.toHex().constData() << "}"; }

// Any nonzero return counts as a delivery. The payload is rebuilt from the record's log text and
// length with the code byte in front, so it compares with what was framed.
std::vector<Delivery> Feed(PacketParser& parser, ReplyRecord& record, const QByteArray& stream)
{
    std::vector<Delivery> out;
    for (qsizetype i = 0; i < stream.size(); ++i) {
        const int code = parser.parseByte(static_cast<std::uint8_t>(stream[i]));
        if (code == 0)
            continue;
        EXPECT_EQ(code, kReplyLogText) << "at " << i;
        const auto* text = reinterpret_cast<const char*>(record.logText.data());
        out.push_back({i, LogReply(QByteArray(text, record.logTextLength))});
    }
    return out;
}

// A stream is a row of segments; the expected deliveries are the segments
// marked as packets, each completed by its own last byte.
struct Segment {
    QByteArray bytes;
    bool delivered = false;
};

struct StreamCase {
    const char* name;
    std::vector<Segment> segments;
};

Segment Noise(const QByteArray& bytes) { return {bytes, false}; }
// Packet segments are expected to be delivered; Noise segments never are.
Segment Packet(const QByteArray& data) { return {LogFrame(data), true}; }

QByteArray Filler(int size, char seed)
{
    QByteArray bytes;
    for (int i = 0; i < size; ++i)
        bytes += char(seed + i * 7);
    return bytes;
}

QByteArray MagicInside()
{
    // A payload holding the magic with a plausible length but no packet behind it.
    return Hex("11b55ba55a030001022233");
}

QByteArray InnerPacketPayload() { return "x" + LogFrame("inner") + "tail"; }

// In the false-header cases the claimed body would contain the real packet, yet the real packet is
// what comes out. The 1023-byte payload is delivered only as far as the slot's 1000 bytes.
const StreamCase kStreams[] = {
    {"single packet", {Packet("hello")}},
    {"two packets back to back", {Packet("first"), Packet("second")}},
    {"garbage before the magic", {Noise(Hex("0001b5ff5a")), Packet("after garbage")}},
    {"partial magic then magic", {Noise(Hex("b55ba5")), Packet("ok")}},
    {"code byte only", {Packet("")}},
    {"largest payload", {Packet(Filler(1023, 'a'))}},
    {"length over the limit then a packet", {Noise(Header(1025)), Packet("next")}},
    {"false magic with a long length hides a packet",
     {Noise(Header(300) + Filler(20, 'n')), Packet("real"), Noise(Filler(50, 'q')), Packet("later")}},
    {"rejected length, then a false header hiding a packet",
     {Noise(Header(1025) + Header(300) + Filler(9, 'r')), Packet("hidden"), Noise(Filler(300, 's'))}},
    {"packet cut after its length", {Noise(Header(40)), Packet("complete")}},
    {"packet cut inside its payload", {Noise(Header(40) + "\x91partial"), Packet("complete")}},
    {"false magic whose length bytes start the real magic", {Noise(Hex("b55ba55a")), Packet("overlap")}},
    {"payload with a magic inside is delivered whole", {Packet(MagicInside()), Packet("next")}},
    {"packet inside a packet wins",
     {Noise(Header(quint16(InnerPacketPayload().size() + 1)) + "\x91x"), Packet("inner"),
      Noise(QByteArray("tail") + Hex("0000")), Packet("next")}},
    {"bad checksum then a packet", {Noise(LogFrame("broken").chopped(1) + char(0)), Packet("good")}},
    {"empty payload is not handed on", {Noise(FramePacket(QByteArray())), Packet("after empty")}},
};

TEST(PacketParser, DeliversEachPacketAtItsLastByte)
{
    for (const auto& c : kStreams) {
        SCOPED_TRACE(c.name);
        QByteArray stream;
        std::vector<Delivery> expected;
        for (const auto& s : c.segments) {
            stream += s.bytes;
            if (s.delivered)
                expected.push_back({stream.size() - 1, s.bytes.mid(6, s.bytes.size() - 8).left(kLogSlotView)});
        }
        ReplyRecord record;
        PacketParser parser(record);
        EXPECT_EQ(Feed(parser, record, stream), expected);
    }
}

TEST(PacketParser, PacketSurvivesAnyFalseHeaderBeforeIt)
{
    // A false magic with length n, k stray bytes, then a real packet: wherever
    // the real packet starts relative to the false one's end, it is delivered.
    const QByteArray real = LogFrame("real one");
    // k runs up to n + 4, so the real packet starts before, exactly at, and just past the point
    // where the false length would end, 6 + n bytes in.
    for (int n = 0; n <= 40; ++n) {
        for (int k = 0; k <= n + 4; ++k) {
            SCOPED_TRACE(testing::Message() << "length " << n << ", offset " << k);
            const QByteArray stream = Header(quint16(n)) + Filler(k, 'z') + real + Filler(8, 'y');
            ReplyRecord record;
            PacketParser parser(record);
            const auto got = Feed(parser, record, stream);
            ASSERT_EQ(got.size(), 1u);
            // Delivery falls on the real packet's last byte, after 6 header bytes and k fillers.
            EXPECT_EQ(got[0].at, 6 + k + real.size() - 1);
            EXPECT_EQ(got[0].payload, LogReply("real one"));
        }
    }
}

TEST(PacketParser, LastResultPerByte)
{
    struct Case {
        const char* name;
        QByteArray stream;
        int result;
    };
    const QByteArray good = LogFrame("abc");
    // Length 1024 is the largest accepted; 1025 is rejected at its second length byte, which
    // completes the value. Flipping the lowest bit of the last CRC byte gives kBadChecksum. An
    // empty packet counts as complete even though parseByte returns 0 for it.
    const Case cases[] = {
        {"byte outside a packet", Hex("00"), PacketParser::kDiscarded},
        {"magic byte", Hex("b55ba55a"), PacketParser::kTaken},
        {"first length byte", Header(5).left(5), PacketParser::kTaken},
        {"length 1024 accepted", Header(1024), PacketParser::kTaken},
        {"length 1025 rejected at its second byte", Header(1025), PacketParser::kDiscarded},
        {"checksum mismatch", good.chopped(1) + char(good.back() ^ 1), PacketParser::kBadChecksum},
        {"packet complete", good, PacketParser::kComplete},
        {"empty packet complete", FramePacket(QByteArray()), PacketParser::kComplete},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReplyRecord record;
        PacketParser parser(record);
        for (const char b : c.stream)
            parser.parseByte(static_cast<std::uint8_t>(b));
        EXPECT_EQ(parser.lastResult(), c.result);
    }
}

TEST(PacketParser, EmptyPayloadLeavesTheRecordAlone)
{
    ReplyRecord record;
    // 77 is a marker: an empty packet completes without writing the log slot, so the length stays
    // as set.
    record.logTextLength = 77;
    PacketParser parser(record);
    for (const char b : FramePacket(QByteArray()))
        EXPECT_EQ(parser.parseByte(static_cast<std::uint8_t>(b)), 0);
    EXPECT_EQ(record.logTextLength, 77);
}

TEST(PacketParser, ReturnsTheReplyCode)
{
    ReplyRecord record;
    PacketParser parser(record);
    int last = 0;
    // An 0x81 reply with 88 payload bytes comes back as kReplyIdent and fills the identity slot.
    for (const char b : FramePacket(Hex("81") + QByteArray(88, 'i')))
        last = parser.parseByte(static_cast<std::uint8_t>(b));
    EXPECT_EQ(last, kReplyIdent);
    EXPECT_EQ(record.ident[0], 'i');
}

} // namespace
} // namespace orbel
