/*
 * Downloads a terminal's error log and saves it, in the lines ErrorLogWindowLines builds, to the
 * file given with -o. The session's copies go into a fresh folder under PrivateTempFolder.
 * TransferRun identifies the terminal and then spins until ErrorLogReader either decodes the log
 * or reports a failure. Each of the two signals ends the run, and only a decoded log is written.
 */
#include "cli/CliCommands.h"
#include "cli/CliSupport.h"
#include "cli/TransferRun.h"

#include "device_files/ErrorLog.h"
#include "device_files/ErrorLogReader.h"
#include "link/PrivateTempFolder.h"
#include "link/TerminalSession.h"

#include <QDir>
#include <QTemporaryDir>

namespace orbel::cli {

int ErrorlogCommand(const QStringList& args)
{
    QString problem;
    const auto parsed = ParseCommand(args, {"--port", "-o"}, {}, 0, true, {"--port"}, problem);
    if (!parsed)
        return UsageError(QStringLiteral("errorlog"), problem);

    // A copy of its own, so that commands for several terminals can run at once.
    QString error;
    const QString privateFolder = PrivateTempFolder(&error);
    if (privateFolder.isEmpty())
        return Fail(error);
    // QTemporaryDir replaces the XXXXXX with a unique suffix, so each run gets its own folder, and
    // it removes the folder again when copyFolder goes out of scope.
    QTemporaryDir copyFolder(QDir(privateFolder).filePath(QStringLiteral("errorlog-XXXXXX")));
    if (!copyFolder.isValid())
        return Fail(QStringLiteral("Нет доступа к папке ") + privateFolder);

    TransferRun run(parsed->value(QStringLiteral("--port")));
    // The folder is set before identify so that everything the session copies during this command
    // lands in it.
    run.session().setTempFolder(copyFolder.path());
    if (!run.identify())
        return 1;
    devicefiles::ErrorLogReader reader(run.session());
    QList<devicefiles::ErrorLogEntry> entries;
    QObject::connect(&reader, &devicefiles::ErrorLogReader::logDecoded,
                     [&](const QList<devicefiles::ErrorLogEntry>& decoded) {
                         entries = decoded;
                         run.finish(true);
                     });
    // A failed request ends the run as not ok, which leads to the time-out report below.
    QObject::connect(&reader, &devicefiles::ErrorLogReader::requestFailed, [&] { run.finish(false); });
    reader.request();
    const bool ok = run.run();
    if (!ok) {
        run.reportTimeOut(QStringLiteral("Ошибка при получении файла \"журнал ошибок\"!"));
        run.close();
        return 1;
    }
    run.close();

    const QString output = parsed->value(QStringLiteral("-o"));
    // The file holds the same lines the window shows, built from the entries captured by the
    // logDecoded handler.
    if (!devicefiles::WriteErrorLogFile(output, devicefiles::ErrorLogWindowLines(entries), &error))
        return FailFile(QStringLiteral("Не могу сохранить файл!"), output, error);
    return 0;
}

} // namespace orbel::cli
