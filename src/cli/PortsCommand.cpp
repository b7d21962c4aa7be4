#include "cli/CallOptions.h"
#include "cli/CliCommands.h"
#include "cli/CliSupport.h"

#include "link/PortCandidates.h"

#include <QTextStream>

namespace orbel::cli {

int PortsCommand(const QStringList& args)
{
    QString problem;
    const auto parsed = ParseCommand(args, {"--port"}, {}, 0, false, {}, problem);
    // Candidate ports are local; a data call reaches one terminal, not a list.
    if (parsed && GivenCall()) {
        problem = QStringLiteral("--modem is not taken here");
        return UsageError(QStringLiteral("ports"), problem);
    }
    if (!parsed)
        return UsageError(QStringLiteral("ports"), problem);
    QTextStream out(stdout);
    for (const QString& port : PortCandidates(parsed->values.value(QStringLiteral("--port"))))
        out << port << '\n';
    return 0;
}

} // namespace orbel::cli
