/*
 * Checks that ChunkedWrite cuts data into payloads of 0x03, a type byte and at most chunkSize data
 * bytes, with the high bit set on the last chunk's type. It also checks that chunkCount,
 * bytesSent, lastSent and nextChunk follow the sending.
 */
#include "link/ChunkedWrite.h"

#include <gtest/gtest.h>

#include <vector>

namespace orbel {
namespace {

struct Chunk {
    std::uint8_t type;
    int length;
    bool operator==(const Chunk&) const = default;
};

void PrintTo(const Chunk& c, std::ostream* out) { *out << std::hex << int(c.type) << '/' << std::dec << c.length; }

TEST(ChunkedWrite, SplitsIntoChunksWithTheLastMarked)
{
    struct Case {
        std::uint8_t type;
        int size;
        int chunkSize;
        std::vector<Chunk> chunks;
    };
    // 2500 bytes at 1000 give 1000, 1000 and a marked 500. An exact multiple marks its last full
    // chunk, and empty data gives no chunk at all.
    const Case cases[] = {
        {0x07, 2500, 1000, {{0x07, 1000}, {0x07, 1000}, {0x87, 500}}},
        {0x07, 1000, 1000, {{0x87, 1000}}},
        {0x07, 1, 1000, {{0x87, 1}}},
        {0x01, 4096, 1000, {{0x01, 1000}, {0x01, 1000}, {0x01, 1000}, {0x01, 1000}, {0x81, 96}}},
        {0x0a, 2048, 1024, {{0x0a, 1024}, {0x8a, 1024}}},
        {0x07, 0, 1000, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        QByteArray data(c.size, '\0');
        for (int i = 0; i < c.size; ++i)
            data[i] = char(i * 7 + i / 256);
        ChunkedWrite writer;
        writer.start(c.type, data, c.chunkSize);
        EXPECT_EQ(writer.chunkCount(), int(c.chunks.size()));
        std::vector<Chunk> chunks;
        QByteArray joined;
        // An empty payload ends the sending.
        for (QByteArray p; !(p = writer.nextPayload()).isEmpty();) {
            ASSERT_EQ(p[0], 0x03);
            chunks.push_back({std::uint8_t(p[1]), int(p.size() - 2)});
            joined += p.mid(2);
            EXPECT_EQ(writer.lastSent(), chunks.size() == c.chunks.size());
            EXPECT_EQ(writer.bytesSent(), joined.size());
        }
        EXPECT_EQ(chunks, c.chunks);
        EXPECT_EQ(joined, data);
        EXPECT_EQ(writer.nextChunk(), int(c.chunks.size()));
    }
}

} // namespace
} // namespace orbel
