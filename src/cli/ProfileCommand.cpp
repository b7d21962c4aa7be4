/*
 * Decodes an accelerometer profile file and prints it as indented JSON, optionally writing a CSV
 * copy first. Only the "show" action exists, and the file's size is checked before
 * LoadAccelProfile reads it.
 */
#include "cli/CliCommands.h"
#include "cli/CliSupport.h"

#include "core/SaveFile.h"
#include "device_files/AccelProfile.h"

#include <QJsonDocument>
#include <QTextStream>

namespace orbel::cli {

using namespace devicefiles;

namespace {

// A profile is 1833 bytes; room for anything a terminal might append.
constexpr qint64 kProfileMaxBytes = 64 * 1024;

} // namespace

int ProfileCommand(const QStringList& args)
{
    const auto wrong = [](const QString& problem) { return UsageError(QStringLiteral("profile"), problem); };
    if (args.value(0) != QLatin1String("show"))
        return wrong(args.isEmpty() ? QStringLiteral("no profile command given")
                                    : QStringLiteral("unknown profile command %1").arg(args.first()));
    QString problem;
    const auto parsed = ParseCommand(args.mid(1), {"--csv"}, {}, 1, false, {}, problem);
    if (!parsed)
        return wrong(problem);
    // Refuses a CSV path that is the input file itself, since saving would overwrite it.
    if (parsed->has(QStringLiteral("--csv")) && SameFile(parsed->positional.front(), parsed->value(QStringLiteral("--csv"))))
        return wrong(QStringLiteral("--csv %1 is the input file").arg(parsed->value(QStringLiteral("--csv"))));

    const QString input = parsed->positional.front();
    if (!CheckInputFile(input, kProfileMaxBytes, kProfileOpenError))
        return 1;
    const std::optional<AccelProfile> profile = LoadAccelProfile(input);
    // An empty result is reported as a file shorter than AccelProfile::kSize bytes.
    if (!profile)
        return FailFile(kProfileOpenError, input, QStringLiteral("меньше %1 байт").arg(AccelProfile::kSize));
    if (parsed->has(QStringLiteral("--csv"))) {
        const QString output = parsed->value(QStringLiteral("--csv"));
        // The CSV is saved before the JSON is printed, so a failed save leaves stdout empty and
        // returns the failure status.
        if (QString error; !SaveWhole(output, ProfileCsv(*profile), &error))
            return FailFile(QStringLiteral("Не могу сохранить файл!"), output, error);
    }
    QTextStream(stdout) << QJsonDocument(ProfileJson(*profile)).toJson(QJsonDocument::Indented);
    return 0;
}

} // namespace orbel::cli
