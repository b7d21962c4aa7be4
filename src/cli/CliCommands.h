#pragma once

#include <QStringList>

// Each command family lives in its own file. Arguments exclude the program
// name. Exit status: 0 success, 1 failure (message on stderr), 2 usage error.
namespace orbel::cli {

int ConfigCommand(const QStringList& args);
int EventlogCommand(const QStringList& args);
// "config read" and "config write": the terminal's image, byte for byte.
int ConfigReadCommand(const QStringList& args);
int ConfigWriteCommand(const QStringList& args);
int IdentifyCommand(const QStringList& args);
int PortsCommand(const QStringList& args);


} // namespace orbel::cli
