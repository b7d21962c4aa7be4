#include "cli/CliCommands.h"
#include "cli/CliSupport.h"

#include "config/ConfigImage.h"
#include "link/TerminalSession.h"

#include <QEventLoop>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>
#include <QTimer>

#include <unistd.h>

namespace orbel::cli {
namespace {

const QString kNoAnswer = QStringLiteral("Устройство не отвечает!");

// Message boxes go to stderr as usual; the run remembers that one was shown.
class CountingPrompts : public CliPrompts {
public:
    void warning(const QString& title, const QString& text) override
    {
        ++shown;
        CliPrompts::warning(title, text);
    }
    void information(const QString& title, const QString& text) override
    {
        ++shown;
        CliPrompts::information(title, text);
    }
    int shown = 0;
};

// One connection for one transfer: the same session the window uses, its
// main timer ticking every second, the terminal identified first.
class TransferRun {
public:
    explicit TransferRun(const QString& port)
        : m_port(port)
    {
        QObject::connect(&m_session, &TerminalSession::message, [this](const QString& line) { m_lines << line; });
        QObject::connect(&m_session, &TerminalSession::disconnected, &m_loop, [this] { finish(false); });
        QObject::connect(&m_session, &TerminalSession::modelDetected, &m_loop, [this] { finish(true); });
        if (isatty(STDERR_FILENO)) {
            QObject::connect(&m_session, &TerminalSession::configProgress, [](int bytes) {
                QTextStream(stderr) << '\r' << bytes << " / " << kConfigImageSize << Qt::flush;
            });
        }
        m_ticker.setInterval(1000);
        QObject::connect(&m_ticker, &QTimer::timeout, &m_session, &TerminalSession::tick);
    }

    TerminalSession& session() { return m_session; }

    // Opens the port and waits for the first identity reply.
    bool identify()
    {
        if (!m_session.connectToPort(m_port))
            return false; // the session has said why
        m_ticker.start();
        if (!run())
            return reportFailure(kNoAnswer);
        m_lines.clear();
        m_prompts.shown = 0;
        return true;
    }

    // Runs the event loop until finish() is called.
    bool run()
    {
        m_done = false;
        m_loop.exec();
        return m_ok;
    }

    void finish(bool ok)
    {
        if (m_done)
            return;
        m_done = true;
        m_ok = ok;
        m_loop.quit();
    }

    // The session's last report line, or the given text when it neither
    // reported a line nor showed a message.
    bool reportFailure(const QString& fallback)
    {
        if (isatty(STDERR_FILENO))
            QTextStream(stderr) << '\n';
        if (!m_lines.isEmpty())
            Fail(m_lines.last());
        else if (m_prompts.shown == 0)
            Fail(fallback);
        return false;
    }

    void close()
    {
        m_ticker.stop();
        if (isatty(STDERR_FILENO))
            QTextStream(stderr) << '\n';
        m_session.closeSession();
    }

private:
    QString m_port;
    CountingPrompts m_prompts;
    TerminalSession m_session{m_prompts, false};
    QTimer m_ticker;
    QEventLoop m_loop;
    QStringList m_lines;
    bool m_done = false;
    bool m_ok = false;
};

// The checks a configuration file passes before it is sent, in the words of
// the file load. Empty on success.
QString CheckConfigFile(const QString& path, QByteArray& image)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Не могу открыть файл!");
    image = QByteArray(kConfigImageSize, '\0');
    const QByteArray bytes = file.read(kConfigImageSize);
    image.replace(0, bytes.size(), bytes);
    const std::span<const std::uint8_t> span(reinterpret_cast<const std::uint8_t*>(image.constData()),
                                             size_t(image.size()));
    switch (config::CheckConfigImage(span)) {
    case config::ImageCheck::Ok:
        return {};
    case config::ImageCheck::BadSignature:
        return QStringLiteral("Неправильный файл конфигурации!");
    case config::ImageCheck::BadVersion:
        return config::VersionMismatchMessage(span);
    case config::ImageCheck::BadCrc:
        return QStringLiteral("Ошибка CRC файла конфигурации!");
    }
    return {};
}

} // namespace

int ConfigReadCommand(const QStringList& args)
{
    const auto parsed = ParseArguments(args, {QStringLiteral("--port"), QStringLiteral("-o")});
    if (!parsed || !parsed->positional.isEmpty() || parsed->value(QStringLiteral("--port")).isEmpty()
        || parsed->value(QStringLiteral("-o")).isEmpty())
        return Usage(QStringLiteral("config read --port PATH -o FILE.cfg"));

    TransferRun run(parsed->value(QStringLiteral("--port")));
    if (!run.identify())
        return 1;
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
    QSaveFile file(parsed->value(QStringLiteral("-o")));
    if (!file.open(QIODevice::WriteOnly) || file.write(image) != image.size() || !file.commit())
        return Fail(QStringLiteral("Не могу сохранить файл!"));
    return 0;
}

int ConfigWriteCommand(const QStringList& args)
{
    const auto parsed = ParseArguments(args, {QStringLiteral("--port")});
    if (!parsed || parsed->positional.size() != 1 || parsed->value(QStringLiteral("--port")).isEmpty())
        return Usage(QStringLiteral("config write --port PATH FILE.cfg"));

    QByteArray image;
    const QString problem = CheckConfigFile(parsed->positional.front(), image);
    if (!problem.isEmpty())
        return Fail(problem);

    TransferRun run(parsed->value(QStringLiteral("--port")));
    if (!run.identify())
        return 1;
    QObject::connect(&run.session(), &TerminalSession::configWriteFinished, [&](bool ok) { run.finish(ok); });
    run.session().writeConfig(image);
    const bool ok = run.run();
    if (!ok)
        run.reportFailure(QStringLiteral("Ошибка при записи файла конфигурации!"));
    run.close();
    return ok ? 0 : 1;
}

} // namespace orbel::cli
