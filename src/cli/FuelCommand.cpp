/*
 * Runs the fuel command's two actions over a terminal link: download saves the terminal's fuel
 * limits table to the -o path, and upload sends a table file to the terminal. Both build a
 * TransferRun and identify the terminal. Each attaches a FuelLimitsTransfer to the run's session;
 * the transfer's finished signal ends the run, and run() blocks until then. A failed run reports
 * its message before the port is closed, and the exit status is 0 or 1.
 */
#include "cli/CliCommands.h"
#include "cli/CliSupport.h"
#include "cli/TransferRun.h"

#include "link/FuelLimitsTransfer.h"

namespace orbel::cli {

namespace {


int Wrong(const QString& problem) { return UsageError(QStringLiteral("fuel"), problem); }
// Download's failure message, shown through reportFailure when run() returns false.
const QString kTimeOut = QStringLiteral("Ошибка при получении файла лимитов топлива!");

int Download(const QStringList& list)
{
    QString problem;
    const auto args = ParseCommand(list, {"--port", "-o"}, {}, 0, true, {"--port"}, problem);
    if (!args)
        return Wrong(problem);
    const QString target = args->value(QStringLiteral("-o"));
    TransferRun run(args->value(QStringLiteral("--port")));
    if (!run.identify())
        return 1;
    FuelLimitsTransfer transfer(run.session());
    QObject::connect(&transfer, &FuelLimitsTransfer::finished, [&](bool ok) { run.finish(ok); });
    transfer.download(target);
    const bool ok = run.run();
    if (!ok)
        run.reportFailure(kTimeOut);
    run.close();
    return ok ? 0 : 1;
}

int Upload(const QStringList& list)
{
    QString problem;
    const auto args = ParseCommand(list, {"--port"}, {}, 1, false, {"--port"}, problem);
    if (!args)
        return Wrong(problem);
    // Checked before a byte is read: /dev/zero or a sparse giant is no table.
    if (!CheckInputFile(args->positional.front(), kFuelTableMaxBytes, QStringLiteral("Не удается открыть файл")))
        return 1;
    TransferRun run(args->value(QStringLiteral("--port")));
    FuelLimitsTransfer transfer(run.session());
    QObject::connect(&transfer, &FuelLimitsTransfer::progress, &TransferRun::showProgress);
    QObject::connect(&transfer, &FuelLimitsTransfer::finished, [&](bool ok) { run.finish(ok); });
    // The table is loaded before identify(), so a file the transfer rejects ends the command
    // without identifying the terminal.
    if (!transfer.load(args->positional.front()))
        return 1; // the notice has said why
    if (!run.identify())
        return 1;
    transfer.startUpload();
    const bool ok = run.run();
    if (!ok)
        run.reportFailure(kFuelLimitsUploadFailed);
    run.close();
    return ok ? 0 : 1;
}

} // namespace

// Dispatches on the first word and hands the rest to the action, so "fuel upload t.bin --port P"
// gives Upload the list [t.bin, --port, P].
int FuelCommand(const QStringList& args)
{
    const QString action = args.value(0);
    if (action == QLatin1String("download"))
        return Download(args.mid(1));
    if (action == QLatin1String("upload"))
        return Upload(args.mid(1));
    return Wrong(action.isEmpty() ? QStringLiteral("download or upload expected")
                                  : QStringLiteral("unknown fuel command %1").arg(action));
}

} // namespace orbel::cli
