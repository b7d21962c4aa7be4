// One live state reply: decoded into the telemetry view alone, and decoded,
// shown and painted by the telemetry window (target: well under 5 ms).
#include "core/FileChooser.h"
#include "telemetry/Telemetry.h"
#include "telemetry/TelemetryDecoding.h"
#include "telemetry/TelemetryHistory.h"
#include "telemetry/ui/TTelemetriaForm.h"
#include "telemetry/ui/TelemetryChart.h"
#include "link/Packet.h"
#include "link/ReplyDispatch.h"
#include "link/TerminalSession.h"
#include "sim/StatusReplies.h"
#include "sim/VehicleMotion.h"

#include "support/SilentPrompts.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <random>

#include <span>

namespace {

// Two states a few seconds apart on the drive, so that most lines change.
QByteArray Reply(int which)
{
    return orbel::sim::LiveStateReply(orbel::sim::VehicleMotion::at(100 + 37 * which), 1765584000u + which, which != 0);
}

void DecodeLiveState(benchmark::State& state)
{
    const QByteArray replies[2] = {Reply(0), Reply(1)};
    orbel::telemetry::TelemetryView view;
    int i = 0;
    for (auto _ : state) {
        const QByteArray& reply = replies[i++ & 1];
        orbel::telemetry::DecodeLiveState(
            std::span(reinterpret_cast<const std::uint8_t*>(reply.constData()) + 1, std::size_t(reply.size() - 1)), view);
        benchmark::DoNotOptimize(view.lines[0].text.constData());
    }
}
BENCHMARK(DecodeLiveState)->Unit(benchmark::kMicrosecond);

// The reply through the receive path, the window's labels updated and the
// whole window painted.
void DecodeAndPaintWindow(benchmark::State& state)
{
    SilentPrompts prompts(true);
    orbel::GivenPath files{QString()}; // every dialog cancelled
    orbel::TerminalSession session(prompts, false);
    orbel::telemetry::Telemetry telemetry(session);
    orbel::telemetry::TTelemetriaForm form(telemetry, files);
    form.resize(1200, 700);
    form.show();
    const QByteArray frames[2] = {orbel::FramePacket(Reply(0)), orbel::FramePacket(Reply(1))};
    int i = 0;
    for (auto _ : state) {
        session.dispatch().receive(frames[i++ & 1]);
        form.repaint();
    }
}
BENCHMARK(DecodeAndPaintWindow)->Unit(benchmark::kMillisecond);

// Six hours of noisy samples on three lines over the whole recording: a new
// sample and the chart redrawn, as every second of a long session does.
void TelemetryChartRedraw(benchmark::State& state)
{
    using namespace orbel::telemetry;
    TelemetryHistory history;
    const QList<TelemetryItem>& items = TelemetryHistory::numericItems();
    TelemetryView view;
    std::mt19937 rng(3);
    double t = 1.8e9;
    const auto sample = [&] {
        for (qsizetype i = 0; i < 3; ++i)
            view[items[i]].number = double(rng() % 3000) / 100;
        history.add(t, view);
        t += 1;
    };
    for (std::size_t i = 0; i < TelemetryHistory::kKeptSamples; ++i)
        sample();
    TelemetryChart chart(history);
    chart.resize(1200, 700);
    chart.show();
    chart.setMinutes(int(TelemetryHistory::kKeptSamples / 60));
    for (std::size_t column = 0; column < 3; ++column)
        chart.setTicked(column, true);
    QApplication::processEvents();
    for (auto _ : state) {
        sample();
        chart.refresh();
        QApplication::processEvents();
    }
}
BENCHMARK(TelemetryChartRedraw)->Unit(benchmark::kMillisecond);

} // namespace
