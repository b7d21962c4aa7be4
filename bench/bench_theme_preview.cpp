// Previewing a theme in the style window: applying a style to the whole
// program while the main window shows, with every configuration page built
// and laid out once, until the main window has painted in it (target: well
// under half a second).
#include "app/Application.h"
#include "app/ConfigurationDesk.h"
#include "app/Styles.h"
#include "app/TMainForm.h"
#include "config/ui/ConfigPages.h"

#include "support/PaintWatch.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

void BM_ThemePreviewEveryPageBuilt(benchmark::State& state)
{
    orbel::app::applyStyle(orbel::app::kDefaultStyleName);
    orbel::app::Application program{orbel::app::LaunchOptions{}};
    orbel::app::TMainForm& main = program.mainForm();
    main.resize(1366, 740);
    main.show();
    // Every page shown once, so that every widget is polished as after a user's visit.
    orbel::config::ui::ConfigPages& pages = program.configuration().pages();
    for (const QString& path : pages.pagePaths()) {
        pages.showPage(path);
        QCoreApplication::processEvents();
    }
    pages.showFirstPages();
    QCoreApplication::processEvents();

    const QStringList themes{QStringLiteral("Graphite"), QStringLiteral("Sand"), QStringLiteral("High Contrast"),
                             QStringLiteral("Fusion"), orbel::app::kDefaultStyleName};
    qsizetype next = 0;
    for (auto _ : state) {
        PaintWatch watch;
        main.installEventFilter(&watch);
        orbel::app::applyStyle(themes.at(next));
        main.update();
        while (!watch.painted)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        main.removeEventFilter(&watch);
        next = (next + 1) % themes.size();
    }
    orbel::app::applyStyle(orbel::app::kDefaultStyleName);
}
BENCHMARK(BM_ThemePreviewEveryPageBuilt)->Unit(benchmark::kMillisecond);

} // namespace
