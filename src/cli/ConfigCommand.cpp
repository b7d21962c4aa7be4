/*
 * Runs the config subcommands that work on files (dump, build, defaults and diff) and hands read,
 * write and history to their own functions before any parsing. ConfigCommand parses the options,
 * resolves --model into a Session and calls the subcommand with it. The subcommands load images
 * into a SettingsModel through Load, change or compare the settings, and write an image back
 * through Save. The Session carries the model, the prompts and the last image loaded or built
 * between these steps.
 */
#include "cli/CliCommands.h"
#include "cli/CliSupport.h"

#include "config/io/ConfigFile.h"
#include "config/io/ImageCodec.h"
#include "config/model/ModelViews.h"
#include "config/model/ResetDefaults.h"
#include "config/io/SettingsDocument.h"
#include "config/model/SettingsForm.h"
#include "config/io/SettingsJson.h"
#include "config/model/SettingsModel.h"
#include "core/SaveFile.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QBuffer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <map>
#include <optional>

namespace orbel::cli {
namespace {

using namespace orbel::config;

int Wrong(const QString& problem) { return UsageError(QStringLiteral("config"), problem); }

// A Session starts as the "other" model, with prompts that answer every question no. image holds
// the last file loaded, and Save builds into it before writing.
struct Session {
    QString modelName = QStringLiteral("other");
    TerminalModel terminal = TerminalModel::Other;
    CliPrompts prompts;
    ConfigImage image{};
};

// Each file into an image of its own, so nothing of one file shows through
// another; decoded in the model's view: its lists decide what a stored code shows.
bool Load(Session& s, SettingsModel& model, const QString& path)
{
    // The limit is the image size itself, so a larger file is refused before it is read.
    if (!CheckInputFile(path, qint64(kConfigImageSize)))
        return false;
    ConfigImage image{};
    if (const QString problem = ReadConfigFileImage(path, image); !problem.isEmpty()) {
        const qint64 size = QFileInfo(path).size();
        // A file of exactly the image size that still fails is reported as failing the image
        // check; any other size is reported with both byte counts.
        FailFile(problem, path,
                 size == qint64(kConfigImageSize)
                     ? QStringLiteral("образ не прошёл проверку")
                     : QStringLiteral("%1 байт, нужно %2").arg(size).arg(kConfigImageSize));
        return false;
    }
    s.image = image;
    // The view goes in first so the model's lists are in place when the stored codes are decoded.
    ApplyModelView(model, s.terminal, QString());
    ApplyConfigImage(model, s.image, s.terminal);
    return true;
}

// As the save dialog does, a name without a suffix gets ".cfg".
bool Save(Session& s, const SettingsModel& model, QString path)
{
    if (!BuildConfigImage(model, s.image, s.prompts, s.terminal))
        return false;
    // For example, "F" becomes "F.cfg" while "F.bin" keeps its suffix.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".cfg");
    QString error;
    if (!SaveWhole(path, QByteArrayView(s.image.data(), qsizetype(s.image.size())), &error)) {
        FailFile(QStringLiteral("Не могу сохранить файл!"), path, error);
        return false;
    }
    return true;
}

void ResetDefaults(Session& s, SettingsModel& model)
{
    SettingsForm form(model, s.prompts);
    ResetToDefaults(form, s.terminal, QString());
}

int Dump(Session& s, const Arguments& a)
{
    if (const QString problem = ShapeProblem(a, 1, false); !problem.isEmpty())
        return Wrong(problem);
    SettingsModel model;
    if (!Load(s, model, a.positional[0]))
        return 1;
    QTextStream(stdout) << QJsonDocument(SettingsToJson(model, s.modelName, s.terminal))
                               .toJson(QJsonDocument::Indented);
    return 0;
}

int Build(Session& s, const Arguments& a)
{
    if (const QString problem = ShapeProblem(a, 1, true); !problem.isEmpty())
        return Wrong(problem);
    if (SameFile(a.positional[0], a.value("-o")))
        return Wrong(QStringLiteral("-o %1 is the input file").arg(a.value("-o")));
    const auto input = ReadInputFile(a.positional[0], kSettingsJsonMaxBytes);
    if (!input)
        return 1;
    QBuffer buffer;
    buffer.setData(*input);
    buffer.open(QIODevice::ReadOnly);
    QString unreadable;
    const auto document = ReadSettingsDocument(buffer, &unreadable);
    if (!document)
        return FailFile(QStringLiteral("Неправильный файл параметров:"), a.positional[0], unreadable);
    const QJsonObject& json = *document;
    // --model on the command line wins. Only without it does a "model" member of the JSON choose
    // the model, and an unknown one there fails with status 1 rather than as a usage error.
    if (!a.has("--model") && json.contains("model")) {
        const QJsonValue given = json.value("model");
        const auto terminal = given.isString() ? TerminalModelByName(given.toString()) : std::nullopt;
        if (!terminal) {
            // The value as it was written: a number or null names itself too.
            const QString shown =
                given.isString() ? given.toString()
                                 : QString::fromUtf8(QJsonDocument(QJsonArray{given}).toJson(QJsonDocument::Compact))
                                       .sliced(1)
                                       .chopped(1);
            return Fail(
                QStringLiteral(
                    "Неизвестная модель «%1»: модель задаётся строкой \"2611\", \"2612\", \"2614\" или \"other\"")
                    .arg(shown));
        }
        s.modelName = given.toString();
        s.terminal = *terminal;
    }
    SettingsModel model;
    SettingsForm form(model, s.prompts);
    // With --base the settings start from that image instead of the reset defaults, and the JSON
    // changes only what it names.
    if (a.has("--base")) {
        if (!Load(s, model, a.value("--base")))
            return 1;
    } else {
        ResetToDefaults(form, s.terminal, QString());
    }
    QStringList notes;
    if (const QString problem = SettingsFromJson(form, json, s.terminal, &notes); !problem.isEmpty())
        return Fail(problem);
    QTextStream err(stderr);
    for (const QString& note : notes)
        err << note << '\n';
    // A value the image cannot hold is named before anything is written.
    ConfigImage probe{};
    if (const QString failed = EncodeConfigImage(model, probe, s.terminal); !failed.isEmpty())
        return Fail(kBuildErrorText + ' ' + BadSettingValue(failed, SettingToJson(model, model.indexOf(failed))));
    return Save(s, model, a.value("-o")) ? 0 : 1;
}

int Defaults(Session& s, const Arguments& a)
{
    if (const QString problem = ShapeProblem(a, 0, true); !problem.isEmpty())
        return Wrong(problem);
    SettingsModel model;
    ResetDefaults(s, model);
    return Save(s, model, a.value("-o")) ? 0 : 1;
}

int Diff(Session& s, const Arguments& a)
{
    if (const QString problem = ShapeProblem(a, 2, false); !problem.isEmpty())
        return Wrong(problem);
    SettingsModel first;
    SettingsModel second;
    // Both files load into the same Session, so s.image ends holding the second. A failed load
    // also returns 1, and stderr tells it apart from a difference.
    if (!Load(s, first, a.positional[0]) || !Load(s, second, a.positional[1]))
        return 1;
    // As diff does: 1 when the files differ.
    const QStringList lines = DiffSettings(first, second, s.terminal);
    QTextStream out(stdout);
    for (const QString& line : lines)
        out << line << '\n';
    return lines.isEmpty() ? 0 : 1;
}

} // namespace

int ConfigCommand(const QStringList& args)
{
    // The transfers with a terminal parse their own arguments.
    if (!args.isEmpty() && args.first() == QLatin1String("read"))
        return ConfigReadCommand(args.mid(1));
    if (!args.isEmpty() && args.first() == QLatin1String("write"))
        return ConfigWriteCommand(args.mid(1));
    if (!args.isEmpty() && args.first() == QLatin1String("history"))
        return ConfigHistoryCommand(args.mid(1));
    const std::map<QString, int (*)(Session&, const Arguments&)> commands = {
        {"dump", Dump}, {"build", Build}, {"defaults", Defaults}, {"diff", Diff}};
    const auto command = args.isEmpty() ? commands.end() : commands.find(args.first());
    if (command == commands.end())
        return Wrong(args.isEmpty() ? QStringLiteral("no config command given")
                                    : QStringLiteral("unknown config command %1").arg(args.first()));
    QString problem;
    // One option set serves all four subcommands; each one's ShapeProblem then checks the
    // positional arguments and -o.
    const auto parsed = ParseArguments(args.mid(1), {"--model", "--base", "-o"}, {}, &problem);
    if (!parsed)
        return Wrong(problem);
    Session session;
    // --model is checked once here, so a wrong name is a usage error (status 2) for every
    // subcommand.
    if (parsed->has("--model")) {
        const auto terminal = TerminalModelByName(parsed->value("--model"));
        if (!terminal)
            return Wrong(QStringLiteral("--model %1: 2611, 2612, 2614 or other expected").arg(parsed->value("--model")));
        session.modelName = parsed->value("--model");
        session.terminal = *terminal;
    }
    return command->second(session, *parsed);
}

} // namespace orbel::cli
