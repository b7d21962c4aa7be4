#include "cli/CliCommands.h"
#include "cli/CliSupport.h"

#include "config/ConfigFile.h"
#include "config/ModelViews.h"
#include "config/ResetDefaults.h"
#include "config/SettingsDocument.h"
#include "config/SettingsForm.h"
#include "config/SettingsJson.h"
#include "config/SettingsModel.h"
#include "core/FileChooser.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <map>
#include <optional>

namespace orbel::cli {
namespace {

using namespace orbel::config;

int Wrong(const QString& problem) { return UsageError(QStringLiteral("config"), problem); }

struct Session {
    QString modelName = QStringLiteral("other");
    TerminalModel terminal = TerminalModel::Other;
    CliPrompts prompts;
    ConfigImage image{};
};

// Decoded in the model's view: its lists decide what a stored code shows.
bool Load(Session& s, SettingsModel& model, const QString& path)
{
    if (QFile probe(path); !probe.open(QIODevice::ReadOnly)) {
        FailFile(QStringLiteral("Не могу открыть файл!"), path, probe.errorString());
        return false;
    }
    ApplyModelView(model, s.terminal, QString());
    GivenPath file(path);
    return LoadConfigFile(model, s.image, s.prompts, file, s.terminal);
}

bool Save(Session& s, const SettingsModel& model, const QString& path)
{
    GivenPath file(path);
    return SaveConfigFile(model, s.image, s.prompts, file, QStringLiteral("fileConf"), s.terminal);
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
    QFile input(a.positional[0]);
    if (!input.open(QIODevice::ReadOnly))
        return FailFile(QStringLiteral("Не могу открыть файл!"), input.fileName(), input.errorString());
    QString unreadable;
    const auto document = ReadSettingsDocument(input, &unreadable);
    if (!document)
        return Fail(unreadable);
    const QJsonObject& json = *document;
    if (!a.has("--model") && json.contains("model")) {
        if (!json.value("model").isString())
            return Fail(BadSettingValue(QStringLiteral("model"), json.value("model"), QStringLiteral("ожидается строка")));
        const auto terminal = TerminalModelByName(json.value("model").toString());
        if (!terminal)
            return Fail(QStringLiteral("Неизвестная модель «%1»").arg(json.value("model").toString()));
        s.modelName = json.value("model").toString();
        s.terminal = *terminal;
    }
    SettingsModel model;
    SettingsForm form(model, s.prompts);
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
    const auto parsed = ParseArguments(args.mid(1), {"--model", "--base", "-o"}, {}, &problem);
    if (!parsed)
        return Wrong(problem);
    Session session;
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
