#include "eventlog/EventCsvExport.h"
#include "eventlog/EventDatabase.h"
#include "eventlog/EventLogFile.h"
#include "eventlog/EventRecordWriter.h"
#include "eventlog/TrackExport.h"
#include "eventlog/ui/EventChartPage.h"
#include "eventlog/ui/EventRecordPanel.h"
#include "eventlog/ui/TrackPage.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>

using namespace orbel::eventlog;

namespace {

constexpr std::size_t kRecords = 1'000'000;

// A season's log: a realistic mix of 1-, 2-, 4- and 8-byte parameters per record.
struct SeasonLog {
    QTemporaryDir dir;
    QString path;
    qint64 size = 0;

    SeasonLog()
    {
        path = dir.filePath("season.bbx");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        std::mt19937 rng(7);
        EventRecordValues v;
        for (std::size_t i = 0; i < kRecords; ++i) {
            v.fixed = {.number = std::uint32_t(i), .time = std::uint32_t(1700000000 + i * 30),
                .longitude = std::int32_t(376173000 + rng() % 100000), .latitude = std::int32_t(557512345 + rng() % 100000),
                .height = std::uint16_t(150 + rng() % 20), .course = std::uint16_t(rng() % 360),
                .speed = std::uint16_t(rng() % 120), .event = std::uint8_t(rng() % 40), .satellites = std::uint8_t(rng() % 20),
                .fixStatus = 1, .navSystems = 3};
            v.groups[0] = {{1, rng() % 2}, {2, rng() % 2}, {8, 1}, {21, 0xB0 + rng() % 20}, {30, 1}, {31, 0}, {65, 0}, {102, 1}};
            v.groups[1] = {{9, rng() % 30000}, {10, rng() % 30000}, {22, rng() % 65536}, {23, rng() % 65536},
                           {24, rng() % 65536}, {66, 12000 + rng() % 2000}, {67, 4000 + rng() % 200}, {71, rng() % 400}};
            v.groups[2] = {{105, std::uint32_t(i)}, {199, std::uint32_t(i * 12)}, {211, rng()}, {212, rng()}};
            v.groups[3] = {{145, (std::uint64_t(rng()) << 32) | rng()}, {146, (std::uint64_t(rng()) << 32) | rng()}};
            file.write(EncodeEventRecord(v));
        }
        size = file.size();
    }
};

SeasonLog& Season()
{
    static SeasonLog log;
    return log;
}

double ResidentMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kb = 0;
            status >> kb;
            return kb / 1024;
        }
        status.ignore(1 << 10, '\n');
    }
    return 0;
}

// The peak resident size since the last reset of the peak (VmHWM).
double PeakMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            double kb = 0;
            status >> kb;
            return kb / 1024;
        }
        status.ignore(1 << 10, '\n');
    }
    return 0;
}

void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

void BM_OpenEventLog(benchmark::State& state)
{
    SeasonLog& season = Season();
    double rss = 0;
    for (auto _ : state) {
        LoadResult result = LoadEventLogFile(season.path);
        if (result.status != LoadStatus::Loaded)
            state.SkipWithError("cannot open");
        rss = ResidentMegabytes();
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * season.size);
    state.counters["rss_MB_after_open"] = rss;
    state.counters["rss_to_file_ratio"] = rss * 1024 * 1024 / double(season.size);
}
BENCHMARK(BM_OpenEventLog)->Unit(benchmark::kMillisecond)->Iterations(3);

// Output that counts bytes and drops them, so the disk does not set the figure.
class CountingSink : public QIODevice {
public:
    qint64 written = 0;
protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 len) override
    {
        written += len;
        return len;
    }
};

