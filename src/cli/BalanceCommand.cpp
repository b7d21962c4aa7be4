/*
 * Handles the "balance" command. It connects through TransferRun and, once the terminal is
 * identified, asks for the balance. It then runs until balanceReceived ends the run with success
 * or balanceExpired ends it with failure. The text is printed to stdout only on success.
 */
#include "cli/CliCommands.h"
#include "cli/CliSupport.h"
#include "cli/TransferRun.h"

#include "link/TerminalSession.h"

#include <QTextStream>

namespace orbel::cli {

// "Запрос баланса счета": the text the "Баланс!" box shows.
int BalanceCommand(const QStringList& args)
{
    QString problem;
    const auto parsed = ParseCommand(args, {"--port"}, {}, 0, false, {"--port"}, problem);
    if (!parsed)
        return UsageError(QStringLiteral("balance"), problem);

    TransferRun run(parsed->value(QStringLiteral("--port")));
    if (!run.identify())
        return 1;
    TerminalSession& session = run.session();
    QString balance;
    bool expired = false;
    QObject::connect(&session, &TerminalSession::balanceReceived, [&](const QString& text) {
        balance = text;
        run.finish(true);
    });
    QObject::connect(&session, &TerminalSession::balanceExpired, [&] {
        expired = true;
        run.finish(false);
    });
    session.requestBalance();
    const bool ok = run.run();
    // The expired flag separates "no balance came" from a run that failed because the device went
    // away.
    if (!ok && expired)
        Fail(QStringLiteral("Устройство не сообщило баланс счета"));
    else if (!ok)
        run.reportFailure(QStringLiteral("устройство отключено"));
    // The connection is closed on every path before the result is returned.
    run.close();
    if (!ok)
        return 1;
    QTextStream(stdout) << balance << '\n';
    return 0;
}

} // namespace orbel::cli
