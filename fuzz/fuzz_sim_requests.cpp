// Whatever the PC sends, the simulated terminal and modem keep running and
// stay inside their buffers.
#include "link/Packet.h"
#include "sim/ModemSimulator.h"
#include "sim/PacedWriter.h"
#include "sim/Scheduler.h"
#include "sim/TerminalDevice.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

namespace {

// Replaces the line: it only adds up the sizes of the device's replies and ignores any request to
// drop queued bytes.
class CountingSink : public orbel::sim::ByteSink {
public:
    void send(const QByteArray& bytes, int) override { total += bytes.size(); }
    void dropQueued(int) override {}
    qint64 total = 0;
};

orbel::sim::TerminalOptions SmallTerminal()
{
    orbel::sim::TerminalOptions options;
    // A small store of records, images, profiles and raw files, with 50 ms silences that the final
    // 200 ms advance outlasts.
    options.baud = 0;
    options.startTime = 1'700'000'000;
    options.records = 5;
    options.images = 2;
    options.profiles = 1;
    options.rawFiles = 1;
    options.restartSilenceMs = 50;
    options.firmwareSilenceMs = 50;
    return options;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_sim_requests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    // Static like the application, so it is shared by every run; its time moves only through
    // advanceMs.
    static orbel::sim::Scheduler clock(orbel::sim::Scheduler::Clock::Manual);
    if (size == 0)
        return 0;

    const QByteArray input(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    // The first byte picks the mode: remainder 0 gives a raw stream, 1 framed requests, 2 the
    // modem; e.g. byte 5 gives 5 % 3 = 2.
    const std::uint8_t mode = data[0] % 3;
    if (mode == 2) {
        // Raw bytes into the modem, in command and in data mode.
        orbel::sim::ModemOptions options;
        options.terminal = SmallTerminal();
        options.connectDelayMs = 1;
        orbel::sim::ModemSimulator modem(options, clock);
        modem.receive(QByteArray("ATD+7916\r"));
        // Here the first byte is 2 to 254, so the 1 ms connect delay passes before the input
        // arrives.
        clock.advanceMs(data[0]);
        modem.receive(input);
        clock.advanceMs(100);
        return 0;
    }

    CountingSink sink;
    orbel::sim::TerminalDevice device(SmallTerminal(), clock);
    device.setSink(&sink);
    if (mode == 0) {
        // The raw stream, in pieces whose sizes the input picks.
        for (qsizetype at = 0; at < input.size();) {
            // Each piece is 1 to 64 bytes, set by its first byte; e.g. 0x45 = 69 gives 69 % 64 + 1
            // = 6 bytes, then 69 ms pass.
            const qsizetype piece = 1 + static_cast<std::uint8_t>(input[at]) % 64;
            device.receive(input.mid(at, piece));
            clock.advanceMs(static_cast<std::uint8_t>(input[at]));
            at += piece;
        }
    } else {
        // Well-framed requests, so that every handler sees arbitrary payloads.
        for (qsizetype at = 0; at + 1 < input.size();) {
            // Little-endian 16-bit length below 1100; e.g. bytes 0x10 0x04 give 1040. mid() cuts
            // it short at the input's end, while at still moves the full length.
            const qsizetype length = (static_cast<std::uint8_t>(input[at]) | (static_cast<std::uint8_t>(input[at + 1]) << 8)) % 1100;
            device.receive(orbel::FramePacket(input.mid(at + 2, length)));
            clock.advanceMs(length % 97);
            at += 2 + length;
        }
    }
    clock.advanceMs(200);
    return 0;
}
