/*
 * Turns SIGINT, SIGTERM and SIGHUP into an ordinary QCoreApplication::quit. The signal handler
 * only writes one byte into a socket pair. A QSocketNotifier on the other end reads that byte
 * inside the event loop and quits there.
 */
#include "app/QuitOnSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <array>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace orbel::app {
namespace {

constexpr std::array kSignals{SIGINT, SIGTERM, SIGHUP};
int g_pipe[2] = {-1, -1};

// The handler calls only signal and write, leaving all Qt work to the notifier's slot. A failed
// write is ignored.
void OnSignal(int)
{
    // The next one ends the program at once.
    for (const int s : kSignals)
        std::signal(s, SIG_DFL);
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
}

} // namespace

QuitOnSignals::QuitOnSignals(QObject* parent)
    : QObject(parent)
{
    // If the socket pair cannot be created, no handler is installed and m_notifier stays null. The
    // signals then keep their default action, and the destructor does nothing.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0)
        return;
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [] {
        char byte = 0;
        if (::read(g_pipe[0], &byte, 1) == 1)
            QCoreApplication::quit();
    });
    struct sigaction action { };
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    for (const int s : kSignals)
        ::sigaction(s, &action, nullptr);
}

QuitOnSignals::~QuitOnSignals()
{
    if (!m_notifier)
        return;
    for (const int s : kSignals)
        std::signal(s, SIG_DFL);
    delete m_notifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    // Reset so a later instance starts from the same unset state.
    g_pipe[0] = g_pipe[1] = -1;
}

} // namespace orbel::app
