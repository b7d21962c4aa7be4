#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace orbel::cli {

// Ctrl+C (SIGINT) and SIGTERM run the given action on the event loop's
// thread instead of ending the process, so a command can close its port and
// finish its output. The default handlers return when the watch ends.
class InterruptWatch : public QObject {
    Q_OBJECT
public:
    explicit InterruptWatch(std::function<void()> onInterrupt);
    ~InterruptWatch() override;

private:
    std::function<void()> m_onInterrupt;
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace orbel::cli
