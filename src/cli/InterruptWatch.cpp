/*
 * Handles signals for the whole process. CountSignal runs inside the signal handler; it either
 * counts the signal or ends the process with a message built in advance. SignalPipe then carries
 * the signal to the event loop, where the innermost StopOnInterrupt runs. The globals are shared
 * by the handler, the watch and the stack of StopOnInterrupt objects, which are chained through
 * m_outer.
 */
#include "cli/InterruptWatch.h"

#include "cli/CliSupport.h"

#include "core/SignalPipe.h"

#include <QTextStream>

#include <array>
#include <csignal>
#include <unistd.h>

namespace orbel::cli {
namespace {

struct Watched {
    int number;
    const char* name;
};
constexpr std::array<Watched, 3> kSignals{{{SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}}};

volatile std::sig_atomic_t g_stopArmed = 0;
volatile std::sig_atomic_t g_signals = 0;
// The message of an immediate end, per signal, made before any signal can come.
std::array<QByteArray, kSignals.size()> g_endMessages;
// Index into kSignals of the latest signal, which showInterrupted uses for its message.
volatile std::sig_atomic_t g_lastSignal = 0;
StopOnInterrupt* g_innermost = nullptr;
bool g_shown = false;

QString InterruptedText(const QString& command, std::size_t index)
{
    return QStringLiteral("%1: прервано (%2)").arg(command, QLatin1String(kSignals[index].name));
}

// Inside the handler: counts the signal, or ends the process at once when
// nothing can stop the command or a second signal comes while it stops.
void CountSignal(int number)
{
    std::size_t index = 0;
    // The lookup stops at the last entry, so SIGTERM gives index 1 and any unlisted number falls
    // to SIGHUP's index 2.
    while (index + 1 < kSignals.size() && kSignals[index].number != number)
        ++index;
    const std::sig_atomic_t earlier = g_signals;
    g_signals = earlier + 1;
    g_lastSignal = std::sig_atomic_t(index);
    // Only write and _exit are used here, with bytes prepared in the constructor, because the
    // handler cannot format text. A second signal (earlier > 0) ends the process at once even
    // while a stop is armed.
    if (!g_stopArmed || earlier > 0) {
        const QByteArray& message = g_endMessages[index];
        [[maybe_unused]] const ssize_t shown = ::write(STDERR_FILENO, message.constData(), size_t(message.size()));
        ::_exit(kInterruptedStatus);
    }
}

} // namespace

InterruptWatch::InterruptWatch(const QString& command)
    : m_command(command)
{
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        g_endMessages[i] = InterruptedText(command, i).toUtf8() + '\n';
    auto* pipe = new SignalPipe({SIGINT, SIGTERM, SIGHUP}, CountSignal, this);
    connect(pipe, &SignalPipe::received, this, [this] {
        showInterrupted();
        if (!g_innermost)
            ::_exit(kInterruptedStatus);
        g_innermost->stop();
    });
}

void InterruptWatch::showInterrupted() const
{
    // The message is shown once, whether the pipe's slot or exitStatus gets here first.
    if (g_shown)
        return;
    g_shown = true;
    QTextStream(stderr) << InterruptedText(m_command, std::size_t(g_lastSignal)) << '\n' << Qt::flush;
}

int InterruptWatch::exitStatus(int status) const
{
    if (!interrupted())
        return status;
    showInterrupted();
    return kInterruptedStatus;
}

bool InterruptWatch::interrupted() { return g_signals > 0; }

StopOnInterrupt::StopOnInterrupt(std::function<void()> stop)
    : m_stop(std::move(stop))
    , m_outer(g_innermost)
{
    g_innermost = this;
    g_stopArmed = 1;
}

StopOnInterrupt::~StopOnInterrupt()
{
    // Restores the enclosing stop, so these objects must end in reverse order of creation; the
    // stop stays armed while any remain.
    g_innermost = m_outer;
    g_stopArmed = g_innermost != nullptr;
}

void StopOnInterrupt::stop()
{
    if (m_stop)
        m_stop();
}

} // namespace orbel::cli
