// Configuration image speed: the whole build and the whole apply of a 4096-byte
// image (target: together well under 1 ms), and the model with all its
// descriptors at start-up (target: under 20 ms).
#include "config/io/ImageCodec.h"
#include "config/model/SettingsModel.h"


#include <benchmark/benchmark.h>

using namespace orbel::config;

namespace {

void BM_BuildConfigImage(benchmark::State& state)
{
    SettingsModel model;
    ConfigImage image{};
    for (auto _ : state) {
        benchmark::DoNotOptimize(EncodeConfigImage(model, image));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BuildConfigImage)->Unit(benchmark::kMicrosecond);

void BM_ApplyConfigImage(benchmark::State& state)
{
    SettingsModel source;
    ConfigImage image{};
    EncodeConfigImage(source, image);
    SettingsModel model;
    for (auto _ : state) {
        ApplyConfigImage(model, image);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ApplyConfigImage)->Unit(benchmark::kMicrosecond);

void BM_BuildAndApply(benchmark::State& state)
{
    SettingsModel model;
    ConfigImage image{};
    for (auto _ : state) {
        EncodeConfigImage(model, image);
        ApplyConfigImage(model, image);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BuildAndApply)->Unit(benchmark::kMicrosecond);

void BM_ModelConstruction(benchmark::State& state)
{
    for (auto _ : state) {
        SettingsModel model;
        benchmark::DoNotOptimize(model.size());
    }
}
BENCHMARK(BM_ModelConstruction)->Unit(benchmark::kMillisecond);

} // namespace
