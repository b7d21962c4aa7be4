// Time from the program's start to the main window's first paint, beside the
// same for an empty Qt window in the same run (offscreen unless a display is
// set). The program's start is what main() does before the event loop: the
// style, the session, the main window and every configuration page.
#include "app/Application.h"
#include "app/Styles.h"
#include "app/TMainForm.h"

#include "support/PaintWatch.h"

#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace {

// Builds and shows a window, then runs the event loop until it has painted;
// tearing it down again is not timed.
template <typename Owner>
void timeFirstPaint(benchmark::State& state, const std::function<std::unique_ptr<Owner>()>& make,
                    const std::function<QWidget&(Owner&)>& window)
{
    for (auto _ : state) {
        PaintWatch watch;
        auto owner = make();
        QWidget& shown = window(*owner);
        shown.installEventFilter(&watch);
        shown.show();
        while (!watch.painted)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        state.PauseTiming();
        owner.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_EmptyWindowFirstPaint(benchmark::State& state)
{
    timeFirstPaint<QWidget>(
        state,
        [] {
            auto w = std::make_unique<QWidget>();
            w->resize(1024, 760);
            return w;
        },
        [](QWidget& w) -> QWidget& { return w; });
}
BENCHMARK(BM_EmptyWindowFirstPaint)->Unit(benchmark::kMillisecond);

// The main window itself, without the port search start() opens over it.
void BM_ProgramStartFirstPaint(benchmark::State& state)
{
    timeFirstPaint<orbel::app::Application>(
        state,
        [] {
            orbel::app::applyStyle(orbel::app::kDefaultStyleName);
            return std::make_unique<orbel::app::Application>(orbel::app::LaunchOptions{});
        },
        [](orbel::app::Application& program) -> QWidget& { return program.mainForm(); });
}
BENCHMARK(BM_ProgramStartFirstPaint)->Unit(benchmark::kMillisecond);

} // namespace
