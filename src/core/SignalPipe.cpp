/*
 * Brings POSIX signals to the Qt event loop: OnSignal writes each signal number as one byte on a
 * socket pair, and a notifier on the other end reads it and emits received. A handler cannot reach
 * the object, so the pipe, the hook and the watched list are file-scope globals, and only one
 * SignalPipe can work at a time.
 */
#include "core/SignalPipe.h"

#include <QSocketNotifier>

#include <array>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace orbel {
namespace {

int g_pipe[2] = {-1, -1};
SignalPipe::InHandler g_inHandler = nullptr;
std::array<int, 8> g_signals{};
std::size_t g_count = 0;

void OnSignal(int number)
{
    if (g_inHandler)
        g_inHandler(number);
    const char byte = char(number);
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
}

} // namespace

SignalPipe::SignalPipe(std::initializer_list<int> watched, InHandler inHandler, QObject* parent)
    : QObject(parent)
{
    // On failure m_notifier stays null, so no handler is installed and the destructor does
    // nothing.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0)
        return;
    g_inHandler = inHandler;
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        if (::read(g_pipe[0], &byte, 1) == 1)
            emit received(static_cast<unsigned char>(byte));
    });
    struct sigaction action { };
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    g_count = 0;
    // At most eight signals are kept; any later ones in the list are not watched.
    for (const int s : watched) {
        if (g_count == g_signals.size())
            break;
        g_signals[g_count++] = s;
        ::sigaction(s, &action, nullptr);
    }
}

SignalPipe::~SignalPipe()
{
    if (!m_notifier)
        return;
    // Default handlers come back before the sockets close, so no handler writes to a closed
    // socket.
    for (std::size_t i = 0; i < g_count; ++i)
        std::signal(g_signals[i], SIG_DFL);
    delete m_notifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
    g_inHandler = nullptr;
}

} // namespace orbel
