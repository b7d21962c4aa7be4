/*
 * Runs "firmware upload", which sends a firmware file for the terminal, its GNSS module or its RTK
 * module. The file is checked for size before any port is opened. The terminal's identity then
 * decides whether RTK is offered and gives the version printed first. FirmwareLoad runs the
 * transfer in the order open, setFile, start, and its progress, status and finished signals are
 * wired to stderr and to the end of the TransferRun. A new version, when one is reported, goes to
 * stdout; a GNSS upload without one counts as success only on the M2614.
 */
#include "cli/CliCommands.h"
#include "cli/CliSupport.h"
#include "cli/TransferRun.h"

#include "config/model/ModelViews.h"
#include "history/ConfigBackup.h"
#include "firmware/FirmwareFile.h"
#include "firmware/FirmwareLoad.h"
#include "link/Identity.h"

#include <QFileInfo>
#include <QTextStream>

namespace orbel::cli {
namespace {

int Wrong(const QString& problem) { return UsageError(QStringLiteral("firmware"), problem); }

} // namespace

int FirmwareCommand(const QStringList& args)
{
    if (args.value(0) != QLatin1String("upload"))
        return Wrong(args.isEmpty() ? QStringLiteral("no firmware command given")
                                    : QStringLiteral("unknown firmware command %1").arg(args.first()));
    QString problem;
    const auto parsed = ParseCommand(args.mid(1), {"--port", "--kind"}, {"--yes"}, 1, false, {"--port", "--kind"}, problem);
    if (!parsed)
        return Wrong(problem);
    // FirmwareKindByCommandName returns nothing for a name outside the known kinds, which is
    // reported with the accepted names.
    const auto kind = FirmwareKindByCommandName(parsed->value(QStringLiteral("--kind")));
    if (!kind)
        return Wrong(QStringLiteral("--kind %1: terminal, gnss or rtk expected").arg(parsed->value(QStringLiteral("--kind"))));
    const QString path = parsed->positional.front();
    // Refused before the terminal is even asked.
    if (!CheckInputFile(path, kFirmwareMaxBytes))
        return 1;
    if (const QString sizeProblem = FirmwareSizeProblem(QFileInfo(path).size()); !sizeProblem.isEmpty())
        return FailFile(sizeProblem, path, QStringLiteral("0 байт"));

    const bool yes = parsed->has(QStringLiteral("--yes"));
    // With --yes every prompt is answered Yes; without it, the user is asked.
    TransferRun run(parsed->value(QStringLiteral("--port")), yes ? CliPrompts::Answer::Yes : CliPrompts::Answer::AskUser);
    if (!run.identify())
        return 1;
    TerminalSession& session = run.session();
    // The identity is read before the upload. It is used for the model check and for the version
    // printed before the transfer.
    const Identity before = DecodeIdentity(session.replies().ident);
    // Only what the window's menu offers for this model.
    if (*kind == FirmwareKind::Rtk && !config::ModelMenuView(session.flags().model, before.hardware).rtkUpdateVisible) {
        run.close();
        return Fail(QStringLiteral("Обновление ПО модуля RTK не предусмотрено для терминала %1").arg(before.type));
    }
    FirmwareLoad load(session, run.prompts());
    QTextStream err(stderr);
    // On an interrupt, whatever load.stop() returns is printed.
    run.setInterruptStep([&] { err << load.stop() << '\n' << Qt::flush; });
    const bool tty = isatty(STDERR_FILENO);
    int lastShown = -1;
    // Integer division is used for the non-terminal case. Starting from -1, which divides to 0,
    // the first line appears at 10 %, then at 20 %, and so on, however large the steps between
    // reports are.
    QObject::connect(&load, &FirmwareLoad::progress, [&](int percent) {
        // On a terminal one updating line; otherwise a line every tenth.
        if (tty)
            err << "\r" << percent << " %" << Qt::flush;
        else if (percent / 10 != lastShown / 10)
            err << percent << " %\n" << Qt::flush;
        lastShown = percent;
    });
    QObject::connect(&load, &FirmwareLoad::statusChanged, [&](const QString& text) {
        // On a terminal the newline first ends the "\r" progress line, so the status text starts
        // on a line of its own.
        err << (tty ? "\n" : "") << text << '\n' << Qt::flush;
    });
    QObject::connect(&session, &TerminalSession::message, [&](const QString& line) { err << line << '\n' << Qt::flush; });
    QObject::connect(&load, &FirmwareLoad::finished, [&](bool ok) { run.finish(ok); });

    err << (*kind == FirmwareKind::Terminal ? "версия ПО терминала: " : "версия ПО модуля: ")
        << (*kind == FirmwareKind::Terminal ? before.software : before.gnss) << '\n' << Qt::flush;

    load.open(*kind);
    load.setFile(path);
    if (!load.start()) {
        run.close();
        // A refusal has been printed; a declined question needs no message.
        return 1;
    }
    const bool ok = run.run();
    run.close();
    if (!ok)
        return 1;
    // A version reported after the load goes to stdout, apart from the progress and messages on
    // stderr.
    if (!load.newVersion().isEmpty())
        QTextStream(stdout) << load.newVersion() << '\n';
    // A 2614 finishes the module's update on its own once the file is in
    // (the message said what to do); other models report no outcome at all.
    if (*kind != FirmwareKind::Gnss || !load.newVersion().isEmpty() || session.flags().model == TerminalModel::M2614)
        return 0;
    return Fail(QStringLiteral("Файл обновления ПО модуля GNSS передан, но терминал %1 не сообщает версию модуля: "
                               "результат обновления неизвестен")
                    .arg(before.type));
}

} // namespace orbel::cli