void BM_CsvExport(benchmark::State& state)
{
    const LoadResult loaded = LoadEventLogFile(Season().path);
    std::int64_t bytes = 0;
    for (auto _ : state) {
        CountingSink sink;
        sink.open(QIODevice::WriteOnly);
        WriteEventCsv(*loaded.log, sink);
        bytes += sink.written;
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_CsvExport)->Unit(benchmark::kMillisecond)->Iterations(2);

// What `eventlog csv` does: from the file to the CSV, opening included. The
// counter "peak_to_file_ratio" is the growth of the peak resident size during
// the export over the file's size.
void CsvFromFile(benchmark::State& state, const std::function<void(QIODevice&)>& exportTo)
{
    const SeasonLog& season = Season();
    std::int64_t bytes = 0;
    double peak = 0;
    for (auto _ : state) {
        CountingSink sink;
        sink.open(QIODevice::WriteOnly);
        const double before = ResidentMegabytes();
        ResetPeak();
        exportTo(sink);
        peak = std::max(peak, PeakMegabytes() - before);
        bytes += sink.written;
    }
    state.SetBytesProcessed(bytes);
    state.counters["peak_growth_MB"] = peak;
    state.counters["peak_to_file_ratio"] = peak * 1024 * 1024 / double(season.size);
}

void BM_CsvFromFileStreamed(benchmark::State& state)
{
    CsvFromFile(state, [](QIODevice& out) {
        EventLogPieces file(Season().path);
        WriteEventCsv(file, file.recordCount(), out);
    });
}
BENCHMARK(BM_CsvFromFileStreamed)->Unit(benchmark::kMillisecond)->Iterations(2);

// The same through the viewer's whole-log decoding, for comparison.
void BM_CsvFromFileThroughTheViewerLog(benchmark::State& state)
{
    CsvFromFile(state, [](QIODevice& out) {
        const LoadResult loaded = LoadEventLogFile(Season().path);
        WriteEventCsv(*loaded.log, out);
    });
}
BENCHMARK(BM_CsvFromFileThroughTheViewerLog)->Unit(benchmark::kMillisecond)->Iterations(2);

// What `eventlog export --gpx` / `--geojson` do: from the file to the track, a piece at a time.
void TrackFromFile(benchmark::State& state, TrackFormat format)
{
    CsvFromFile(state, [format](QIODevice& out) {
        EventLogPieces file(Season().path);
        TrackCounts counts;
        WriteTrack(FileTrackRecords(file, file.recordCount()), format, out, counts);
    });
}
void BM_GpxFromFile(benchmark::State& state) { TrackFromFile(state, TrackFormat::Gpx); }
void BM_GeoJsonFromFile(benchmark::State& state) { TrackFromFile(state, TrackFormat::GeoJson); }
BENCHMARK(BM_GpxFromFile)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_GeoJsonFromFile)->Unit(benchmark::kMillisecond)->Iterations(2);

// What `eventlog export --sqlite` does: the file into a new database, a piece
// at a time, in one transaction (disk included: real time).
void BM_SqliteImportFromFile(benchmark::State& state)
{
    const SeasonLog& season = Season();
    double peak = 0;
    std::size_t added = 0;
    for (auto _ : state) {
        QTemporaryDir dir;
        const double before = ResidentMegabytes();
        ResetPeak();
        EventLogPieces file(season.path);
        DatabaseCounts counts;
        if (ImportEventLogs(dir.filePath(QStringLiteral("season.sqlite")), QStringLiteral("861234567890123"),
                            {{FileRecordPieces(file, file.recordCount()), file.recordCount()}}, counts)
            != DatabaseResult::Imported)
            state.SkipWithError("import failed");
        peak = std::max(peak, PeakMegabytes() - before);
        added += counts.added;
    }
    state.counters["records_per_s"] = benchmark::Counter(double(added), benchmark::Counter::kIsRate);
    state.counters["peak_growth_MB"] = peak;
    state.counters["peak_to_file_ratio"] = peak * 1024 * 1024 / double(season.size);
}
BENCHMARK(BM_SqliteImportFromFile)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// A season of driving: a record every ten seconds, a random walk of a vehicle
// (heading turning slowly, 0 to 120 km/h) kept within some 100 km.
TrackPoints DrivenTrack()
{
    TrackPoints points;
    std::mt19937 rng(11);
    std::normal_distribution<double> turn(0, 0.3);
    double x = 0.6565; // radians, near 37.6° E
    double y = 1.1740; // Mercator y near 55.75° N
    double heading = 0;
    const double box = 0.008; // ~100 km at this latitude, in Mercator units
    for (std::size_t i = 0; i < kRecords; ++i) {
        const std::uint16_t speed = std::uint16_t(rng() % 121);
        heading += turn(rng);
        const double step = speed / 3.6 * 10 / 6378137 / 0.5635; // metres to Mercator units at 55.75° N
        x += step * std::cos(heading);
        y += step * std::sin(heading);
        if (std::abs(x - 0.6565) > box || std::abs(y - 1.1740) > box)
            heading += 3.14159;
        points.x.push_back(x);
        points.y.push_back(y);
        points.record.push_back(std::uint32_t(i));
        points.speed.push_back(speed);
        points.event.push_back(std::uint8_t(rng() % 50 == 0 ? rng() % 40 : 0));
    }
    return points;
}

