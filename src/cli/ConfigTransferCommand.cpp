#include "cli/CliCommands.h"
#include "cli/CliSupport.h"
#include "cli/TransferRun.h"

#include "config/io/ConfigImage.h"
#include "core/SaveFile.h"
#include "history/ConfigHistoryKeeper.h"
#include "link/TerminalSession.h"

namespace orbel::cli {
namespace {

// The checks a configuration file passes before it is sent, in the words of
// the file load; false once the reason, naming the file, has been printed.
bool CheckConfigFile(const QString& path, QByteArray& image)
{
    const auto bytes = ReadInputFile(path, kConfigImageSize);
    if (!bytes)
        return false;
    // Only one whole image goes to the terminal: a shorter file holds part of one.
    image = *bytes;
    if (image.size() != kConfigImageSize) {
        Fail(QStringLiteral("Неправильный размер файла конфигурации: %1 байт, нужно ровно %2 (%3)")
                 .arg(image.size())
                 .arg(kConfigImageSize)
                 .arg(path));
        return false;
    }
    const std::span<const std::uint8_t> span(reinterpret_cast<const std::uint8_t*>(image.constData()),
                                             size_t(image.size()));
    switch (config::CheckConfigImage(span)) {
    case config::ImageCheck::Ok:
        return true;
    case config::ImageCheck::BadSignature:
        FailFile(QStringLiteral("Неправильный файл конфигурации!"), path, QStringLiteral("нет подписи образа"));
        return false;
    case config::ImageCheck::BadVersion:
        FailFile(config::VersionMismatchMessage(span), path, QStringLiteral("другая версия образа"));
        return false;
    case config::ImageCheck::BadCrc:
        FailFile(QStringLiteral("Ошибка CRC файла конфигурации!"), path,
                 QStringLiteral("контрольная сумма не совпадает"));
        return false;
    }
    return true;
}

} // namespace

int ConfigReadCommand(const QStringList& args)
{
    QString problem;
    const auto parsed = ParseCommand(args, {"--port", "-o"}, {}, 0, true, {"--port"}, problem);
    if (!parsed)
        return UsageError(QStringLiteral("config"), problem);

    TransferRun run(parsed->value(QStringLiteral("--port")));
    if (!run.identify())
        return 1;
    const ConfigHistoryKeeper history(run.session());
    QObject::connect(&run.session(), &TerminalSession::configReadFinished, [&](bool ok) { run.finish(ok); });
    run.session().readConfig();
    const bool ok = run.run();
    const QByteArray image = run.session().configImage();
    if (!ok) {
        run.reportFailure(QStringLiteral("Ошибка при получении файла конфигурации!"));
        run.close();
        return 1;
    }
    run.close();

    // Nothing is written unless the whole image passed its checks.
    const QString output = parsed->value(QStringLiteral("-o"));
    if (QString error; !SaveWhole(output, image, &error))
        return FailFile(QStringLiteral("Не могу сохранить файл!"), output, error);
    return 0;
}

int ConfigWriteCommand(const QStringList& args)
{
    QString problem;
    const auto parsed = ParseCommand(args, {"--port"}, {}, 1, false, {"--port"}, problem);
    if (!parsed)
        return UsageError(QStringLiteral("config"), problem);

    QByteArray image;
    if (!CheckConfigFile(parsed->positional.front(), image))
        return 1;

    TransferRun run(parsed->value(QStringLiteral("--port")));
    if (!run.identify())
        return 1;
    QObject::connect(&run.session(), &TerminalSession::configWriteFinished, [&](bool ok) {
        if (!ok)
            run.finish(false);
    });
    // The terminal restarts to store the image: the command ends once it
    // answers again, so the next command finds it ready.
    bool written = false;
    QObject::connect(&run.session(), &TerminalSession::restartAfterWriteFinished, [&](bool back) {
        written = true;
        run.finish(back);
    });
    run.session().writeConfig(image);
    const bool ok = run.run();
    if (!ok && written && !run.interrupted())
        Fail(QStringLiteral("Файл конфигурации записан, но устройство не ответило после перезагрузки"));
    else if (!ok)
        run.reportFailure(QStringLiteral("Ошибка при записи файла конфигурации!"));
    run.close();
    return ok ? 0 : 1;
}

} // namespace orbel::cli
