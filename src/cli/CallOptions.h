#pragma once

#include "cli/CliSupport.h"

#include <QSet>
#include <QString>

#include <optional>

namespace orbel::cli {

// A terminal far away: the modem on port `modem` dials `number` as the data
// call window does.
struct CallTarget {
    QString modem;
    QString number;
    QString baud = QStringLiteral("9600");
    int attempts = 3;
};

// The options that stand in place of "--port P" in every command taking it.
inline const QSet<QString> kCallOptions{QStringLiteral("--modem"), QStringLiteral("--dial"),
                                        QStringLiteral("--modem-baud"), QStringLiteral("--attempts")};

// Reads the call options of parsed arguments and keeps the call for the
// command's connection (GivenCall). Empty when they are absent or fine;
// otherwise what is wrong, naming the argument.
QString TakeCallOptions(const Arguments& parsed);

// The call this run of the program was asked to make; the command line runs
// one command per process, so every command's connection finds it here
// without code of its own.
const std::optional<CallTarget>& GivenCall();

} // namespace orbel::cli
