/*
 * Runs the "can" command's subcommands scan, converter and program. All three share CanRun, which
 * holds a terminal session, its link and a one-second ticker driving a local event loop. Each
 * subcommand sets onIdentified and onTick before calling run(). run() opens the link, spins the
 * loop until finish() is called, then hangs up, closes the session and returns the status. scan
 * prints one JSON line per scan, converter prints a line per report, and program sends one number.
 */
#include "cli/CliCommands.h"
#include "cli/CliSupport.h"
#include "cli/InterruptWatch.h"
#include "cli/TerminalLink.h"

#include "can/CanConverter.h"
#include "can/CanScan.h"
#include "can/ScanJson.h"
#include "core/SaveFile.h"
#include "link/TerminalSession.h"

#include <QDateTime>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace orbel::cli {
namespace {

// Ticks without a scan reply before the command gives up.
constexpr int kScanTicks = 5;

void PrintLine(const QByteArray& json)
{
    // Flushing after each line lets a reader on a pipe see every report as soon as it arrives.
    const QByteArray line = json + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fflush(stdout);
}

// A connected session with a one-second ticker; `identified` runs once the
// terminal has answered its identity, `tick` on each tick after that.
class CanRun {
public:
    CanRun()
        : m_session(m_prompts, false)
    {
        ShowNoticesThrough(m_session, m_prompts);
        m_ticker.setInterval(1000);
        // The session ticks every second from the start, but onTick runs only after
        // identification, so the waiting limits count from that point.
        QObject::connect(&m_ticker, &QTimer::timeout, &m_session, [this] {
            m_session.tick();
            if (m_identified && onTick)
                onTick();
        });
        QObject::connect(&m_session, &TerminalSession::modelDetected, &m_loop, [this] {
            m_identified = true;
            if (onIdentified)
                onIdentified();
        });
        QObject::connect(&m_session, &TerminalSession::disconnected, &m_loop, [this] {
            // A disconnect before the terminal has identified itself is reported as no answer;
            // after identification it is reported as a disconnect.
            finish(1, m_identified ? QStringLiteral("устройство отключено")
                                   : QStringLiteral("Устройство не отвечает!"));
        });
    }

    TerminalSession& session() { return m_session; }
    void finish(int status, const QString& failure = {})
    {
        // Only the first finish counts; for example, a disconnect after a successful scan does not
        // change the status.
        if (m_done)
            return;
        m_done = true;
        m_status = status;
        m_failure = failure;
        m_loop.quit();
    }

    int run(const QString& port)
    {
        // A signal ends the loop; the terminal is then let go as on any end.
        const StopOnInterrupt stop([this] { finish(0); });
        if (!m_link.open(port))
            return 1; // the session or the call has said why
        m_ticker.start();
        // A quit() made before exec() would not stop the loop, so a run that finished while the
        // link was opening skips the loop.
        if (!m_done)
            m_loop.exec();
        m_ticker.stop();
        m_link.hangUp();
        m_session.closeSession();
        // A failure returns what Fail returns for the stored message; success returns 0.
        return m_status != 0 ? Fail(m_failure) : 0;
    }

