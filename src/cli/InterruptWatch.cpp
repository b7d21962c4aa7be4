#include "cli/InterruptWatch.h"

#include "cli/CliSupport.h"

#include <QSocketNotifier>
#include <QTextStream>

#include <array>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace orbel::cli {
namespace {

struct Watched {
    int number;
    const char* name;
};
constexpr std::array<Watched, 3> kSignals{{{SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}}};

int g_pipe[2] = {-1, -1};
volatile std::sig_atomic_t g_stopArmed = 0;
volatile std::sig_atomic_t g_signals = 0;
// The message of an immediate end, per signal, made before any signal can come.
std::array<QByteArray, kSignals.size()> g_endMessages;
volatile std::sig_atomic_t g_lastSignal = 0;
StopOnInterrupt* g_innermost = nullptr;
bool g_shown = false;

QString InterruptedText(const QString& command, std::size_t index)
{
    return QStringLiteral("%1: прервано (%2)").arg(command, QLatin1String(kSignals[index].name));
}

void OnSignal(int number)
{
    std::size_t index = 0;
    while (index + 1 < kSignals.size() && kSignals[index].number != number)
        ++index;
    // Nothing to stop, or a second signal while stopping: end now.
    const std::sig_atomic_t earlier = g_signals;
    g_signals = earlier + 1;
    g_lastSignal = std::sig_atomic_t(index);
    if (!g_stopArmed || earlier > 0) {
        const QByteArray& message = g_endMessages[index];
        [[maybe_unused]] const ssize_t shown = ::write(STDERR_FILENO, message.constData(), size_t(message.size()));
        ::_exit(kInterruptedStatus);
    }
    const char byte = char(index);
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
}

} // namespace

InterruptWatch::InterruptWatch(const QString& command)
    : m_command(command)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0)
        return;
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        g_endMessages[i] = InterruptedText(command, i).toUtf8() + '\n';
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        if (::read(g_pipe[0], &byte, 1) != 1)
            return;
        showInterrupted();
        if (!g_innermost)
            ::_exit(kInterruptedStatus);
        g_innermost->stop();
    });
    // Without SA_RESTART: a read waiting for the user's answer returns.
    struct sigaction action { };
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    for (const Watched& s : kSignals)
        ::sigaction(s.number, &action, nullptr);
}

void InterruptWatch::showInterrupted() const
{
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

InterruptWatch::~InterruptWatch()
{
    if (!m_notifier)
        return;
    for (const Watched& s : kSignals)
        std::signal(s.number, SIG_DFL);
    delete m_notifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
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
    g_innermost = m_outer;
    g_stopArmed = g_innermost != nullptr;
}

void StopOnInterrupt::stop()
{
    if (m_stop)
        m_stop();
}

} // namespace orbel::cli
