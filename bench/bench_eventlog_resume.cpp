// Continuing a stopped event log download against the simulated terminal: the
// line goes silent at several points of a download of 400 records (one or
// three to a time), and the download is continued from its kept part. The
// counters give the seam the terminal sends again (received by the continued
// download and dropped) and all the data the line carried twice (that seam
// plus what arrived after the last whole record kept), largest and mean over
// the cuts, against one chunk's data (1000 bytes).
#include "core/FileChooser.h"
#include "eventlog/RequestFile.h"
#include "link/TerminalSession.h"
#include "sim/Scheduler.h"
#include "sim/Simulator.h"

#include "support/SilentPrompts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>

namespace {

constexpr int kRecords = 400;
constexpr qint64 kChunk = 1000;
constexpr qint64 kIdentityReply = 97;
constexpr qint64 kChunkOnTheLine = 1022;

bool Wait(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

struct Station {
    Station(const orbel::sim::TerminalOptions& options, orbel::sim::Scheduler& clock, const QString& path)
        : simulator(options, clock)
        , files(path)
    {
        orbel::ShowNoticesThrough(session, prompts);
        session.connectToPort(simulator.slavePath());
        download.openPanel(orbel::eventlog::DownloadKind::EventLog);
    }

    orbel::sim::Simulator simulator;
    SilentPrompts prompts;
    orbel::GivenPath files;
    orbel::TerminalSession session{prompts, false};
    orbel::eventlog::RequestFile download{session, prompts, files};
};

qint64 FileSize(const QString& path) { return QFileInfo(path).size(); }

void BM_ResumeResends(benchmark::State& state)
{
    orbel::sim::Scheduler clock;
    orbel::sim::TerminalOptions options;
    options.baud = 0;
    options.records = kRecords;
    options.recordsPerTime = int(state.range(0));
    options.startTime = 1796947200;
    QTemporaryDir work;
    const QString target = work.filePath("cut.bbx");
    // Cuts inside chunks and between them, over the whole download.
    const std::vector<qint64> cuts = {kChunkOnTheLine + 600, 2 * kChunkOnTheLine, 3 * kChunkOnTheLine + 10,
                                      57 * kChunkOnTheLine + 333, 100 * kChunkOnTheLine + 900, 150 * kChunkOnTheLine + 1};
    qint64 largest = 0;
    qint64 total = 0;
    qint64 twiceLargest = 0;
    std::size_t resumes = 0;
    for (auto _ : state) {
        for (const qint64 cut : cuts) {
            QFile::remove(target);
            qint64 arrived = 0;
            {
                orbel::sim::TerminalOptions broken = options;
                broken.faults.silenceAfterBytes = kIdentityReply + cut;
                Station station(broken, clock, target);
                station.download.request(false);
                Wait([&] { return station.download.receivedBytes() >= std::uint32_t(cut / kChunkOnTheLine) * kChunk; });
                for (int tick = 0; tick < 11 && station.download.inProgress(); ++tick)
                    station.session.tick();
                arrived = station.download.receivedBytes();
            }
            const qint64 kept = FileSize(target + ".part");
            Station station(options, clock, target + ".part");
            station.download.resume();
            if (!Wait([&] { return !station.download.inProgress(); }) || FileSize(target) != kRecords * 512) {
                state.SkipWithError("the continued download did not complete");
                return;
            }
            const qint64 resent = qint64(station.download.receivedBytes()) - (FileSize(target) - kept);
            largest = std::max(largest, resent);
            twiceLargest = std::max(twiceLargest, arrived - kept + resent);
            total += resent;
            ++resumes;
        }
    }
    state.counters["resent_bytes_max"] = double(largest);
    state.counters["resent_bytes_mean"] = double(total) / double(std::max<std::size_t>(resumes, 1));
    state.counters["resent_to_chunk"] = double(largest) / double(kChunk);
    state.counters["twice_bytes_max"] = double(twiceLargest);
}
BENCHMARK(BM_ResumeResends)->ArgName("records_per_time")->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
