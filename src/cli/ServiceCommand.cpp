#include "cli/CliCommands.h"
#include "cli/CliSupport.h"
#include "cli/TransferRun.h"

#include "link/ServiceCommands.h"
#include "link/TerminalSession.h"

#include <QTextStream>

#include <algorithm>
#include <array>

namespace orbel::cli {
namespace {

struct ServiceName {
    const char* name;
    ServiceCommand command;
};

// The items of the "Управление" menu by the names the command takes.
constexpr std::array<ServiceName, 6> kServiceNames = {{
    {"clear-basket", ServiceCommand::ClearBasket1},
    {"clear-log", ServiceCommand::ClearEventLog},
    {"restart", ServiceCommand::RestartTerminal},
    {"restart-gnss", ServiceCommand::RestartGnss},
    {"format-flash", ServiceCommand::FormatFlash},
    {"format-sd", ServiceCommand::FormatSdCard},
}};

const QString kNotSent = QStringLiteral("Команда не отправлена");
const QString kNoAck = QStringLiteral("Устройство не подтвердило команду");

// A restart: the terminal is followed back as the menu item does.
int Restart(TransferRun& run)
{
    TerminalSession& session = run.session();
    bool followed = false;
    QObject::connect(&session, &TerminalSession::restartAfterWriteFinished, [&](bool back) {
        followed = true;
        run.finish(back);
    });
    session.sendServiceCommand(ServiceCommand::RestartTerminal, true);
    if (!run.run()) {
        // The disconnection that follows a terminal that stayed away is no news.
        const QString notBack = QStringLiteral("устройство не ответило после перезагрузки");
        if (followed && !run.interrupted())
            Fail(notBack);
        else
            run.reportFailure(notBack);
        run.close();
        return 1;
    }
    // What the message list says once the terminal is back.
    const QString back = run.lines().value(run.lines().size() - 1);
    run.close();
    QTextStream(stdout) << back << '\n';
    return 0;
}

// Any other command: its acknowledgement, with the report the window shows.
int Acknowledged(TransferRun& run, ServiceCommand command)
{
    TerminalSession& session = run.session();
    const int bit = ServiceCommandRow(command).bit;
    bool reported = false;
    bool done = false;
    QString text;
    QObject::connect(&session, &TerminalSession::serviceCommandReported,
                     [&](int reportedBit, bool ok, const QString& report) {
                         if (reportedBit != bit)
                             return;
                         reported = true;
                         done = ok;
                         text = report;
                     });
    int refusal = 0;
    QObject::connect(&session, &TerminalSession::serviceAcknowledged, [&](int result) {
        // The restart of the GNSS module has no report of its own, and a
        // refusal the window does not report still ends the wait.
        if (!reported && result != 0)
            refusal = result;
        run.finish(reported ? done : result == 0);
    });
    // The window waits as long as the connection lasts; a script waits as
    // long as a transfer waits for its next chunk.
    run.finishAfterTicks(session.stallLimit(), false);
    session.sendServiceCommand(command, true);
    const bool ok = run.run();
    run.close();
    if (ok) {
        if (!text.isEmpty())
            QTextStream(stdout) << text << '\n';
        return 0;
    }
    if (reported)
        return 1; // the notice has said why
    if (refusal != 0)
        return Fail(QStringLiteral("устройство отклонило запрос (код %1)").arg(refusal));
    if (run.ranOut())
        return Fail(kNoAck);
    run.reportFailure(kNoAck);
    return 1;
}

} // namespace

int ServiceMenuCommand(const QStringList& args)
{
    QString problem;
    const auto parsed = ParseCommand(args, {"--port"}, {"--yes"}, 1, false, {"--port"}, problem);
    if (!parsed)
        return UsageError(QStringLiteral("service"), problem);
    const QString name = parsed->positional.front();
    const auto it = std::find_if(kServiceNames.begin(), kServiceNames.end(),
                                 [&](const ServiceName& n) { return name == QLatin1String(n.name); });
    if (it == kServiceNames.end())
        return UsageError(QStringLiteral("service"), QStringLiteral("unknown service command %1").arg(name));

    TransferRun run(parsed->value(QStringLiteral("--port")),
                    parsed->has(QStringLiteral("--yes")) ? CliPrompts::Answer::Yes : CliPrompts::Answer::AskUser);
    if (!run.identify())
        return 1;
    // Declined: unlike the menu, which sends the command without its bit,
    // nothing goes out.
    if (!run.session().confirmServiceCommand(it->command)) {
        run.close();
        return Fail(kNotSent);
    }
    if (it->command == ServiceCommand::RestartTerminal)
        return Restart(run);
    return Acknowledged(run, it->command);
}

} // namespace orbel::cli
