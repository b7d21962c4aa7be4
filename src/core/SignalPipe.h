#pragma once

#include <QObject>

#include <initializer_list>

class QSocketNotifier;

namespace orbel {

// SIGINT, SIGTERM and the like brought to the event loop: the handler only
// writes the signal's number on a socket pair, which the loop reads and
// reports as `received`. One pipe at a time: it owns the handlers while it
// lives, without SA_RESTART, so a blocking read waiting for the user returns.
class SignalPipe : public QObject {
    Q_OBJECT
public:
    // Runs inside the signal handler before the number is passed on, so it
    // may only do what is async-signal-safe (count, restore a handler, _exit).
    using InHandler = void (*)(int signal);

    explicit SignalPipe(std::initializer_list<int> watched, InHandler inHandler = nullptr, QObject* parent = nullptr);
    ~SignalPipe() override;

signals:
    void received(int signal);

private:
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace orbel
