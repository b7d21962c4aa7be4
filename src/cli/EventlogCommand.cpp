#include "cli/CliCommands.h"

#include "eventlog/EventCsvExport.h"
#include "eventlog/EventLogFile.h"

#include <QTextStream>

namespace orbel::cli {

namespace {

int Usage()
{
    QTextStream(stderr) << "usage: orbelconf-cli eventlog csv F.bbx -o F.csv\n";
    return 2;
}

int Fail(const QString& message)
{
    QTextStream(stderr) << message << '\n';
    return 1;
}

int Csv(const QStringList& args)
{
    QString input;
    QString output;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("-o") && i + 1 < args.size())
            output = args[++i];
        else if (input.isEmpty() && !args[i].startsWith(u'-'))
            input = args[i];
        else
            return Usage();
    }
    if (input.isEmpty() || output.isEmpty())
        return Usage();

    const eventlog::LoadResult loaded = eventlog::LoadEventLogFile(input);
    if (loaded.status != eventlog::LoadStatus::Loaded)
        return Fail(QStringLiteral("Не удалось открыть файл!"));
    if (eventlog::ExportEventCsv(*loaded.log, output) != eventlog::ExportResult::Written)
        return Fail(QStringLiteral("Не удалось сохранить файл!"));
    return 0;
}

} // namespace

int EventlogCommand(const QStringList& args)
{
    if (args.value(0) == QLatin1String("csv"))
        return Csv(args.mid(1));
    return Usage();
}

} // namespace orbel::cli
