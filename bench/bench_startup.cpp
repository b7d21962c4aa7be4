// Time from creating the main window to its first paint, beside the same for
// an empty Qt window in the same run (offscreen unless a display is set).
#include "app/TMainForm.h"
#include "core/FileChooser.h"
#include "core/Prompts.h"
#include "link/TerminalSession.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace {

class SilentPrompts : public orbel::Prompts {
public:
    void warning(const QString&, const QString&) override {}
    void information(const QString&, const QString&) override {}
    bool question(const QString&, const QString&) override { return false; }
};

class NoFiles : public orbel::FileChooser {
public:
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&) override { return {}; }
};

class PaintWatch : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

// Builds and shows a window, then runs the event loop until it has painted.
void timeFirstPaint(benchmark::State& state, const std::function<std::unique_ptr<QWidget>()>& make)
{
    for (auto _ : state) {
        PaintWatch watch;
        auto window = make();
        window->installEventFilter(&watch);
        window->show();
        while (!watch.painted)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        state.PauseTiming();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_EmptyWindowFirstPaint(benchmark::State& state)
{
    timeFirstPaint(state, [] {
        auto w = std::make_unique<QWidget>();
        w->resize(1024, 760);
        return w;
    });
}
BENCHMARK(BM_EmptyWindowFirstPaint)->Unit(benchmark::kMillisecond);

void BM_MainWindowFirstPaint(benchmark::State& state)
{
    QTemporaryDir dir;
    SilentPrompts prompts;
    NoFiles files;
    std::unique_ptr<orbel::TerminalSession> session;
    timeFirstPaint(state, [&]() -> std::unique_ptr<QWidget> {
        session = std::make_unique<orbel::TerminalSession>(prompts, false);
        return std::make_unique<orbel::app::TMainForm>(*session, prompts, files,
                                                       dir.filePath(QStringLiteral("SettingsUpdate.ini")));
    });
}
BENCHMARK(BM_MainWindowFirstPaint)->Unit(benchmark::kMillisecond);

} // namespace
