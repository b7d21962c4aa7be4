// The simulator's line pacing: 100 KB through a pseudo-terminal at a chosen
// line rate must arrive within 10% of the time a real line needs (ten bits per
// byte). The counter "rate_ratio" is the achieved rate over the line rate.
#include "sim/PacedWriter.h"
#include "sim/PseudoTerminal.h"
#include "sim/Scheduler.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QSocketNotifier>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr qint64 kTransfer = 100 * 1024;

void BM_PacedTransfer(benchmark::State& state)
{
    const int baud = static_cast<int>(state.range(0));
    double ratio = 0;
    for (auto _ : state) {
        orbel::sim::PseudoTerminal pty;
        orbel::sim::Scheduler clock;
        orbel::sim::PacedWriter writer(pty.masterFd(), clock);
        writer.setBitRate(baud);
        const int slave = ::open(pty.slavePath().toLocal8Bit().constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
        termios raw{};
        ::tcgetattr(slave, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(slave, TCSANOW, &raw);

        QEventLoop loop;
        qint64 received = 0;
        QElapsedTimer elapsed;
        QSocketNotifier readable(slave, QSocketNotifier::Read);
        QObject::connect(&readable, &QSocketNotifier::activated, &loop, [&] {
            char buffer[8192];
            ssize_t n = 0;
            while ((n = ::read(slave, buffer, sizeof buffer)) > 0)
                received += n;
            if (received >= kTransfer)
                loop.quit();
        });
        elapsed.start();
        writer.send(QByteArray(kTransfer, 'x'), 0);
        loop.exec();
        const double seconds = static_cast<double>(elapsed.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        ratio = static_cast<double>(received) * 10 / seconds / baud;
        ::close(slave);
    }
    state.counters["rate_ratio"] = ratio;
    state.SetBytesProcessed(state.iterations() * kTransfer);
}
BENCHMARK(BM_PacedTransfer)->Arg(115200)->Arg(460800)->Arg(921600)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
