/*
 * Starts the terminal configurator. It uses a QApplication subclass that shows exceptions escaping
 * event handlers, and a signal pipe that quits the event loop on the first SIGINT, SIGTERM or
 * SIGHUP. It also parses options for the simulator, extra ports and a hidden screenshot mode.
 * Simulator use is refused when the build lacks it. Otherwise the style is applied, the
 * Application is built from the options, an optional ScreenshotTour is attached, and exec runs the
 * loop.
 */
#include "app/Application.h"
#include "app/ProgramSetup.h"
#include "app/ScreenshotTour.h"
#include "app/TMainForm.h"
#include "app/Styles.h"
#include "core/SignalPipe.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>
#include <QTextStream>

#include <csignal>
#include <exception>
#include <memory>

namespace {

constexpr std::initializer_list<int> kEndingSignals{SIGINT, SIGTERM, SIGHUP};

// The first signal ends the program as leaving its event loop does, so its
// temporary files go with it; the next one ends it at once.
void EndAtOnceNextTime(int)
{
    // After this runs, another of these signals gets the system's default action and ends the
    // process without leaving the event loop.
    for (const int s : kEndingSignals)
        std::signal(s, SIG_DFL);
}

// An exception that reaches the event loop is shown and the loop goes on.
class GuardedApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            QMessageBox::critical(nullptr, QStringLiteral("Ошибка"), QString::fromLocal8Bit(e.what()));
        }
        // After the message box closes, returning false reports the event as not handled.
        return false;
    }
};

} // namespace

int main(int argc, char** argv)
{
    GuardedApplication app(argc, argv);
    orbel::app::SetUpProgram();
    // The pipe's received signal is tied to quit, so the first signal makes exec() return
    // normally.
    const orbel::SignalPipe endingSignals(kEndingSignals, EndAtOnceNextTime);
    QObject::connect(&endingSignals, &orbel::SignalPipe::received, &app, &QCoreApplication::quit);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Программа-конфигуратор терминала"));
    parser.addHelpOption();
    const QCommandLineOption demo(QStringLiteral("demo"), QStringLiteral("Работа с имитатором терминала"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Добавить порт к поиску"), QStringLiteral("PATH"));
    QCommandLineOption screenshots(QStringLiteral("screenshots"), QStringLiteral("Снимки окон в папку (вместе с --demo)"), QStringLiteral("DIR"));
    screenshots.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(demo);
    parser.addOption(port);
    parser.addOption(screenshots);
    parser.process(app);

    // --screenshots implies the simulator, so it also needs a build that contains it.
    const bool withSimulator = parser.isSet(demo) || parser.isSet(screenshots);
    if (withSimulator && !orbel::app::Application::demoBuiltIn()) {
        QTextStream(stderr) << QStringLiteral("Имитатор терминала не включён в эту сборку программы\n");
        return 1;
    }
    orbel::app::applyStyle(orbel::app::kDefaultStyleName);
    orbel::app::LaunchOptions options;
    options.demo = withSimulator;
    options.extraPorts = parser.values(port);
    orbel::app::Application program(options);
    // The tour lives in main's scope, so it lasts through start() and the whole event loop. It is
    // created before start() is called.
    std::unique_ptr<orbel::app::ScreenshotTour> tour;
    if (parser.isSet(screenshots))
        tour = std::make_unique<orbel::app::ScreenshotTour>(program.mainForm(), program.session(), parser.value(screenshots));
    program.start();
    return app.exec();
}
