#include "cli/CliCommands.h"

#include <QCoreApplication>
#include <QTextStream>

#include <functional>
#include <map>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);

    const std::map<QString, std::function<int(const QStringList&)>> commands = {
        {"can", orbel::cli::CanCommand},
        {"config", orbel::cli::ConfigCommand},
        {"errorlog", orbel::cli::ErrorlogCommand},
        {"eventlog", orbel::cli::EventlogCommand},
        {"files", orbel::cli::FilesCommand},
        {"firmware", orbel::cli::FirmwareCommand},
        {"fuel", orbel::cli::FuelCommand},
        {"identify", orbel::cli::IdentifyCommand},
        {"ports", orbel::cli::PortsCommand},
        {"profile", orbel::cli::ProfileCommand},
        {"telemetry", orbel::cli::TelemetryCommand},
    };

    const auto it = args.isEmpty() ? commands.end() : commands.find(args.first());
    if (it == commands.end()) {
        QTextStream err(stderr);
        err << "usage: orbelconf-cli <command> [options]\ncommands:";
        for (const auto& [name, run] : commands)
            err << ' ' << name;
        err << '\n';
        return 2;
    }
    return it->second(args.mid(1));
}
