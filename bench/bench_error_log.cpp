// A terminal's error log of megabytes: decoding (done on a worker thread) and
// filtering the window's list as the user types.
#include "device_files/ErrorLog.h"
#include "device_files/ui/ErrorLogModel.h"

#include <QByteArray>

#include <benchmark/benchmark.h>

using namespace orbel::devicefiles;

namespace {

constexpr int kLines = 250'000; // about 8 MB of text

const QByteArray& BigLog()
{
    static const QByteArray log = [] {
        static constexpr int kCodes[] = {111, 121, 999, 1213, 1224, 141, 212, 7};
        QByteArray out;
        out.reserve(kLines * 34);
        for (int i = 0; i < kLines; ++i) {
            out += QByteArray::number(10 + i % 18) + ".12.26 " + QByteArray::number(10 + i % 13) + ":05:"
                + QByteArray::number(10 + i % 50) + ' ' + QByteArray::number(kCodes[i % 8]) + " \xef\xf0\xe8\xec\r\n";
        }
        return out;
    }();
    return log;
}

void BM_DecodeErrorLog(benchmark::State& state)
{
    const QByteArray& log = BigLog();
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodeErrorLog(log));
    state.SetBytesProcessed(state.iterations() * log.size());
    state.counters["MB"] = double(log.size()) / 1e6;
}
BENCHMARK(BM_DecodeErrorLog)->Unit(benchmark::kMillisecond);

void BM_FilterErrorLogWindow(benchmark::State& state)
{
    ui::ErrorLogModel model;
    model.append(DecodeErrorLog(BigLog()));
    ui::ErrorLogFilter filter;
    filter.setSourceModel(&model);
    bool byCode = true;
    for (auto _ : state) {
        // One keystroke: the filter changes and every row is tested again.
        filter.setPattern(byCode ? QStringLiteral("1213") : QStringLiteral("14:05"));
        benchmark::DoNotOptimize(filter.rowCount());
        byCode = !byCode;
    }
    state.counters["rows"] = double(model.rowCount());
}
BENCHMARK(BM_FilterErrorLogWindow)->Unit(benchmark::kMillisecond);

} // namespace
