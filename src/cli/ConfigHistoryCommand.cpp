/*
 * Prints the stored configuration history as indented JSON on stdout. With no argument it lists
 * every terminal key with its entry count and the time of its last entry. With one IMEI it prints
 * that terminal's entries, passed through DescribeHistory and HistoryJson. More than one argument
 * is a usage error, and so is an IMEI that is not in key form; a terminal with no stored entries
 * fails with a message.
 */
#include "cli/CliCommands.h"
#include "cli/CliSupport.h"

#include "history/ConfigHistory.h"
#include "history/ConfigHistoryChanges.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace orbel::cli {

int ConfigHistoryCommand(const QStringList& args)
{
    QString problem;
    const auto parsed = ParseArguments(args, {}, {}, &problem);
    if (!parsed)
        return UsageError(QStringLiteral("config"), problem);
    // Only one positional argument is accepted; the second one is named in the error.
    if (parsed->positional.size() > 1)
        return UsageError(QStringLiteral("config"), QStringLiteral("unexpected argument %1").arg(parsed->positional.at(1)));

    const ConfigHistory history;
    QTextStream out(stdout);
    if (parsed->positional.isEmpty()) {
        // Which terminals have a history, with their last read.
        QJsonArray terminals;
        for (const QString& key : history.terminals()) {
            const QList<HistoryEntry> entries = history.entries(key);
            terminals.append(QJsonObject{{"terminal", key},
                                         {"count", int(entries.size())},
                                         {"last", entries.last().time.toString(Qt::ISODateWithMs)}});
        }
        out << QJsonDocument(terminals).toJson(QJsonDocument::Indented);
        return 0;
    }

    const QString imei = parsed->positional.front();
    // The argument is run through terminalKey and compared with itself, so only a string already
    // in the form the history keys use is accepted.
    if (ConfigHistory::terminalKey(imei) != imei)
        return UsageError(QStringLiteral("config"), QStringLiteral("%1 is not an IMEI").arg(imei));
    const QList<HistoryEntry> entries = history.entries(imei);
    if (entries.isEmpty())
        return Fail(QStringLiteral("Нет сохранённых конфигураций терминала %1").arg(imei));
    out << QJsonDocument(HistoryJson(DescribeHistory(entries))).toJson(QJsonDocument::Indented);
    return 0;
}

} // namespace orbel::cli