    std::function<void()> onIdentified;
    std::function<void()> onTick;

private:
    CliPrompts m_prompts;
    TerminalSession m_session;
    // m_link is built from m_session, so m_session must stay declared above it.
    TerminalLink m_link{m_session};
    QEventLoop m_loop;
    QTimer m_ticker;
    bool m_identified = false;
    bool m_done = false;
    int m_status = 0;
    QString m_failure;
};

int Wrong(const QString& problem) { return UsageError(QStringLiteral("can"), problem); }

int Scan(const QStringList& args)
{
    QString problem;
    const auto parsed = ParseCommand(args, {"--port", "--mode", "--csv"}, {}, 0, false, {"--port"}, problem);
    if (!parsed)
        return Wrong(problem);
    const QMap<QString, config::CanFilterMode> modes{{"user", config::CanFilterMode::User},
                                                     {"fms", config::CanFilterMode::Fms},
                                                     {"nav-read", config::CanFilterMode::NavigationRead}};
    const QString modeName = parsed->has(QStringLiteral("--mode")) ? parsed->value(QStringLiteral("--mode"))
                                                                    : QStringLiteral("user");
    if (!modes.contains(modeName))
        return Wrong(QStringLiteral("--mode %1: user, fms or nav-read expected").arg(modeName));

    CanRun run;
    int waited = 0;
    run.onIdentified = [&] { run.session().requestCanScan(); };
    run.onTick = [&] {
        // A data call carries the reply more slowly; it has the session's longer limit.
        if (++waited > (run.session().dataCallUp() ? kLinkLossLimitDataCall : kScanTicks))
            run.finish(1, QStringLiteral("Нет ответа на запрос сканирования шины CAN"));
    };
    QObject::connect(&run.session(), &TerminalSession::canScanReceived, &run.session(), [&] {
        const auto frames = can::SnapshotFrames(run.session().replies());
        if (parsed->has(QStringLiteral("--csv"))) {
            const QByteArray csv = can::ScanCsv(frames, QDateTime::currentDateTimeUtc());
            const QString path = parsed->value(QStringLiteral("--csv"));
            QString error;
            // A failed save ends the run before any JSON is printed.
            if (!SaveWhole(path, csv, &error)) {
                run.finish(1, QStringLiteral("Не могу сохранить файл! %1: %2").arg(path, error));
                return;
            }
        }
        PrintLine(can::ScanJson(frames, modes.value(modeName)));
        run.finish(0);
    });
    return run.run(parsed->value(QStringLiteral("--port")));
}

int Converter(const QStringList& args)
{
    QString problem;
    const auto parsed = ParsePollArguments(args, problem);
    if (!parsed)
        return Wrong(problem);
    const int count = parsed->count;

    CanRun run;
    can::CanConverter converter(run.session());
    int printed = 0;
    run.onTick = [&] {
        // The converter's own silence test is checked before each new request.
        if (converter.silent())
            run.finish(1, QStringLiteral("Нет ответа на запрос конвертера CAN"));
        else
            converter.tick();
    };
    QObject::connect(&converter, &can::CanConverter::reportReceived, &converter, [&] {
        // A report that arrives after the last one counted (a repeated reply) is not printed.
        if (count != 0 && printed >= count)
            return;
        PrintLine(can::ConverterJsonLine(converter.view()));
        // With count = 3, the third printed report ends the run with status 0.
        if (count != 0 && ++printed >= count)
            run.finish(0);
    });
    return run.run(parsed->port);
}

int Program(const QStringList& args)
{
    QString problem;
    const auto parsed = ParseCommand(args, {"--port"}, {}, 1, false, {"--port"}, problem);
    if (!parsed)
        return Wrong(problem);
    bool ok = false;
    const uint number = parsed->positional.first().toUInt(&ok);
    // Limiting the number to 65535 keeps the uint16_t cast below lossless.
    if (!ok || number > 0xFFFF)
        return Wrong(QStringLiteral("%1: a program number from 0 to 65535 expected").arg(parsed->positional.first()));

    // The terminal does not answer the message: it is sent once the terminal is
    // known to listen, and the next tick ends the run.
    CanRun run;
    can::CanConverter converter(run.session());
    run.onIdentified = [&] { converter.sendProgramNumber(std::uint16_t(number)); };
    // onTick runs only after identification, so the first tick after the number is sent ends the
    // run.
    run.onTick = [&] { run.finish(0); };
    return run.run(parsed->value(QStringLiteral("--port")));
}

} // namespace

int CanCommand(const QStringList& args)
{
    const QString sub = args.value(0);
    // The first argument names the subcommand, and the rest are passed on to it.
    if (sub == u"scan")
        return Scan(args.mid(1));
    if (sub == u"converter")
        return Converter(args.mid(1));
    if (sub == u"program")
        return Program(args.mid(1));
    return Wrong(sub.isEmpty() ? QStringLiteral("scan, converter or program expected")
                               : QStringLiteral("unknown can command %1").arg(sub));
}

} // namespace orbel::cli
