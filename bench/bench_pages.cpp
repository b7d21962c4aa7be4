// Building every configuration page, and showing a decoded image in all of
// its widgets (targets: start-up within one second, an image within 50 ms).
#include "config/io/ConfigImage.h"
#include "config/io/ImageCodec.h"
#include "config/model/SettingsForm.h"
#include "config/model/SettingsModel.h"
#include "config/ui/ConfigPages.h"
#include "config/ui/ModifiedMarks.h"

#include "support/SilentPrompts.h"

#include <QApplication>
#include <QTabWidget>

#include <benchmark/benchmark.h>

namespace {

void BuildAllPages(benchmark::State& state)
{
    for (auto _ : state) {
        orbel::config::SettingsModel model;
        SilentPrompts prompts(true);
        orbel::config::SettingsForm form(model, prompts);
        QTabWidget area;
        orbel::config::ui::ConfigPages pages(form, &area);
        benchmark::DoNotOptimize(pages.widget(QStringLiteral("CourseEdit")));
    }
}
BENCHMARK(BuildAllPages)->Unit(benchmark::kMillisecond);

// The defaults and an image whose every byte after the header differs from
// them, applied in turn so that nearly every widget changes each time.
void ApplyImageToAllWidgets(benchmark::State& state)
{
    orbel::config::SettingsModel model;
    SilentPrompts prompts(true);
    orbel::config::SettingsForm form(model, prompts);
    QTabWidget area;
    orbel::config::ui::ConfigPages pages(form, &area);

    orbel::config::ConfigImage first{};
    orbel::config::EncodeConfigImage(model, first);
    orbel::config::ConfigImage second = first;
    for (std::size_t i = 19; i < second.size(); ++i)
        second[i] = std::uint8_t(first[i] ^ (0x5A + i % 7));
    orbel::config::SealConfigImage(second);
    bool flip = false;
    // As after a read from the terminal: decoded, marked saved, then painted.
    for (auto _ : state) {
        orbel::config::ApplyConfigImage(model, flip ? first : second);
        pages.marks().markSaved();
        QCoreApplication::processEvents();
        flip = !flip;
    }
}
BENCHMARK(ApplyImageToAllWidgets)->Unit(benchmark::kMillisecond);

// One typed edit compared with the saved configuration as the image would
// store it (the marks and the count the status bar shows).
void MarkOneEdit(benchmark::State& state)
{
    orbel::config::SettingsModel model;
    SilentPrompts prompts(true);
    orbel::config::SettingsForm form(model, prompts);
    QTabWidget area;
    orbel::config::ui::ConfigPages pages(form, &area);
    bool flip = false;
    for (auto _ : state) {
        form.setValue(QStringLiteral("CourseEdit"), flip ? QStringLiteral("10") : QStringLiteral("45"));
        benchmark::DoNotOptimize(pages.marks().count());
        QCoreApplication::processEvents();
        flip = !flip;
    }
}
BENCHMARK(MarkOneEdit)->Unit(benchmark::kMillisecond);

} // namespace
