/*
 * Runs the eventlog subcommands. csv and export read a saved event log from disk, and download
 * fetches a log or images from a terminal. Every file read goes through EventLogPieces and passes
 * CheckedLog before any output is touched; records found unreadable are listed on stderr after a
 * successful write. export with --sqlite imports several logs into one database through
 * ImportEventLogs, which polls for an interrupt in its progress callback. download joins a
 * TerminalSession, a RequestFile and a TerminalLink, then runs a local event loop until the
 * download finishes or a signal arrives.
 */
#include "cli/CliCommands.h"
#include "cli/CliSupport.h"
#include "cli/InterruptWatch.h"
#include "cli/TerminalLink.h"

#include "core/FileChooser.h"
#include "core/Prompts.h"
#include "core/SaveFile.h"
#include "eventlog/EventCsvExport.h"
#include "eventlog/EventDatabase.h"
#include "eventlog/EventLogFile.h"
#include "eventlog/EventLogPieces.h"
#include "eventlog/RequestFile.h"
#include "eventlog/TrackExport.h"
#include "link/TerminalSession.h"

#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>
#include <QTimer>

#include <climits>
#include <memory>
#include <optional>

namespace orbel::cli {

namespace {

// Usage errors for every eventlog subcommand are reported under the "eventlog" command name.
int Wrong(const QString& problem) { return UsageError(QStringLiteral("eventlog"), problem); }

// The records whose groups overrun them, once the file has opened, read whole
// and shown a readable first record; empty after the failure's message.
std::optional<std::vector<std::size_t>> CheckedLog(eventlog::EventLogPieces& file, const QString& input)
{
    if (!file.isOpen()) {
        FailFile(QStringLiteral("Не удалось открыть файл!"), input, file.errorString());
        return std::nullopt;
    }
    std::optional<std::vector<std::size_t>> unreadable = file.unreadableRecords();
    if (!unreadable) {
        FailFile(QStringLiteral("Ошибка чтения файла!"), input, file.errorString());
        return std::nullopt;
    }
    // An empty file, or one whose record 0 is already unreadable, is rejected as not an event log.
    // Unreadable records further on are returned to the caller for reporting instead.
    if (file.recordCount() == 0 || (!unreadable->empty() && unreadable->front() == 0)) {
        FailFile(eventlog::kNotAnEventLog, input, QStringLiteral("no readable first record"));
        return std::nullopt;
    }
    return unreadable;
}

int Csv(const QStringList& args)
{
    QString problem;
    const auto parsed = ParseCommand(args, {"-o"}, {}, 1, true, {}, problem);
    if (!parsed)
        return Wrong(problem);
    const QString input = parsed->positional.front();
    const QString output = parsed->value(QStringLiteral("-o"));
    // Writing over the input would destroy the file while it is being read, so that case is
    // refused as a usage error.
    if (SameFile(input, output))
        return Wrong(QStringLiteral("-o %1 is the input file").arg(output));

    // A piece at a time: memory stays small whatever its size, and a file
    // that changes underneath ends the export with the reason.
    eventlog::EventLogPieces file(input);
    const std::optional<std::vector<std::size_t>> unreadable = CheckedLog(file, input);
    if (!unreadable)
        return 1;
    QString error;
    // The export covers every record counted when the file was checked.
    switch (eventlog::ExportEventCsv(file, file.recordCount(), output, {}, &error)) {
    case eventlog::ExportResult::Written:
        break;
    case eventlog::ExportResult::ReadFailed:
        return FailFile(QStringLiteral("Ошибка чтения файла!"), input, file.errorString());
    // A cancelled export and a failed one get the same save-failure message, naming the output and
    // the exporter's error text.
    case eventlog::ExportResult::Cancelled:
    case eventlog::ExportResult::Failed:
        return FailFile(QStringLiteral("Не удалось сохранить файл!"), output, error);
    }
    // The export has already succeeded at this point. Unreadable records are only listed on
    // stderr, and the exit status stays 0.
    if (!unreadable->empty())
        QTextStream(stderr) << input << ": " << eventlog::UnreadableRecordsText(*unreadable) << '\n';
    return 0;
}

// Many logs into one database in one transaction: every log is checked
// before the database is touched, and any failure (or a signal) leaves the
// database as it was.
int ExportSqlite(const QStringList& args)
{
    QString problem;
    const auto parsed = ParseArguments(args, {"--sqlite", "--imei"}, {}, &problem);
    // Each check runs only while no earlier problem is set, so the first problem found is the one
    // reported.
    if (parsed && parsed->positional.isEmpty())
        problem = QStringLiteral("at least one event log file expected after --sqlite DB");
    // When --imei is given it must be exactly 15 digits: "35123456789012" (14 digits) is refused.
    if (parsed && problem.isEmpty() && parsed->has("--imei")
        && !QRegularExpression(QStringLiteral("^[0-9]{15}$")).match(parsed->value("--imei")).hasMatch())
        problem = QStringLiteral("--imei %1: 15 digits expected").arg(parsed->value("--imei"));
    const QString database = parsed ? parsed->value(QStringLiteral("--sqlite")) : QString();
    // When parsing failed this loops over an empty list, and the parse problem is reported below.
    for (const QString& input : parsed ? parsed->positional : QStringList())
        if (problem.isEmpty() && SameFile(input, database))
            problem = QStringLiteral("%1 is an input file").arg(database);
    if (!problem.isEmpty())
        return Wrong(problem);

    std::vector<std::unique_ptr<eventlog::EventLogPieces>> files;
    std::vector<eventlog::DatabaseLog> logs;
    std::vector<std::vector<std::size_t>> unreadable;
    for (const QString& input : parsed->positional) {
        // Each file lives in its own heap allocation, so its address stays the same as the vector
        // grows.
        files.push_back(std::make_unique<eventlog::EventLogPieces>(input));
        auto checked = CheckedLog(*files.back(), input);
        if (!checked)
            return 1;
        unreadable.push_back(std::move(*checked));
        // The logs, files and unreadable vectors are filled in step, one element per input, so
        // index i refers to the same input in all three and in parsed->positional.
        logs.push_back({eventlog::FileRecordPieces(*files.back(), files.back()->recordCount()), files.back()->recordCount()});
    }

    // A signal is seen between pieces: the transaction is rolled back and the command exits 130.
    const StopOnInterrupt stop([] {});
    ProgressLine progress;
    eventlog::DatabaseCounts counts;
    QString error;
    const auto result = eventlog::ImportEventLogs(
        database, parsed->value("--imei"), logs, counts,
        [&](std::size_t done, std::size_t total) {
            // A total of 0 is skipped, so the ratio never divides by zero.
            if (total > 0)
                progress.show(double(done) / double(total), QStringLiteral("записей %1 из %2").arg(done).arg(total));
            // Returning false after a signal is what lets ImportEventLogs stop and report
            // Cancelled.
            return !InterruptWatch::interrupted();
        },
        &error);
    progress.finish();
    QTextStream err(stderr);
    switch (result) {
    case eventlog::DatabaseResult::Imported:
        break;
    case eventlog::DatabaseResult::Cancelled:
        return kInterruptedStatus;
    case eventlog::DatabaseResult::ReadFailed:
        // When the read failed, the first input carrying an error string is named; if none of them
        // has one, the database error is reported instead.
        for (std::size_t i = 0; i < files.size(); ++i)
            if (!files[i]->errorString().isEmpty())
                return FailFile(eventlog::DatabaseResultText(result), parsed->positional[qsizetype(i)], files[i]->errorString());
        [[fallthrough]];
    default:
        return FailFile(eventlog::DatabaseResultText(result), database, error);
    }
    for (std::size_t i = 0; i < files.size(); ++i)
        if (!unreadable[i].empty())
            err << parsed->positional[qsizetype(i)] << ": " << eventlog::UnreadableRecordsText(unreadable[i]) << '\n';
    // added and known come from counts, filled in by ImportEventLogs.
    err << database << QStringLiteral(": добавлено записей %1, уже были в базе %2").arg(counts.added).arg(counts.known)
        << '\n';
    return 0;
}

// The records without a fix or off the globe are left out of the track and
// counted; a log without a single point writes nothing and exits 1.
int Export(const QStringList& args)
{
    // --sqlite anywhere in the arguments switches to the database import, which parses them in its
    // own way.
    if (args.contains(QStringLiteral("--sqlite")))
        return ExportSqlite(args);
    QString problem;
    const auto parsed = ParseCommand(args, {"--gpx", "--geojson"}, {}, 1, false, {}, problem);
    // Exactly one of the two formats is allowed: equal has() results mean both were given or
    // neither was.
    if (parsed && parsed->has("--gpx") == parsed->has("--geojson"))
        problem = QStringLiteral("one of --gpx OUT.gpx and --geojson OUT.json is required");
    if (!problem.isEmpty())
        return Wrong(problem);
    const QString input = parsed->positional.front();
    const bool gpx = parsed->has("--gpx");
    const QString output = parsed->value(gpx ? QStringLiteral("--gpx") : QStringLiteral("--geojson"));
    if (SameFile(input, output))
        return Wrong(QStringLiteral("%1 is the input file").arg(output));

    eventlog::EventLogPieces file(input);
    const std::optional<std::vector<std::size_t>> unreadable = CheckedLog(file, input);
    if (!unreadable)
        return 1;
    eventlog::TrackCounts counts;
    QString error;
    const auto result = eventlog::ExportTrack(eventlog::FileTrackRecords(file, file.recordCount()),
                                              gpx ? eventlog::TrackFormat::Gpx : eventlog::TrackFormat::GeoJson, output,
                                              counts, &error);
    QTextStream err(stderr);
    // The skipped counts are printed whatever the result, including when the track turns out
    // empty.
    if (counts.noFix + counts.offGlobe > 0)
        err << input << ": " << QStringLiteral("пропущено записей: без решения навигации %1, с координатами вне земного шара %2")
                                    .arg(counts.noFix)
                                    .arg(counts.offGlobe)
            << '\n';
    switch (result) {
    case eventlog::TrackResult::Written:
        return 0;
    case eventlog::TrackResult::Empty:
        return FailFile(QStringLiteral("Трек пуст!"), input, QStringLiteral("ни одной записи с действительными координатами"));
    case eventlog::TrackResult::ReadFailed:
        return FailFile(QStringLiteral("Ошибка чтения файла!"), input, file.errorString());
    case eventlog::TrackResult::WriteFailed:
        // A write failure drops to the final return, which names the output file.
        break;
    }
    return FailFile(QStringLiteral("Не удалось сохранить файл!"), output, error);
}

// An ISO 8601 date and time: at its own offset when it carries one ("Z",
// "+03:00"), else taken as UTC. Only the terminal's 32-bit seconds are valid.
std::optional<QDateTime> ParseTime(const QString& text, QString& problem)
{
    const QDateTime t = QDateTime::fromString(text, Qt::ISODate);
    if (!t.isValid()) {
        problem = QStringLiteral("%1: an ISO 8601 date and time expected (2026-12-11T08:00:00[+03:00])").arg(text);
        return std::nullopt;
    }
    // A text without an offset parses as local time and is re-read as UTC: "2026-12-11T08:00:00"
    // gives 08:00 UTC. "2026-12-11T08:00:00+03:00" is converted to 05:00 UTC.
    const QDateTime utc = t.timeSpec() == Qt::LocalTime ? QDateTime(t.date(), t.time(), Qt::UTC) : t.toUTC();
    if (utc.toSecsSinceEpoch() < 0 || utc.toSecsSinceEpoch() > qint64(UINT32_MAX)) {
        problem = QStringLiteral("%1: outside the terminal's clock (1970-01-01 to 2106-02-07 UTC)").arg(text);
        return std::nullopt;
    }
    return utc;
}

int Download(const QStringList& args)
{
    QString problem;
    const auto parsed = ParseCommand(
        args, {"--port", "-o", "--from", "--to"}, {"--images", "--resume"}, 0, true, {"--port"}, problem);
    // Set only when parsing succeeded and nothing else is wrong. A missing half of --from/--to is
    // checked next and overrides it.
    if (parsed && problem.isEmpty() && parsed->has("--images") && parsed->has("--resume"))
        problem = QStringLiteral("--resume continues an event log, not images");
    if (parsed && parsed->has("--from") != parsed->has("--to"))
        problem = parsed->has("--from") ? QStringLiteral("--to is required with --from") : QStringLiteral("--from is required with --to");
    std::optional<QDateTime> from;
    std::optional<QDateTime> to;
    if (parsed && problem.isEmpty() && parsed->has("--from")) {
        from = ParseTime(parsed->value("--from"), problem);
        if (from)
            to = ParseTime(parsed->value("--to"), problem);
        // Reached only when both times parsed, so both optionals hold a value. Equal times are
        // refused too.
        if (problem.isEmpty() && *from >= *to)
            problem = QStringLiteral("--to must be later than --from");
        // ParseTime's messages begin with the bad text, so the option name is put in front. If
        // from parsed, the error came from --to, otherwise from --from. Example: "--from x"
        // becomes "--from x: an ISO 8601 …". Messages that already start with "--" are left as
        // they are.
        if (!problem.isEmpty() && !problem.startsWith(u'-'))
            problem = (from ? QStringLiteral("--to ") : QStringLiteral("--from ")) + problem;
    }
    if (!problem.isEmpty())
        return Wrong(problem);

    const bool images = parsed->has("--images");
    const bool resume = parsed->has("--resume");
    QString output = parsed->value("-o");
    if (resume && from) {
        // The part continues the interval it was downloaded for; another one would mix two.
        const auto keptPart = eventlog::ReadKept(output);
        // ParseTime only returns times from 0 to UINT32_MAX seconds, so these casts do not
        // truncate.
        const eventlog::DownloadInterval given{std::uint32_t(from->toSecsSinceEpoch()), std::uint32_t(to->toSecsSinceEpoch())};
        const auto iso = [](std::uint32_t t) { return QDateTime::fromSecsSinceEpoch(t, Qt::UTC).toString(Qt::ISODate); };
        const eventlog::DownloadInterval* kept = keptPart ? &keptPart->interval : nullptr;
        // With no kept part there is nothing to compare, and the resume goes on.
        if (kept && *kept != given)
            return FailFile(QStringLiteral("Невозможно продолжить загрузку!"), PartPath(output),
                            (kept->all() ? QStringLiteral("downloaded for every record")
                                         : QStringLiteral("downloaded for %1 to %2").arg(iso(kept->from), iso(kept->to)))
                                + QStringLiteral(", not for --from/--to"));
    }
    if (images) {
        // Images go into the folder, under the names the window gives them.
        if (!QFileInfo(output).isDir())
            return FailFile(QStringLiteral("Невозможно сохранить файл!"), output, QStringLiteral("no such folder"));
        // The path becomes the base name "Image" inside the folder.
        output = QDir(output).filePath(QStringLiteral("Image"));
    }

    CliPrompts prompts;
    GivenPath files(output);
    TerminalSession session(prompts, false);
    ShowNoticesThrough(session, prompts);
    eventlog::RequestFile download(session, prompts, files);
    TerminalLink link(session);
    if (!link.open(parsed->value("--port")))
        return 1;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, &session, &TerminalSession::tick);
    // The session's tick slot runs once a second for as long as the download takes.
    ticker.start(1000);

