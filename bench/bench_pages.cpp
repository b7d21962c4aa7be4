// Building every configuration page, and showing a decoded image in all of
// its widgets (targets: start-up within one second, an image within 50 ms).
#include "config/ImageCodec.h"
#include "config/SettingsForm.h"
#include "config/SettingsModel.h"
#include "config/ui/ConfigPages.h"
#include "core/Prompts.h"

#include <QApplication>
#include <QTabWidget>

#include <benchmark/benchmark.h>

namespace {

class SilentPrompts : public orbel::Prompts {
public:
    void warning(const QString&, const QString&) override {}
    void information(const QString&, const QString&) override {}
    bool question(const QString&, const QString&) override { return true; }
};

void BuildAllPages(benchmark::State& state)
{
    for (auto _ : state) {
        orbel::config::SettingsModel model;
        SilentPrompts prompts;
        orbel::config::SettingsForm form(model, prompts);
        QTabWidget area;
        orbel::config::ui::ConfigPages pages(form, &area);
        benchmark::DoNotOptimize(pages.widget(QStringLiteral("CourseEdit")));
    }
}
BENCHMARK(BuildAllPages)->Unit(benchmark::kMillisecond);

// Two images that differ in many settings, applied in turn so that every
// apply changes widgets.
void ApplyImageToAllWidgets(benchmark::State& state)
{
    orbel::config::SettingsModel model;
    SilentPrompts prompts;
    orbel::config::SettingsForm form(model, prompts);
    QTabWidget area;
    orbel::config::ui::ConfigPages pages(form, &area);

    orbel::config::SettingsModel other;
    other.setText(QStringLiteral("CourseEdit"), QStringLiteral("45"));
    other.setChecked(QStringLiteral("SendMessageTimeGroupBox"), false);
    other.setText(QStringLiteral("TochkaDostupaAPN_SIM1Edit"), QStringLiteral("m2m.example"));
    orbel::config::ConfigImage first{};
    orbel::config::ConfigImage second{};
    orbel::config::EncodeConfigImage(model, first);
    orbel::config::EncodeConfigImage(other, second);
    bool flip = false;
    for (auto _ : state) {
        orbel::config::ApplyConfigImage(model, flip ? first : second);
        flip = !flip;
    }
}
BENCHMARK(ApplyImageToAllWidgets)->Unit(benchmark::kMillisecond);

} // namespace
