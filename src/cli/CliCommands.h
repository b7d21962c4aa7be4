#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Each command family lives in its own file. Arguments exclude the program
// name. Exit status: 0 success, 1 failure (message on stderr), 2 usage error.
namespace orbel::cli {

// "can scan", "can converter", "can program": the CAN tab's scan and the CAN window.
int CanCommand(const QStringList& args);
int ConfigCommand(const QStringList& args);
int EventlogCommand(const QStringList& args);
// "errorlog": the annotated error log, saved as the error log window saves it.
int ErrorlogCommand(const QStringList& args);
// "files download": profiles, raw measurements or ephemerides into a folder.
int FilesCommand(const QStringList& args);
// "firmware upload": the terminal's or a module's firmware, restart followed.
int FirmwareCommand(const QStringList& args);
// "config read" and "config write": the terminal's image, byte for byte.
int ConfigReadCommand(const QStringList& args);
int ConfigWriteCommand(const QStringList& args);
// "config history": the configurations kept from a terminal and what each changed.
int ConfigHistoryCommand(const QStringList& args);
// "fuel download" and "fuel upload": the fuel limits table, byte for byte.
int FuelCommand(const QStringList& args);
int IdentifyCommand(const QStringList& args);
int PortsCommand(const QStringList& args);
// "profile show": the acceleration profile window's texts as JSON, the samples as CSV.
int ProfileCommand(const QStringList& args);
// Live state as the telemetry window shows it, one JSON object per reply.
int TelemetryCommand(const QStringList& args);
// "update check": a manual update check; the notification as JSON.
int UpdateCommand(const QStringList& args);
// "service": one command of the "Управление" menu, asked first, acknowledged or restart followed.
int ServiceMenuCommand(const QStringList& args);
// "balance": the account balance as the "Баланс!" box shows it.
int BalanceCommand(const QStringList& args);
// "key": the key identifier as the "ID" buttons write it.
int KeyCommand(const QStringList& args);
// "textlog": the "LOG" window's stream and save.
int TextlogCommand(const QStringList& args);

// One form of a command, or one option, with what it does.
struct HelpLine {
    QString synopsis;
    QString summary;
};

// A command family: its first word, how it runs, and a help line per form.
struct Command {
    QString name;
    int (*run)(const QStringList& args);
    QList<HelpLine> forms;
};

// The one table of commands: main() dispatches by it, --help prints it and a
// usage error prints the forms of its family. A new command is one entry.
const QList<Command>& Commands();
// The options shared by the commands, one help line each.
const QList<HelpLine>& CommonOptions();

} // namespace orbel::cli