    ProgressLine progress;
    QObject::connect(&download, &eventlog::RequestFile::progressChanged, [&] {
        // The images download reports on bar2 and the event log on bar1. A bar whose maximum is 0
        // shows nothing, which avoids dividing by zero.
        const auto bar = images ? download.bar2() : download.bar1();
        if (bar.maximum > 0)
            progress.show(double(bar.value) / bar.maximum,
                          QStringLiteral("принято %1 байт").arg(download.receivedBytes()));
    });
    // Where each file landed (the dialog's default extension may have been added).
    QObject::connect(&download, &eventlog::RequestFile::saved, [](const QString& path) {
        QTextStream(stdout) << path << '\n';
    });
    // complete records the outcome reported by finished; interrupted is set only by the signal
    // handler.
    bool complete = false;
    bool interrupted = false;
    QEventLoop loop;
    QObject::connect(&download, &eventlog::RequestFile::finished, [&](bool ok) {
        complete = ok;
        loop.quit();
    });
    // Ctrl+C or a kill: the terminal is told to stop sending, and what arrived
    // is kept beside the target as the window's close button keeps it.
    const StopOnInterrupt stop([&] {
        interrupted = true;
        download.closePanel();
        loop.quit();
    });
    // The panel is opened for the right kind before the request, which is either a resume of the
    // kept part or a new request. An empty QDateTime fills the interval when from/to were not
    // given.
    download.openPanel(images ? eventlog::DownloadKind::Images : eventlog::DownloadKind::EventLog);
    if (resume)
        download.resume();
    else
        download.request(from.has_value(), from.value_or(QDateTime()), to.value_or(QDateTime()));
    // A request that ended at once, or never started, leaves nothing in progress, so the loop is
    // not run.
    if (download.inProgress())
        loop.exec();
    progress.finish();
    // The panel is closed and the line hung up on every path, finished or interrupted, before the
    // session is disconnected.
    download.closePanel();
    link.hangUp();
    session.disconnectTerminal();
    // An interrupt outranks the download's own result.
    if (interrupted)
        return kInterruptedStatus;
    return complete ? 0 : 1;
}

} // namespace

int EventlogCommand(const QStringList& args)
{
    // args.value(0) gives an empty string for an empty list, which falls through to the error
    // below.
    if (args.value(0) == QLatin1String("csv"))
        return Csv(args.mid(1));
    if (args.value(0) == QLatin1String("download"))
        return Download(args.mid(1));
    if (args.value(0) == QLatin1String("export"))
        return Export(args.mid(1));
    return Wrong(args.isEmpty() ? QStringLiteral("no eventlog command given")
                                : QStringLiteral("unknown eventlog command %1").arg(args.first()));
}

} // namespace orbel::cli
