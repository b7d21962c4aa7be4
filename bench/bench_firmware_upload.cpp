// Firmware upload through the real session against the simulated terminal
// paced at 115200 bit/s both ways, with the one-second main timer running.
// Parts go out strictly one at a time, each after the previous one's
// acknowledgement. The counter "line_fraction" is the time the parts and
// their acknowledgements need on the line (ten bits per byte) over the
// upload's time: the share of the line rate the upload reaches; the target
// is at least 0.9.
#include "firmware/FirmwareFile.h"
#include "firmware/FirmwareLoad.h"
#include "link/Packet.h"
#include "link/TerminalSession.h"
#include "sim/Scheduler.h"
#include "sim/Simulator.h"
#include "support/SilentPrompts.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

constexpr int kBaud = 115200;
constexpr int kFileBytes = 64 * 1024;

// Line seconds of every part (framed write chunk) and its acknowledgement.
double LineSeconds(qsizetype bufferBytes)
{
    const qsizetype parts = (bufferBytes + orbel::kFirmwarePartSize - 1) / orbel::kFirmwarePartSize;
    const qsizetype ack = orbel::FramePacket(QByteArray::fromHex("800300")).size();
    qsizetype bytes = 0;
    for (qsizetype part = 0; part < parts; ++part) {
        const qsizetype data = std::min(orbel::kFirmwarePartSize, bufferBytes - part * orbel::kFirmwarePartSize);
        bytes += orbel::FramePacket(QByteArray(data + 2, '\0')).size() + ack;
    }
    return double(bytes) * 10 / kBaud;
}

void BM_FirmwareUpload(benchmark::State& state)
{
    orbel::sim::TerminalOptions options;
    options.baud = kBaud;
    // The PC's bytes take their line time too, or the parts would look faster than the line.
    options.paceInput = true;
    orbel::sim::Scheduler clock;
    orbel::sim::Simulator simulator(options, clock);
    SilentPrompts prompts(true);
    orbel::TerminalSession session(prompts, true);
    orbel::FirmwareLoad load(session, prompts);
    session.connectToPort(simulator.slavePath());
    {
        QEventLoop loop;
        QObject::connect(&session, &orbel::TerminalSession::identityReceived, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
    }

    // An RTK module file is sent byte for byte, without checks against the terminal.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("module.img"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QByteArray bytes(kFileBytes, '\0');
    for (int i = 0; i < kFileBytes; ++i)
        bytes[i] = char(i * 13 + 1);
    file.write(bytes);
    file.close();

    const double line = LineSeconds(kFileBytes);
    double total = 0;
    for (auto _ : state) {
        QEventLoop loop;
        auto connection = QObject::connect(&load, &orbel::FirmwareLoad::statusChanged, &loop, &QEventLoop::quit);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        load.open(orbel::FirmwareKind::Rtk);
        load.setFile(path);
        QElapsedTimer elapsed;
        elapsed.start();
        if (!load.start())
            state.SkipWithError("upload refused");
        loop.exec();
        const double seconds = double(elapsed.nsecsElapsed()) / 1e9;
        QObject::disconnect(connection);
        if (load.percent() != 100)
            state.SkipWithError("upload did not finish");
        // The module's restart is not timed.
        load.requestClose();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    state.counters["line_s"] = line;
    state.counters["line_fraction"] = line / (total / double(state.iterations()));
}
BENCHMARK(BM_FirmwareUpload)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
