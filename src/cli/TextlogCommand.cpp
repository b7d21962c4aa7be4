#include "cli/CliCommands.h"
#include "cli/CliSupport.h"
#include "cli/TransferRun.h"

#include "link/ExchangeLog.h"
#include "link/TerminalSession.h"

#include <QTextStream>

#include <cstdio>

namespace orbel::cli {

// The "LOG" window: the terminal's text log stream, one entry per line as it
// arrives, for N seconds or until Ctrl+C; -o saves the entries as the
// window's "Сохранить лог в файл" does.
int TextlogCommand(const QStringList& args)
{
    QString problem;
    const bool save = args.contains(QStringLiteral("-o"));
    const auto parsed = ParseCommand(args, {"--port", "--seconds", "-o"}, {}, 0, save, {"--port"}, problem);
    if (!parsed)
        return UsageError(QStringLiteral("textlog"), problem);
    int seconds = 0;
    if (!PositiveOption(*parsed, QStringLiteral("--seconds"), seconds, problem))
        return UsageError(QStringLiteral("textlog"), problem);

    TransferRun run(parsed->value(QStringLiteral("--port")));
    if (!run.identify())
        return 1;
    TerminalSession& session = run.session();
    ExchangeLog log(session.flags(), [&session](const QByteArray& payload) { session.sendPacket(payload); });
    log.attach(session.dispatch());
    qsizetype printed = 0;
    QObject::connect(&log, &ExchangeLog::changed, [&] {
        const QStringList& entries = log.entries();
        // A full list starts again from its first entry.
        if (entries.size() < printed)
            printed = 0;
        for (; printed < entries.size(); ++printed) {
            const QByteArray line = entries.at(printed).toUtf8() + '\n';
            std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
        }
        std::fflush(stdout);
    });
    // Ctrl+C stops the stream on the terminal before the port closes.
    run.setInterruptStep([&] { log.stopLog(); });
    if (seconds > 0)
        run.finishAfterTicks(seconds, true);
    log.windowShown();
    const bool ok = run.run();
    if (log.streaming())
        log.stopLog();
    if (!ok)
        run.reportFailure(QStringLiteral("устройство отключено"));
    run.close();
    QTextStream(stderr) << log.statusText() << '\n';
    // What arrived is kept also when the stream ended by a signal or a lost link.
    if (save) {
        const QString path = parsed->value(QStringLiteral("-o"));
        QString error;
        if (!log.save(path, &error))
            return FailFile(QStringLiteral("Не удалось сохранить лог в файл"), path, error);
    }
    return ok || run.interrupted() ? 0 : 1;
}

} // namespace orbel::cli
