#include "cli/CliCommands.h"
#include "cli/CliSupport.h"
#include "cli/InterruptWatch.h"

#include "eventlog/Telemetry.h"
#include "eventlog/TelemetryJson.h"
#include "link/TerminalSession.h"

#include <QEventLoop>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

namespace orbel::cli {

// Connects, identifies and polls as the telemetry window does; prints one
// JSON object per live state reply, each on its own line.
int TelemetryCommand(const QStringList& args)
{
    const QString usage = QStringLiteral("telemetry --port PATH [--count N]");
    const auto parsed = ParseArguments(args, {QStringLiteral("--port"), QStringLiteral("--count")});
    if (!parsed || !parsed->positional.isEmpty() || parsed->value(QStringLiteral("--port")).isEmpty())
        return Usage(usage);
    int count = 0; // 0: until interrupted
    if (parsed->has(QStringLiteral("--count"))) {
        bool ok = false;
        count = parsed->value(QStringLiteral("--count")).toInt(&ok);
        if (!ok || count < 1)
            return Usage(usage);
    }

    CliPrompts prompts;
    TerminalSession session(prompts, false);
    ShowNoticesThrough(session, prompts);
    eventlog::Telemetry telemetry(session);
    QEventLoop loop;
    QTimer ticker;
    ticker.setInterval(1000);
    QObject::connect(&ticker, &QTimer::timeout, &session, &TerminalSession::tick);

    int status = 0;
    int printed = 0;
    QString failure;
    QObject::connect(&session, &TerminalSession::modelDetected, &telemetry, [&] { telemetry.open(); });
    QObject::connect(&telemetry, &eventlog::Telemetry::liveStateReceived, &loop, [&] {
        if (!telemetry.isOpen())
            return;
        const QByteArray line = eventlog::TelemetryJsonLine(telemetry.view()) + '\n';
        std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
        std::fflush(stdout);
        if (count != 0 && ++printed >= count)
            loop.quit();
    });
    // A silent terminal is dropped after four ticks by the session's link watch.
    QObject::connect(&session, &TerminalSession::disconnected, &loop, [&] {
        status = 1;
        failure = telemetry.view().terminalTime == 0 && printed == 0 ? QStringLiteral("Устройство не отвечает!")
                                                                     : QStringLiteral("устройство отключено");
        loop.quit();
    });
    const InterruptWatch interrupt([&] { loop.quit(); });

    if (!session.connectToPort(parsed->value(QStringLiteral("--port"))))
        return 1; // the session has said why
    ticker.start();
    loop.exec();
    ticker.stop();
    telemetry.close();
    session.closeSession();
    if (status != 0)
        return Fail(failure);
    return 0;
}

} // namespace orbel::cli
