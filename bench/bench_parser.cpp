// Parser throughput over a long stream of valid packets with some noise,
// beside plain table Crc16 over the same bytes (the parser's necessary work).
#include "core/Crc16.h"
#include "link/Packet.h"
#include "link/PacketParser.h"
#include "link/ReplyRecord.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

QByteArray MakeStream()
{
    std::mt19937 rng(7);
    QByteArray stream;
    const std::uint8_t codes[] = {0x82, 0x89, 0x90, 0x91, 0x81, 0x84};
    // Packets are added until the stream reaches 4 MiB, so the last one may push it a little past
    // that size.
    while (stream.size() < 4 * 1024 * 1024) {
        const std::uint8_t code = codes[rng() % std::size(codes)];
        // Each payload is 8 to 1007 bytes long, and its first byte is one of the listed codes.
        QByteArray payload(int(8 + rng() % 1000), '\0');
        payload[0] = char(code);
        for (qsizetype i = 1; i < payload.size(); ++i)
            payload[i] = char(rng());
        stream += orbel::FramePacket(payload);
        // About one packet in ten is followed by 0 to 15 random bytes; a count of 0 adds nothing.
        if (rng() % 10 == 0) {
            for (int n = int(rng() % 16); n > 0; --n)
                stream += char(rng());
        }
    }
    return stream;
}

const QByteArray& Stream()
{
    // Built once on first use and shared by both benchmarks, before their timed loops.
    static const QByteArray stream = MakeStream();
    return stream;
}

void BM_ParserStream(benchmark::State& state)
{
    const QByteArray& stream = Stream();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(stream.constData());
    orbel::ReplyRecord record;
    orbel::PacketParser parser(record);
    int packets = 0;
    for (auto _ : state) {
        for (qsizetype i = 0; i < stream.size(); ++i)
            packets += parser.parseByte(bytes[i]) != 0;
        benchmark::DoNotOptimize(packets);
    }
    // Reports throughput as the stream's bytes multiplied by the number of iterations.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * stream.size());
}
BENCHMARK(BM_ParserStream);

void BM_Crc16Plain(benchmark::State& state)
{
    const QByteArray& stream = Stream();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(stream.constData());
    for (auto _ : state)
        benchmark::DoNotOptimize(orbel::Crc16(bytes, std::size_t(stream.size())));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * stream.size());
}
BENCHMARK(BM_Crc16Plain);

} // namespace

