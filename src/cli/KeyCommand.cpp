#include "cli/CliCommands.h"
#include "cli/CliSupport.h"
#include "cli/TransferRun.h"

#include "link/ReplyDispatch.h"
#include "link/TerminalSession.h"

#include <QTextStream>

namespace orbel::cli {

// The "ID" buttons' request: the identifier of the key or tag presented to
// the terminal, as they write it into their edit.
int KeyCommand(const QStringList& args)
{
    QString problem;
    const auto parsed = ParseCommand(args, {"--port"}, {}, 0, false, {"--port"}, problem);
    if (!parsed)
        return UsageError(QStringLiteral("key"), problem);

    TransferRun run(parsed->value(QStringLiteral("--port")));
    if (!run.identify())
        return 1;
    TerminalSession& session = run.session();
    QString identifier;
    QObject::connect(&session, &TerminalSession::keyIdReceived, [&](int target, const QString& hex) {
        if (target != kKeyIdTextOnly)
            return;
        identifier = hex;
        run.finish(true);
    });
    // The window waits as long as the connection lasts; a script waits as
    // long as a transfer waits for its next chunk.
    run.finishAfterTicks(session.stallLimit(), false);
    session.requestKeyId(kKeyIdTextOnly);
    const bool ok = run.run();
    const QString noAnswer = QStringLiteral("Устройство не сообщило ID ключа");
    if (!ok && run.ranOut())
        Fail(noAnswer);
    else if (!ok)
        run.reportFailure(noAnswer);
    run.close();
    if (!ok)
        return 1;
    QTextStream(stdout) << identifier << '\n';
    return 0;
}

} // namespace orbel::cli
