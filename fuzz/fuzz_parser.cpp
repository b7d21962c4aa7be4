// Byte streams through the packet parser, and payloads through ExtractPacket:
// both must stay inside their buffers. Pieces of the input are framed as
// valid packets, sometimes behind a false header, so the candidate parser
// and its takeover are exercised, not only the hunt for a magic.
#include "link/Packet.h"
#include "link/PacketParser.h"
#include "link/ReplyRecord.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray stream;
    for (std::size_t at = 0; at < size;) {
        const std::uint8_t control = data[at++];
        const std::size_t length = std::min<std::size_t>(control & 0x3F, size - at);
        const QByteArray piece(reinterpret_cast<const char*>(data + at), qsizetype(length));
        at += length;
        switch (control >> 6) {
        case 0: stream += piece; break;
        case 1: stream += orbel::FramePacket(piece); break;
        case 2: stream += QByteArray::fromHex("b55ba55a") + char(length * 17) + char(control & 3) + piece; break;
        default: stream += orbel::FramePacket(piece).chopped(qsizetype(length % 5)); break;
        }
    }
    orbel::ReplyRecord record;
    orbel::PacketParser parser(record);
    for (const char byte : stream)
        parser.parseByte(static_cast<std::uint8_t>(byte));
    orbel::ExtractPacket(record, data, std::min<std::size_t>(size, 1024));
    return 0;
}
