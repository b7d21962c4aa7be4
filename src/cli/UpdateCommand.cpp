/*
 * Runs one update check from the command line and prints its result as indented JSON on stdout.
 * The only form is "check", with at most one --server and one --port. The user's stored settings
 * are loaded read-only and may be overridden by --server, and the server text is validated before
 * any network work. When a port or call is given, the terminal is identified first so its versions
 * take part in the check. The check then runs in a local event loop until it finishes, and the
 * exit status is 0 only when the server was reachable.
 */
#include "cli/CallOptions.h"
#include "cli/CliCommands.h"
#include "cli/CliSupport.h"
#include "cli/QueryIdentity.h"

#include "core/ProgramVersion.h"
#include "program_settings/ProgramSettingsStore.h"
#include "update/UpdateCheck.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <QTimer>

namespace orbel::cli {
namespace {

using namespace orbel::update;

// Upper bound, in milliseconds, on waiting for the settings to finish loading.
constexpr int kSecretWaitMs = 5000;

// Builds one JSON row per update row, pairing record i with text table entry i. The new version
// and the link appear only when an update is available; otherwise "file" carries the no-update
// text.
QJsonObject ResultJson(const UpdateResult& result)
{
    QJsonArray rows;
    for (int i = 0; i < kUpdateRows; ++i) {
        const UpdateRecord& r = result.records[std::size_t(i)];
        const UpdateRowText& text = kUpdateRowTexts[std::size_t(i)];
        rows.append(QJsonObject{
            {"product", QLatin1String(text.product)},
            {"caption", QString::fromUtf8(text.caption)},
            {"available", r.available},
            {"current", r.current},
            {"new", r.available ? r.newVersion : QString()},
            {"file", r.available ? r.fileName : kNoUpdateText},
            {"link", r.available ? FullLink(result.server, r.link).toString() : QString()},
        });
    }
    return QJsonObject{
        {"title", result.title},
        {"reachable", result.reachable},
        {"server", result.server.toString()},
        {"rows", rows},
    };
}

} // namespace

int UpdateCommand(const QStringList& args)
{
    QString problem;
    auto parsed = ParseCommand(args, {"--server", "--port"}, {}, 1, false, {}, problem);
    // One positional argument is required, so first() exists here; anything other than "check" is
    // a usage error.
    if (parsed && parsed->positional.first() != QLatin1String("check")) {
        problem = QStringLiteral("unknown form %1").arg(parsed->positional.first());
        parsed.reset();
    }
    // values lists every occurrence of an option, so a size above 1 means it was given twice.
    if (parsed && (parsed->values.value(QStringLiteral("--server")).size() > 1
                   || parsed->values.value(QStringLiteral("--port")).size() > 1)) {
        problem = QStringLiteral("--server and --port are given once");
        parsed.reset();
    }
    if (!parsed)
        return UsageError(QStringLiteral("update"), problem);

    // The user's settings give the server and proxy; a check from here does
    // not rewrite them.
    ProgramSettingsStore settings;
    settings.setReadOnly(true);
    // Without a stored settings file the store keeps its defaults and no loading is done.
    if (settings.exists()) {
        QEventLoop loading;
        bool loaded = false;
        // The flag covers a readAll() that emits loaded before the loop starts; in that case
        // exec() is skipped and the loop is never entered.
        QObject::connect(&settings, &ProgramSettingsStore::loaded, &loading, [&] {
            loaded = true;
            loading.quit();
        });
        settings.readAll();
        // A secret store that never answers leaves the password empty.
        QTimer::singleShot(kSecretWaitMs, &loading, &QEventLoop::quit);
        if (!loaded)
            loading.exec();
    }
    if (parsed->has(QStringLiteral("--server")))
        settings.values().updateServer = parsed->value(QStringLiteral("--server"));
    QString error;
    // An empty URL means the server text was rejected, and error holds the reason.
    if (UpdateCheck::ServerUrl(settings.values().updateServer, &error).isEmpty())
        return Fail(error);

    TerminalVersions terminal;
    // The terminal is queried only when a port option or a call on the command line names one;
    // otherwise its versions stay default-constructed.
    if (parsed->has(QStringLiteral("--port")) || GivenCall()) {
        const auto identity = QueryIdentity(parsed->value(QStringLiteral("--port")), &error);
        if (!identity)
            return error.isEmpty() ? kInterruptedStatus : Fail(error);
        terminal = {identity->type, identity->hardware, identity->software, identity->gnss};
    }

    UpdateCheck check(settings, programVersionNumber());
    // The lambda captures the versions by value, so the check reads a copy of them.
    check.setTerminalVersions([terminal] { return terminal; });
    UpdateResult result;
    QEventLoop running;
    // The queued quit runs only once control returns to the event loop, so the loop still ends
    // when checkNow() finishes before exec() starts.
    QObject::connect(&check, &UpdateCheck::resultReady, [&](const UpdateResult& r) { result = r; });
    QObject::connect(&check, &UpdateCheck::finished, &running, &QEventLoop::quit, Qt::QueuedConnection);
    check.checkNow();
    running.exec();

    QTextStream(stdout) << QJsonDocument(ResultJson(result)).toJson(QJsonDocument::Indented);
    // The JSON is printed either way; when the server is unreachable, the title is also reported
    // and the status is non-zero.
    return result.reachable ? 0 : Fail(result.title);
}

} // namespace orbel::cli
