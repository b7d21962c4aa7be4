/*
 * Entry point of the command-line program. It handles the global --help, -h and --version forms,
 * finds the named command in the command table and passes it the remaining arguments. A --help
 * anywhere after a known command prints that command's help instead of running it. Each run is
 * wrapped in an InterruptWatch named after the command, and the watch turns the command's result
 * into the exit status.
 */
#include "cli/CliCommands.h"
#include "cli/CliSupport.h"
#include "cli/InterruptWatch.h"
#include "core/ProgramVersion.h"

#include <QCoreApplication>
#include <QTextStream>

#include <algorithm>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The window's name: both programs keep their data in one folder.
    QCoreApplication::setApplicationName(QStringLiteral("orbelconf"));
    const QStringList args = QCoreApplication::arguments().mid(1);
    using namespace orbel::cli;

    if (args.value(0) == QLatin1String("--help") || args.value(0) == QLatin1String("-h")) {
        QTextStream(stdout) << HelpText();
        return 0;
    }
    if (args.value(0) == QLatin1String("--version")) {
        QTextStream(stdout) << "orbelconf-cli " << orbel::versionText() << '\n';
        return 0;
    }
    if (args.isEmpty())
        return UsageError({}, QStringLiteral("no command given"));

    const auto& commands = Commands();
    const auto it = std::find_if(commands.begin(), commands.end(), [&](const Command& c) { return c.name == args.first(); });
    if (it == commands.end())
        return UsageError({}, QStringLiteral("unknown command %1").arg(args.first()));
    if (args.contains(QLatin1String("--help"))) {
        QTextStream(stdout) << HelpText(it->name);
        return 0;
    }
    // The family and its form ("config read"), as the signal message names them.
    const bool form = args.size() > 1 && !args[1].startsWith(u'-');
    // For example, "config read --port X" is named "config read", while "textlog --seconds 5" is
    // named only "textlog", because its second word starts with a dash.
    const InterruptWatch watch(form ? args[0] + u' ' + args[1] : args[0]);
    return watch.exitStatus(it->run(args.mid(1)));
}
