// A configuration read through a GSM data call at 9600 bit/s: the session and
// the data call engine the CSD window and `--modem` use, against the simulated
// modem whose far terminal is paced at the call's speed. "setup_s" is the call
// set-up (dialogue, connect delay, first identity); "line_ratio" is the read's
// time over the time its bytes need on a 9600 bit/s line (ten bits per byte,
// both directions); the target is at most 1.1. "total_ratio" is the whole
// run over the line time plus the set-up.
#include "link/DataCall.h"
#include "link/TerminalSession.h"
#include "sim/ModemSimulator.h"
#include "sim/Scheduler.h"

#include "support/SilentPrompts.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kCallBaud = 9600;
constexpr int kChunk = 1000;
constexpr int kPacketOverhead = 8;
constexpr int kImage = orbel::kConfigImageSize;

// The request, then five image chunks with their two header bytes and framing.
constexpr int ReadOnTheWire()
{
    const int chunks = (kImage + kChunk - 1) / kChunk;
    return kPacketOverhead + 2 + kImage + chunks * (2 + kPacketOverhead);
}

// Runs the event loop until the signal fires or the limit passes; false on the limit.
template <typename Object, typename Signal>
bool WaitSignal(Object* object, Signal signal, int limitMs)
{
    QEventLoop loop;
    bool fired = false;
    QObject::connect(object, signal, &loop, [&] {
        fired = true;
        loop.quit();
    });
    QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
    loop.exec();
    return fired;
}

void BM_ConfigReadThroughCall(benchmark::State& state)
{
    orbel::sim::Scheduler clock;
    const double line = double(ReadOnTheWire()) * 10 / kCallBaud;
    double setup = 0;
    double read = 0;
    for (auto _ : state) {
        orbel::sim::ModemOptions options;
        options.connectSpeed = kCallBaud;
        options.terminal.baud = kCallBaud;
        orbel::sim::ModemSimulator modem(options, clock);
        SilentPrompts prompts;
        orbel::TerminalSession session(prompts, true);
        session.setAutomaticReadCheck([] { return false; });
        orbel::DataCall& call = session.dataCall();
        call.setPortName(modem.slavePath());
        call.setBaudRate(QString::number(kCallBaud));
        call.setNumber(QStringLiteral("+79161234567"));

        QElapsedTimer elapsed;
        elapsed.start();
        call.connectCall();
        if (!WaitSignal(&session, &orbel::TerminalSession::modelDetected, 20000)) {
            state.SkipWithError("no call");
            break;
        }
        const double setupSeconds = double(elapsed.nsecsElapsed()) / 1e9;
        elapsed.restart();
        bool ok = false;
        QObject::connect(&session, &orbel::TerminalSession::configReadFinished, [&](bool result) { ok = result; });
        session.readConfig();
        WaitSignal(&session, &orbel::TerminalSession::configReadFinished, 30000);
        const double readSeconds = double(elapsed.nsecsElapsed()) / 1e9;
        if (!ok) {
            state.SkipWithError("read failed");
            break;
        }
        call.hangUp();
        state.SetIterationTime(setupSeconds + readSeconds);
        setup += setupSeconds;
        read += readSeconds;
    }
    const double n = double(state.iterations());
    state.counters["line_s"] = line;
    state.counters["setup_s"] = setup / n;
    state.counters["line_ratio"] = read / n / line;
    state.counters["total_ratio"] = (setup + read) / n / (line + setup / n);
}
BENCHMARK(BM_ConfigReadThroughCall)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