// A redraw of the track view after a wheel notch or a drag step; 10^6 points.
void TrackRedraw(benchmark::State& state, TrackPoints points)
{
    TrackCanvas canvas;
    canvas.resize(1600, 900);
    // What the canvas adds to the points it is given (moved in, not copied).
    const double before = ResidentMegabytes();
    canvas.setTrack(std::move(points));
    const double added = ResidentMegabytes() - before;
    // Painted into an image of the canvas's size, as the window's backing store would be.
    QImage image(canvas.size(), QImage::Format_RGB32);
    canvas.render(&image);
    int step = 0;
    const QPointF at(800, 450);
    for (auto _ : state) {
        const int phase = step++ % 8;
        if (phase < 4) {
            QWheelEvent wheel(at, at, {}, QPoint(0, phase < 2 ? 120 : -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(&canvas, &wheel);
        } else {
            const QPointF to = at + QPointF(phase < 6 ? 40 : -40, 0);
            QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QMouseEvent move(QEvent::MouseMove, to, to, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QMouseEvent release(QEvent::MouseButtonRelease, to, to, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            for (QMouseEvent* e : {&press, &move, &release})
                QApplication::sendEvent(&canvas, e);
        }
        canvas.render(&image);
    }
    state.counters["points"] = double(canvas.points().size());
    state.counters["canvas_added_MB"] = added;
    state.counters["segments_drawn"] = double(BuildTrackFrame(canvas.detail(), canvas.viewport()).segments());
    state.counters["level_points"] = double(LevelFor(canvas.detail(), canvas.viewport().scale).size());
}

void BM_TrackRedrawDriven(benchmark::State& state) { TrackRedraw(state, DrivenTrack()); }
BENCHMARK(BM_TrackRedrawDriven)->Unit(benchmark::kMillisecond)->Iterations(40);

// The season log's positions are noise within a kilometre, no route at all:
// nearly every point starts a line across the canvas. The worst case.
void BM_TrackRedrawScattered(benchmark::State& state)
{
    const LoadResult loaded = LoadEventLogFile(Season().path);
    TrackRedraw(state, BuildTrackPoints(*loaded.log));
}
BENCHMARK(BM_TrackRedrawScattered)->Unit(benchmark::kMillisecond)->Iterations(8);

struct ChartFixture {
    LoadResult loaded = LoadEventLogFile(Season().path);
    EventChartPage page;

    ChartFixture()
    {
        page.resize(1600, 900);
        page.show();
        page.setLog(&*loaded.log, {QStringLiteral("Напряжение питания")});
        page.plotSelected();
    }
};

void BM_ChartZoomRedraw(benchmark::State& state)
{
    ChartFixture chart;
    int step = 0;
    for (auto _ : state) {
        chart.page.zoom(step++ % 20 < 10 ? 102 : 98);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ChartZoomRedraw)->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_ChartPlotParameter(benchmark::State& state)
{
    ChartFixture chart;
    for (auto _ : state)
        chart.page.plotSelected();
}
BENCHMARK(BM_ChartPlotParameter)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ShowRecord(benchmark::State& state)
{
    const LoadResult loaded = LoadEventLogFile(Season().path);
    EventRecordPanel panel;
    std::mt19937 rng(3);
    for (auto _ : state)
        panel.showRecord(*loaded.log, rng() % kRecords);
}
BENCHMARK(BM_ShowRecord)->Unit(benchmark::kMicrosecond);

} // namespace
