/*
 * Runs one command-line session with a terminal on a nested Qt event loop. The constructor wires
 * the session's signals so that a detected model, a disconnection or a finished tick countdown
 * each end the loop through finish(). A one-second timer drives the session's tick once the link
 * is open. identify() opens the link and runs the loop until the terminal answers, and later run()
 * calls reuse the same loop for the command's own work. A signal reaches interrupt(), which stops
 * everything in a fixed order and ends the loop as failed.
 */
#include "cli/TransferRun.h"

#include <QTextStream>

#include <unistd.h>

namespace orbel::cli {

namespace {

// Fallback texts for identify(): the first when the port cannot be opened, the second when it
// opened but the loop ended without a detected model.
const QString kNoAnswer = QStringLiteral("Устройство не отвечает!");
const QString kNoConnection = QStringLiteral("Не удается подключиться к устройству!");

} // namespace

// Counting each box lets reportFailure() and reportTimeOut() stay silent when the session has
// already told the user something itself.
void CountingPrompts::warning(const QString& title, const QString& text)
{
    ++shown;
    CliPrompts::warning(title, text);
}

void CountingPrompts::information(const QString& title, const QString& text)
{
    ++shown;
    CliPrompts::information(title, text);
}

TransferRun::TransferRun(const QString& port, CliPrompts::Answer answer)
    : m_port(port)
    , m_prompts(answer)
{
    ShowNoticesThrough(m_session, m_prompts);
    // Every session message is kept, and reportFailure() prints the last one as the reason.
    QObject::connect(&m_session, &TerminalSession::message, [this](const QString& line) { m_lines << line; });
    // A lost link ends the loop as failed and a detected model ends it as done; because finish()
    // keeps only its first call per run, whichever comes first decides.
    QObject::connect(&m_session, &TerminalSession::disconnected, &m_loop, [this] { finish(false); });
    QObject::connect(&m_session, &TerminalSession::modelDetected, &m_loop, [this] { finish(true); });
    // Progress lines start with '\r' so each update overwrites the last, which only makes sense on
    // a terminal.
    if (isatty(STDERR_FILENO)) {
        QObject::connect(&m_session, &TerminalSession::configProgress, [](int bytes) {
            QTextStream(stderr) << '\r' << bytes << " / " << kConfigImageSize << " байт" << Qt::flush;
        });
        QObject::connect(&m_session, &TerminalSession::fileReadProgress,
                         [](qint64 bytes) { QTextStream(stderr) << "\rпринято " << bytes << " байт" << Qt::flush; });
    }
    // A countdown of 0 means none is set. For example, finishAfterTicks(3, true) ends the loop
    // with true on the third tick after it and sets ranOut(); the counter then stays at 0.
    QObject::connect(&m_session, &TerminalSession::ticked, &m_loop, [this] {
        if (m_ticksLeft > 0 && --m_ticksLeft == 0) {
            m_ranOut = true;
            finish(m_ticksEndWith);
        }
    });
    // The ticker only starts in identify(), once the link is open.
    m_ticker.setInterval(1000);
    QObject::connect(&m_ticker, &QTimer::timeout, &m_session, &TerminalSession::tick);
}

bool TransferRun::identify(QString* error)
{
    // An empty error on return means a signal stopped the run, so it is cleared first.
    error->clear();
    if (!m_link.open(m_port)) {
        // When the open failed because of an interrupt, the error stays empty and nothing is
        // reported.
        if (!m_link.interrupted() && !m_interrupted)
            *error = kNoConnection;
        return false;
    }
    m_ticker.start();
    // run() returns true here only after modelDetected, or after a countdown set to end with true.
    if (!run()) {
        if (!m_interrupted)
            *error = kNoAnswer;
        return false;
    }
    // Identification chatter and boxes are forgotten, so later reports judge only what the command
    // itself caused.
    m_lines.clear();
    m_prompts.shown = 0;
    return true;
}

bool TransferRun::identify()
{
    QString error;
    if (identify(&error))
        return true;
    // reportFailure() always returns false, so the result is false either way; an empty error
    // skips printing.
    return !error.isEmpty() && reportFailure(error);
}

bool TransferRun::run()
{
    // Reopens finish() for this run; m_ok keeps its earlier value until finish() sets it.
    m_done = false;
    m_loop.exec();
    return m_ok;
}

void TransferRun::finish(bool ok)
{
    // A second finish() in the same run changes nothing, so a disconnection after a countdown has
    // ended keeps the countdown's result.
    if (m_done)
        return;
    m_done = true;
    m_ok = ok;
    m_loop.quit();
}

void TransferRun::finishAfterTicks(int ticks, bool ok)
{
    m_ticksLeft = ticks;
    m_ticksEndWith = ok;
    m_ranOut = false;
}

void TransferRun::showProgress(qint64 bytes, qint64 total)
{
    if (isatty(STDERR_FILENO))
        QTextStream(stderr) << '\r' << bytes << " / " << total << " байт" << Qt::flush;
}

void TransferRun::interrupt()
{
    // Repeated signals do nothing after the first.
    if (m_interrupted)
        return;
    m_interrupted = true;
    // The command's own step goes first, while the link is still up; the text log, for example,
    // sends its stop query here.
    if (m_interruptStep)
        m_interruptStep();
    if (m_session.transferCancellable())
        m_session.cancelTransfer();
    // The order is: stop ticking, hang up, close the session, and disconnect only if the session
    // is still connected. finish(false) then leaves the loop.
    m_ticker.stop();
    m_link.hangUp();
    m_session.closeSession();
    if (m_session.connectionState() != ConnectionState::Disconnected)
        m_session.disconnectTerminal();
    finish(false);
}

bool TransferRun::reportFailure(const QString& fallback)
{
    // An interrupted run has said so; its failure is no news.
    if (m_interrupted)
        return false;
    // Ends a progress line that '\r' has been rewriting, so the message starts on a new line.
    if (isatty(STDERR_FILENO))
        QTextStream(stderr) << '\n';
    // The session's last line wins. The fallback is printed only when there is no line and no box
    // was shown.
    if (!m_lines.isEmpty())
        Fail(m_lines.last());
    else if (m_prompts.shown == 0)
        Fail(fallback);
    return false;
}

bool TransferRun::reportTimeOut(const QString& message)
{
    if (m_interrupted)
        return false;
    if (isatty(STDERR_FILENO))
        QTextStream(stderr) << '\n';
    // Unlike reportFailure(), session lines are ignored and only a shown box suppresses the
    // message.
    if (m_prompts.shown == 0)
        Fail(message);
    return false;
}

void TransferRun::close()
{
    // Stops the ticker before hanging up, so no tick reaches a closed session.
    m_ticker.stop();
    if (isatty(STDERR_FILENO))
        QTextStream(stderr) << '\n';
    m_link.hangUp();
    m_session.closeSession();
}

} // namespace orbel::cli
