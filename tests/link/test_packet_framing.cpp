/*
 * Checks the CRC-16 check value for "123456789", and that FramePacket emits b5 5b a5 5a, a
 * two-byte little-endian payload length, the payload and a two-byte CRC.
 */
#include "core/Crc16.h"
#include "link/Packet.h"

#include <gtest/gtest.h>

namespace orbel {
namespace {

TEST(Crc16, CheckValuesAndTable)
{
    const QByteArray text = "123456789";
    EXPECT_EQ(Crc16(reinterpret_cast<const std::uint8_t*>(text.data()), 9), 0x29B1);
    EXPECT_EQ(Crc16(nullptr, 0), 0xFFFF);
    // A zero register fed the byte 1 yields 0x1021, the polynomial itself.
    EXPECT_EQ(Crc16Update(0, 1), 0x1021);
}

TEST(FramePacket, KnownRequestsGoOutByteExact)
{
    struct Case { QByteArray payload; QByteArray wire; };
    // The CRC covers the payload alone: an empty payload ends in ffff, the start value Crc16 also
    // returns for no data.
    const Case cases[] = {
        {QByteArray::fromHex("0181010000"), QByteArray::fromHex("b55ba55a05000181010000e127")},
        {QByteArray::fromHex("0201"), QByteArray::fromHex("b55ba55a020002014c6b")},
        {QByteArray(), QByteArray::fromHex("b55ba55a0000ffff")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FramePacket(c.payload).toHex(), c.wire.toHex());
}

} // namespace
} // namespace orbel
