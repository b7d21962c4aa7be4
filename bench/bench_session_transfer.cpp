// Configuration read and write through the real session against the simulated
// terminal paced at 115200 bit/s both ways, with the one-second main timer running. The
// counter "line_ratio" is the transfer's time over the time its bytes need on
// the line (ten bits per byte, both directions); the target is at most 1.2.
#include "link/TerminalSession.h"
#include "sim/Scheduler.h"
#include "sim/Simulator.h"
#include "sim/TerminalDevice.h"

#include "support/SilentPrompts.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

constexpr int kBaud = 115200;
constexpr int kChunk = 1000;
constexpr int kPacketOverhead = 8;
constexpr int kAckPacket = kPacketOverhead + 3;
constexpr int kImage = orbel::kConfigImageSize;

// Bytes of the five image chunks with their two header bytes and framing.
constexpr int ImageOnTheWire()
{
    const int chunks = (kImage + kChunk - 1) / kChunk;
    return kImage + chunks * (2 + kPacketOverhead);
}

double LineSeconds(int bytes)
{
    return double(bytes) * 10 / kBaud;
}

// A connected session whose one-shot read after connecting has finished.
struct Connected {
    Connected()
    {
        options.baud = kBaud;
        // The PC's bytes take their line time too, or a write would look faster than the line.
        options.paceInput = true;
        // Back-to-back writes: no restart silence between them.
        options.restartSilenceMs = 0;
        simulator = std::make_unique<orbel::sim::Simulator>(options, clock);
        session.connectToPort(simulator->slavePath());
        QEventLoop loop;
        QObject::connect(&session, &orbel::TerminalSession::configReadFinished, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
    }

    // Runs one transfer and returns its wall time in seconds.
    template <typename Signal>
    double timed(Signal finished, const std::function<void()>& start, bool& ok)
    {
        QEventLoop loop;
        ok = false;
        auto connection = QObject::connect(&session, finished, &loop, [&](bool result) {
            ok = result;
            loop.quit();
        });
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        QElapsedTimer elapsed;
        elapsed.start();
        start();
        loop.exec();
        const double seconds = double(elapsed.nsecsElapsed()) / 1e9;
        QObject::disconnect(connection);
        return seconds;
    }

    orbel::sim::TerminalOptions options;
    orbel::sim::Scheduler clock;
    std::unique_ptr<orbel::sim::Simulator> simulator;
    SilentPrompts prompts;
    orbel::TerminalSession session{prompts, true};
};

void BM_ConfigRead(benchmark::State& state)
{
    Connected link;
    const double line = LineSeconds(kPacketOverhead + 2 + ImageOnTheWire());
    double total = 0;
    for (auto _ : state) {
        bool ok = false;
        const double seconds = link.timed(&orbel::TerminalSession::configReadFinished,
                                          [&] { link.session.readConfig(); }, ok);
        if (!ok)
            state.SkipWithError("read failed");
        state.SetIterationTime(seconds);
        total += seconds;
    }
    state.counters["line_s"] = line;
    state.counters["line_ratio"] = total / double(state.iterations()) / line;
}
BENCHMARK(BM_ConfigRead)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ConfigWrite(benchmark::State& state)
{
    Connected link;
    const QByteArray image = link.simulator->device().configImage();
    const int chunks = (kImage + kChunk - 1) / kChunk;
    const double line = LineSeconds(ImageOnTheWire() + chunks * kAckPacket);
    double total = 0;
    for (auto _ : state) {
        bool ok = false;
        const double seconds = link.timed(&orbel::TerminalSession::configWriteFinished,
                                          [&] { link.session.writeConfig(image); }, ok);
        if (!ok)
            state.SkipWithError("write failed");
        state.SetIterationTime(seconds);
        total += seconds;
    }
    state.counters["line_s"] = line;
    state.counters["line_ratio"] = total / double(state.iterations()) / line;
}
BENCHMARK(BM_ConfigWrite)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
