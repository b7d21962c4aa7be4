#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace orbel::cli {

// SIGINT, SIGTERM and SIGHUP end every command the same way. main() installs
// one watch for the whole run. While a StopOnInterrupt lives (a command with
// its port open) a signal runs that stop on the event loop's thread: the
// terminal is told to stop sending, the transfer ends through its engine's own
// cancel or failure path, the port (and its lock) is released and the command
// returns; main() then exits kInterruptedStatus. Without one, or on a second
// signal, the process ends at once with that status.
class InterruptWatch : public QObject {
    Q_OBJECT
public:
    // `command`: the words of the command, named in the message on stderr.
    explicit InterruptWatch(const QString& command);

    // Whether a signal has come.
    static bool interrupted();
    // The command's own status, or kInterruptedStatus (the message shown)
    // when a signal came.
    int exitStatus(int status) const;

private:
    void showInterrupted() const;

    QString m_command;
};

// The command's way to stop on a signal, for as long as it lives; the
// innermost one runs.
class StopOnInterrupt {
public:
    explicit StopOnInterrupt(std::function<void()> stop);
    ~StopOnInterrupt();
    StopOnInterrupt(const StopOnInterrupt&) = delete;
    StopOnInterrupt& operator=(const StopOnInterrupt&) = delete;

private:
    friend class InterruptWatch;
    void stop();

    std::function<void()> m_stop;
    StopOnInterrupt* m_outer;
};

} // namespace orbel::cli
