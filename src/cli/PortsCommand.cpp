#include "cli/CliCommands.h"
#include "cli/CliSupport.h"

#include "link/PortCandidates.h"

#include <QTextStream>

namespace orbel::cli {

int PortsCommand(const QStringList& args)
{
    const auto parsed = ParseArguments(args, {QStringLiteral("--port")});
    if (!parsed || !parsed->positional.isEmpty())
        return Usage(QStringLiteral("ports [--port PATH]..."));
    QTextStream out(stdout);
    for (const QString& port : PortCandidates(parsed->values.value(QStringLiteral("--port"))))
        out << port << '\n';
    return 0;
}

} // namespace orbel::cli
