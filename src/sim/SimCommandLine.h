#pragma once

#include "sim/SimOptions.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace orbel::sim {

// What the orbelconf-sim tool is asked to run.
struct ToolSettings {
    TerminalOptions terminal;
    int count = 1;      // terminals, one pty each
    bool modem = false; // a modem pty in front of one more terminal
    ModemOptions modemOptions;
    QStringList links;  // symlinks to the ptys, in the order the paths are printed
};

struct ParsedCommandLine {
    std::optional<ToolSettings> settings;
    QString error;    // set when the arguments are unusable
    bool help = false;
    QString helpText;
};

// arguments: the program name first, as QCoreApplication::arguments() gives them.
ParsedCommandLine ParseSimCommandLine(const QStringList& arguments);

// Options of terminal number `index` (0-based) of a --count run: each gets its
// own identifier and IMEI so that a port search tells them apart.
TerminalOptions NumberedTerminal(const TerminalOptions& base, int index);

} // namespace orbel::sim
