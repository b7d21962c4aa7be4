/*
 * Runs the simulator as a command-line tool. It parses the options, opens the requested number of
 * simulated terminals plus an optional modem, each on its own pseudo-terminal and all sharing one
 * scheduler. It prints their slave paths, one per line, and points the requested symlinks at them
 * by index. It then runs the Qt event loop until a quit, and removes the links it made on the way
 * out.
 */
#include "sim/ModemSimulator.h"
#include "sim/Scheduler.h"
#include "sim/SimCommandLine.h"
#include "sim/Simulator.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTextStream>

#include <csignal>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

// Written to by the signal handler; the read end is watched by the event loop, because write() may
// be called from a handler while the Qt quit machinery may not.
int g_signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    // The result is discarded: if the write does not go through, a byte already waiting in the
    // pair still triggers the quit.
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &byte, 1);
}

// Replaces an existing symlink, never a regular file.
bool makeLink(const QString& target, const QString& path, QString& error)
{
    // Only a symlink is removed before relinking; any other existing path stops the tool with an
    // error.
    const QFileInfo existing(path);
    if (existing.isSymLink()) {
        if (::unlink(path.toLocal8Bit().constData()) != 0) {
            error = QStringLiteral("cannot replace link %1").arg(path);
            return false;
        }
    } else if (existing.exists()) {
        error = QStringLiteral("%1 exists and is not a symlink").arg(path);
        return false;
    }
    if (::symlink(target.toLocal8Bit().constData(), path.toLocal8Bit().constData()) != 0) {
        error = QStringLiteral("cannot create link %1").arg(path);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    // Exit codes: 0 after help, 2 for a command-line error, 1 when a pseudo-terminal or link
    // cannot be made.
    const orbel::sim::ParsedCommandLine parsed = orbel::sim::ParseSimCommandLine(app.arguments());
    if (parsed.help) {
        out << parsed.helpText;
        return 0;
    }
    if (!parsed.settings) {
        err << "orbelconf-sim: " << parsed.error << Qt::endl;
        return 2;
    }
    const orbel::sim::ToolSettings& settings = *parsed.settings;

    orbel::sim::Scheduler scheduler;
    std::vector<std::unique_ptr<orbel::sim::Simulator>> terminals;
    QStringList paths;
    // An early return here destroys the simulators already made through their unique_ptrs.
    for (int i = 0; i < settings.count; ++i) {
        auto sim = std::make_unique<orbel::sim::Simulator>(orbel::sim::NumberedTerminal(settings.terminal, i), scheduler);
        if (!sim->isOpen()) {
            err << "orbelconf-sim: cannot open a pseudo-terminal" << Qt::endl;
            return 1;
        }
        paths << sim->slavePath();
        terminals.push_back(std::move(sim));
    }
    std::unique_ptr<orbel::sim::ModemSimulator> modem;
    if (settings.modem) {
        modem = std::make_unique<orbel::sim::ModemSimulator>(settings.modemOptions, scheduler);
        if (!modem->isOpen()) {
            err << "orbelconf-sim: cannot open a pseudo-terminal" << Qt::endl;
            return 1;
        }
        paths << modem->slavePath();
    }

    QStringList links;
    // Link i points at paths[i]: terminals come first in creation order, then the modem. If one
    // link fails, every link made before it is removed before exiting.
    for (qsizetype i = 0; i < settings.links.size(); ++i) {
        QString error;
        if (!makeLink(paths[i], settings.links[i], error)) {
            err << "orbelconf-sim: " << error << Qt::endl;
            for (const QString& made : links)
                ::unlink(made.toLocal8Bit().constData());
            return 1;
        }
        links << settings.links[i];
    }

    for (const QString& path : paths)
        out << path << Qt::endl;

    // SIGINT and SIGTERM end the event loop, so the links are removed.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) == 0) {
        auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
    }
    const int status = app.exec();
    // Runs after any quit, whether from a signal or from the application itself.
    for (const QString& made : links)
        ::unlink(made.toLocal8Bit().constData());
    return status;
}
