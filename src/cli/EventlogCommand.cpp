#include "cli/CliCommands.h"
#include "cli/CliSupport.h"

#include "core/FileChooser.h"
#include "core/Prompts.h"
#include "eventlog/EventCsvExport.h"
#include "eventlog/EventLogFile.h"
#include "eventlog/RequestFile.h"
#include "link/TerminalSession.h"

#include <QDateTime>
#include <QEventLoop>
#include <QTextStream>
#include <QTimer>

#include <optional>

#include <unistd.h>

namespace orbel::cli {

namespace {

const QString kUsage = QStringLiteral("eventlog csv F.bbx -o F.csv\n"
                                     "       orbelconf-cli eventlog download --port P [--from T --to T] [--images] -o PATH");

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
            return Usage(kUsage);
    }
    if (input.isEmpty() || output.isEmpty())
        return Usage(kUsage);

    const eventlog::LoadResult loaded = eventlog::LoadEventLogFile(input);
    if (loaded.status != eventlog::LoadStatus::Loaded)
        return Fail(QStringLiteral("Не удалось открыть файл!"));
    if (eventlog::ExportEventCsv(*loaded.log, output) != eventlog::ExportResult::Written)
        return Fail(QStringLiteral("Не удалось сохранить файл!"));
    return 0;
}

// Message boxes become lines on stderr; questions are answered no.
// ISO date and time, taken as UTC.
std::optional<QDateTime> ParseUtc(const QString& text)
{
    QDateTime t = QDateTime::fromString(text, Qt::ISODate);
    if (!t.isValid())
        return std::nullopt;
    return QDateTime(t.date(), t.time(), Qt::UTC);
}

int Download(const QStringList& args)
{
    QString port;
    QString output;
    QString fromText;
    QString toText;
    bool images = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--port") && hasValue)
            port = args[++i];
        else if (a == QLatin1String("-o") && hasValue)
            output = args[++i];
        else if (a == QLatin1String("--from") && hasValue)
            fromText = args[++i];
        else if (a == QLatin1String("--to") && hasValue)
            toText = args[++i];
        else if (a == QLatin1String("--images"))
            images = true;
        else
            return Usage(kUsage);
    }
    const bool byInterval = !fromText.isEmpty() || !toText.isEmpty();
    const auto from = ParseUtc(fromText);
    const auto to = ParseUtc(toText);
    if (port.isEmpty() || output.isEmpty() || (byInterval && (!from || !to)))
        return Usage(kUsage);

    CliPrompts prompts;
    GivenPath files(output);
    TerminalSession session(prompts, false);
    ShowNoticesThrough(session, prompts);
    eventlog::RequestFile download(session, prompts, files);
    if (!session.connectToPort(port))
        return 1;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, &session, &TerminalSession::tick);
    ticker.start(1000);

    const bool showProgress = isatty(STDERR_FILENO);
    QObject::connect(&download, &eventlog::RequestFile::progressChanged, [&] {
        if (showProgress)
            QTextStream(stderr) << '\r' << download.receivedText() << "   " << Qt::flush;
    });
    // Where each file landed (the dialog's default extension may have been added).
    QObject::connect(&download, &eventlog::RequestFile::saved, [](const QString& path) {
        QTextStream(stdout) << path << '\n';
    });
    bool complete = false;
    QEventLoop loop;
    QObject::connect(&download, &eventlog::RequestFile::finished, [&](bool ok) {
        complete = ok;
        loop.quit();
    });
    download.openPanel(images ? eventlog::DownloadKind::Images : eventlog::DownloadKind::EventLog);
    download.request(byInterval, from.value_or(QDateTime()), to.value_or(QDateTime()));
    if (download.inProgress())
        loop.exec();
    if (showProgress)
        QTextStream(stderr) << '\n';
    download.closePanel();
    session.disconnectTerminal();
    return complete ? 0 : 1;
}

} // namespace

int EventlogCommand(const QStringList& args)
{
    if (args.value(0) == QLatin1String("csv"))
        return Csv(args.mid(1));
    if (args.value(0) == QLatin1String("download"))
        return Download(args.mid(1));
    return Usage(kUsage);
}

} // namespace orbel::cli
