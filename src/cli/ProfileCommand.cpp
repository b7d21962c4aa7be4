#include "cli/CliCommands.h"
#include "cli/CliSupport.h"

#include "device_files/AccelProfile.h"

#include <QJsonDocument>
#include <QSaveFile>
#include <QTextStream>

namespace orbel::cli {

using namespace devicefiles;

int ProfileCommand(const QStringList& args)
{
    const QString usage = QStringLiteral("profile show FILE.apr [--csv OUT.csv]");
    if (args.value(0) != QLatin1String("show"))
        return Usage(usage);
    const auto parsed = ParseArguments(args.mid(1), {QStringLiteral("--csv")});
    if (!parsed || parsed->positional.size() != 1)
        return Usage(usage);

    const std::optional<AccelProfile> profile = LoadAccelProfile(parsed->positional.front());
    if (!profile)
        return Fail(kProfileOpenError);
    if (parsed->has(QStringLiteral("--csv"))) {
        QSaveFile csv(parsed->value(QStringLiteral("--csv")));
        const QByteArray lines = ProfileCsv(*profile);
        if (!csv.open(QIODevice::WriteOnly) || csv.write(lines) != lines.size() || !csv.commit())
            return Fail(QStringLiteral("Не могу сохранить файл!"));
    }
    QTextStream(stdout) << QJsonDocument(ProfileJson(*profile)).toJson(QJsonDocument::Indented);
    return 0;
}

} // namespace orbel::cli
