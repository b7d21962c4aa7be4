#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>
#include <utility>

namespace orbel::sim {

// The simulator's time base and its single queue of timed events. On the real
// clock events fire from a QTimer; on the manual clock only advance() moves
// time, so tests step through delays and pacing without sleeping.
class Scheduler : public QObject {
    Q_OBJECT
public:
    enum class Clock { Real, Manual };
    using Id = std::uint64_t;

    explicit Scheduler(Clock clock = Clock::Real, QObject* parent = nullptr);

    Clock clock() const { return m_clock; }
    // Microseconds since the scheduler was created (or advanced to).
    qint64 nowUs() const;

    Id callAt(qint64 dueUs, std::function<void()> action);
    Id callAfter(qint64 delayUs, std::function<void()> action) { return callAt(nowUs() + delayUs, std::move(action)); }
    void cancel(Id id);

    // Manual clock only: moves time forward, running each event that falls due
    // at its own time, in order.
    void advance(qint64 deltaUs);
    void advanceMs(qint64 deltaMs) { advance(deltaMs * 1000); }

private:
    void runDue();
    void rearm();

    Clock m_clock;
    QElapsedTimer m_elapsed;
    QTimer m_timer;
    qint64 m_manualNow = 0;
    Id m_nextId = 1;
    std::map<std::pair<qint64, Id>, std::function<void()>> m_events;
    std::unordered_map<Id, qint64> m_dueById;
};

} // namespace orbel::sim
