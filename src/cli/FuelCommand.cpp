#include "cli/CliCommands.h"
#include "cli/CliSupport.h"
#include "cli/TransferRun.h"

#include "device_files/FuelLimitsTransfer.h"

namespace orbel::cli {

namespace {

using devicefiles::FuelLimitsTransfer;

const QString kUsage = QStringLiteral("fuel download --port PATH -o FILE.db | fuel upload --port PATH FILE.db");
const QString kTimeOut = QStringLiteral("Ошибка при получении файла лимитов топлива!");

int Download(const Arguments& args)
{
    const QString target = args.value(QStringLiteral("-o"));
    if (target.isEmpty() || !args.positional.isEmpty())
        return Usage(kUsage);
    TransferRun run(args.value(QStringLiteral("--port")));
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

int Upload(const Arguments& args)
{
    if (args.positional.size() != 1 || args.has(QStringLiteral("-o")))
        return Usage(kUsage);
    TransferRun run(args.value(QStringLiteral("--port")));
    FuelLimitsTransfer transfer(run.session());
    QObject::connect(&transfer, &FuelLimitsTransfer::progress, &TransferRun::showProgress);
    QObject::connect(&transfer, &FuelLimitsTransfer::finished, [&](bool ok) { run.finish(ok); });
    if (!transfer.load(args.positional.front()))
        return 1; // the notice has said why
    if (!run.identify())
        return 1;
    transfer.startUpload();
    const bool ok = run.run();
    if (!ok)
        run.reportFailure(kTimeOut);
    run.close();
    return ok ? 0 : 1;
}

} // namespace

int FuelCommand(const QStringList& args)
{
    const QString action = args.value(0);
    const auto parsed = ParseArguments(args.mid(1), {QStringLiteral("--port"), QStringLiteral("-o")});
    if (!parsed || parsed->value(QStringLiteral("--port")).isEmpty())
        return Usage(kUsage);
    if (action == QLatin1String("download"))
        return Download(*parsed);
    if (action == QLatin1String("upload"))
        return Upload(*parsed);
    return Usage(kUsage);
}

} // namespace orbel::cli
