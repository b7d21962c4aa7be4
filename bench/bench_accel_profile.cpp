/*
 * Times opening a synthetic acceleration profile in the TAccelProfForm window and drawing it.
 * WriteProfile writes a 33-byte header and 600 three-byte samples into a temporary directory, and
 * both benchmarks open that file. NoPrompts aborts on any warning and declines every question. The
 * first benchmark builds, shows, opens, replots and grabs a new form each iteration; the second
 * keeps one shown form and times only reopening and replotting.
 */
#include "device_files/ui/TAccelProfForm.h"

#include "core/FileChooser.h"
#include "core/Prompts.h"

#include <QApplication>
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>
#include <qcustomplot.h>

#include <benchmark/benchmark.h>

#include <bit>
#include <cmath>

namespace {

class NoPrompts : public orbel::Prompts {
public:
    // A warning aborts the process, so any complaint about the file ends the benchmark.
    void warning(const QString&, const QString&) override { std::abort(); }
    void information(const QString&, const QString&) override {}
    bool question(const QString&, const QString&) override { return false; }
};

// A crash-like profile: header, then a half-sine pulse at the event.
QString WriteProfile(const QTemporaryDir& dir)
{
    QByteArray bytes(33, '\0');
    bytes[5] = 1;
    bytes[6] = 1;
    // The float's bits go into bytes 27 to 30, lowest byte first.
    const auto scale = std::bit_cast<std::uint32_t>(0.5F);
    for (int i = 0; i < 4; ++i)
        bytes[27 + i] = char(scale >> (8 * i));
    bytes[31] = 10;
    for (int i = 0; i < 600; ++i) {
        // A half sine over samples 300 to 311: zero at 300, 1 at 306, falling back toward zero.
        const double pulse = i >= 300 && i < 312 ? std::sin((i - 300) * 3.14159 / 12) : 0.0;
        // At the peak, sample 306 gives -110 + 1 - 2 = -111.
        bytes.append(char(-110 * pulse + (i % 5) - 2));
        bytes.append(char(30 * pulse + (i % 3) - 1));
        // Rises from 20 to 30 with the pulse, with no noise added.
        bytes.append(char(20 + 10 * pulse));
    }
    const QString path = dir.filePath("profile.apr");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::abort();
    return path;
}

// The window is created, opens a file and has drawn it on screen.
void BM_OpenAndDrawProfile(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = WriteProfile(dir);
    NoPrompts prompts;
    orbel::GivenPath files{QString()}; // every dialog cancelled
    for (auto _ : state) {
        orbel::devicefiles::ui::TAccelProfForm form(prompts, files);
        form.show();
        if (!form.openFile(path))
            std::abort();
        // Draws at once rather than queueing the replot, so the drawing falls inside the timed
        // loop.
        form.chart()->replot(QCustomPlot::rpImmediateRefresh);
        QApplication::processEvents();
        // Grabbing the widget renders it to a pixmap, which counts the on-screen drawing in the
        // time.
        benchmark::DoNotOptimize(form.grab());
    }
}
BENCHMARK(BM_OpenAndDrawProfile)->Unit(benchmark::kMillisecond)->Iterations(20);

// Another file in an open window.
void BM_ReopenProfile(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = WriteProfile(dir);
    NoPrompts prompts;
    orbel::GivenPath files{QString()}; // every dialog cancelled
    orbel::devicefiles::ui::TAccelProfForm form(prompts, files);
    form.show();
    QApplication::processEvents();
    for (auto _ : state) {
        // The result is not checked here.
        form.openFile(path);
        form.chart()->replot(QCustomPlot::rpImmediateRefresh);
    }
}
BENCHMARK(BM_ReopenProfile)->Unit(benchmark::kMillisecond);

} // namespace
