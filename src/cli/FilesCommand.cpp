/*
 * Runs "files download", which fetches accelerometer profiles, raw measurements or ephemerides
 * from a terminal into the folder given with -o. The --kind value picks a row of kKinds, and that
 * row's member function starts the transfer. TransferRun identifies the terminal and then spins
 * until downloadFinished reports this kind or transferEnded ends it as a failure. The paths of the
 * downloaded files are printed one per line on stdout.
 */
#include "cli/CliCommands.h"
#include "cli/CliSupport.h"
#include "cli/TransferRun.h"

#include "link/FileReads.h"
#include "link/TerminalSession.h"

#include <QDir>
#include <QTextStream>

#include <array>

namespace orbel::cli {

namespace {

// One --kind option: its command-line name, the DownloadKind expected back, the session method
// that starts the read, and the failure message.
struct KindRow {
    const char* name;
    DownloadKind kind;
    bool (TerminalSession::*start)();
    const char* failure;
};

constexpr std::array kKinds{
    KindRow{"profiles", DownloadKind::AccelProfiles, &TerminalSession::readAccelProfiles,
            "Ошибка при получении файла профиля ускорения!"},
    KindRow{"raw", DownloadKind::RawMeasurements, &TerminalSession::readRawMeasurements,
            "Ошибка при получении файла сырых измерений!"},
    KindRow{"ephemeris", DownloadKind::Ephemerides, &TerminalSession::readEphemerides,
            "Ошибка при получении файла эфемерид!"},
};

int Wrong(const QString& problem) { return UsageError(QStringLiteral("files"), problem); }

} // namespace

int FilesCommand(const QStringList& args)
{
    if (args.value(0) != QLatin1String("download"))
        return Wrong(args.isEmpty() ? QStringLiteral("no files command given")
                                    : QStringLiteral("unknown files command %1").arg(args.first()));
    QString problem;
    const auto parsed = ParseCommand(args.mid(1), {"--port", "--kind", "-o"}, {}, 0, true, {"--port", "--kind"}, problem);
    if (!parsed)
        return Wrong(problem);
    const KindRow* row = nullptr;
    // The loop goes through every row comparing names; the names are distinct, so at most one row
    // matches.
    for (const KindRow& k : kKinds) {
        if (parsed->value(QStringLiteral("--kind")) == QLatin1String(k.name))
            row = &k;
    }
    if (!row)
        return Wrong(QStringLiteral("--kind %1: profiles, raw or ephemeris expected").arg(parsed->value(QStringLiteral("--kind"))));
    const QString folder = parsed->value(QStringLiteral("-o"));
    // mkpath creates any missing parents and also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        return Fail(QStringLiteral("Нет доступа к папке ") + folder);

    TransferRun run(parsed->value(QStringLiteral("--port")));
    // The absolute path is set before identify, so the session writes into this folder even if the
    // process's current directory changes.
    run.session().setWorkingDirectory(QDir(folder).absolutePath());
    if (!run.identify())
        return 1;
    DownloadedFiles written;
    QObject::connect(&run.session(), &TerminalSession::downloadFinished,
                     [&](DownloadKind kind, const DownloadedFiles& files) {
                         // A finished download of any other kind is ignored and does not end the
                         // run.
                         if (kind != row->kind)
                             return;
                         written = files;
                         run.finish(true);
                     });
    // Profiles and raw measurements end by the time-out; a download that got
    // data has finished before it.
    QObject::connect(&run.session(), &TerminalSession::transferEnded, [&] { run.finish(false); });
    (run.session().*(row->start))();
    const bool ok = run.run();
    if (!ok) {
        run.reportTimeOut(QString::fromUtf8(row->failure));
        run.close();
        return 1;
    }
    run.close();
    QTextStream out(stdout);
    // The paths are printed with the platform's native separators.
    for (const QString& path : std::as_const(written.files))
        out << QDir::toNativeSeparators(path) << '\n';
    return 0;
}

} // namespace orbel::cli
