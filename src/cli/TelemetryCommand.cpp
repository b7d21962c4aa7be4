#include "cli/CliCommands.h"
#include "cli/CliSupport.h"
#include "cli/TransferRun.h"

#include "telemetry/Telemetry.h"
#include "telemetry/TelemetryJson.h"

#include <cstdio>

namespace orbel::cli {

// Connects, identifies and polls as the telemetry window does; prints one
// JSON object per live state reply, each on its own line.
int TelemetryCommand(const QStringList& args)
{
    QString problem;
    const auto parsed = ParsePollArguments(args, problem);
    if (!parsed)
        return UsageError(QStringLiteral("telemetry"), problem);
    const int count = parsed->count;

    TransferRun run(parsed->port);
    if (!run.identify())
        return 1;
    telemetry::Telemetry telemetry(run.session());
    int printed = 0;
    QObject::connect(&telemetry, &telemetry::Telemetry::liveStateReceived, [&] {
        // Replies that arrive in one block with the last one counted are not printed.
        if (!telemetry.isOpen() || (count != 0 && printed >= count))
            return;
        const QByteArray line = telemetry::TelemetryJsonLine(telemetry.view()) + '\n';
        std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
        std::fflush(stdout);
        if (count != 0 && ++printed >= count)
            run.finish(true);
    });
    // A terminal that falls silent is dropped by the session's link watch,
    // which ends the run as a failure.
    run.setInterruptStep([&] { telemetry.close(); });
    telemetry.open();
    const bool ok = run.run();
    telemetry.close();
    if (!ok)
        run.reportFailure(QStringLiteral("устройство отключено"));
    run.close();
    return ok ? 0 : 1;
}

} // namespace orbel::cli
