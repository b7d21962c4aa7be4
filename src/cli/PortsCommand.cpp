/*
 * Lists candidate serial ports, or with --probe runs one pass of the session's port search and
 * prints the terminals that answered as a JSON array. The probe drives searchTick from a 500 ms
 * timer inside a local event loop. The loop ends when the search finishes, when a pass finds
 * nothing, or when a signal arrives.
 */
#include "cli/CallOptions.h"
#include "cli/CliCommands.h"
#include "cli/CliSupport.h"
#include "cli/InterruptWatch.h"

#include "link/PortCandidates.h"
#include "link/PortSearch.h"
#include "link/SerialComm.h"
#include "link/TerminalSession.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

namespace orbel::cli {
namespace {

// The port search of "Найденные устройства": one pass over the candidate
// ports; the terminals that answered it as JSON.
int Probe(const QStringList& extra)
{
    CliPrompts prompts;
    TerminalSession session(prompts, false);
    ShowNoticesThrough(session, prompts);
    session.setPortCandidates([extra] { return PortCandidates(extra); });
    QEventLoop loop;
    bool found = false;
    QObject::connect(&session, &TerminalSession::searchFinished, &loop, [&] {
        found = true;
        loop.quit();
    });
    // An empty pass ends the loop with found still false, so the output is an empty array.
    QObject::connect(&session, &TerminalSession::searchPassEmpty, &loop, &QEventLoop::quit);
    QObject::connect(&session, &TerminalSession::searchPortDenied, &loop,
                     [](const QString& port) { QTextStream(stderr) << PortPermissionHint(port) << '\n'; });
    QTimer step;
    step.setInterval(500);
    QObject::connect(&step, &QTimer::timeout, &session, &TerminalSession::searchTick);
    const StopOnInterrupt stop([&] { loop.quit(); });
    // Taken before the search, so the final message can tell "no candidate port" apart from "no
    // terminal answered".
    const bool noPort = PortCandidates(extra).isEmpty();
    session.startPortSearch();
    step.start();
    loop.exec();
    step.stop();

    QJsonArray terminals;
    if (found) {
        for (const FoundTerminal& terminal : session.foundTerminals())
            terminals.append(QJsonObject{{"port", terminal.port}, {"imei", terminal.imei}, {"model", terminal.type}});
    }
    // The found list has already been copied out before the search is cancelled.
    session.cancelPortSearch();
    // When interrupted, the command returns status 1 and prints no JSON.
    if (InterruptWatch::interrupted())
        return 1;
    const QByteArray json = QJsonDocument(terminals).toJson();
    std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
    if (!terminals.isEmpty())
        return 0;
    // An empty result still prints [] on stdout before the failure message.
    return Fail(noPort ? QStringLiteral("Подключите терминал к USB") : QStringLiteral("Терминал не найден"));
}

} // namespace

int PortsCommand(const QStringList& args)
{
    QString problem;
    const auto parsed = ParseCommand(args, {"--port"}, {"--probe"}, 0, false, {}, problem);
    // Candidate ports are local; a data call reaches one terminal, not a list.
    if (parsed && GivenCall()) {
        problem = QStringLiteral("--modem is not taken here");
        return UsageError(QStringLiteral("ports"), problem);
    }
    if (!parsed)
        return UsageError(QStringLiteral("ports"), problem);
    // Every --port value given is passed to PortCandidates as extra ports.
    const QStringList extra = parsed->values.value(QStringLiteral("--port"));
    if (parsed->has(QStringLiteral("--probe")))
        return Probe(extra);
    QTextStream out(stdout);
    for (const QString& port : PortCandidates(extra))
        out << port << '\n';
    return 0;
}

} // namespace orbel::cli
