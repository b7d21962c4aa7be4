/*
 * Keeps timed callbacks in a map ordered by due time and then by id, with a second map from id to
 * due time so that cancel() can find an entry. On the real clock, rearm() points a single-shot
 * QTimer at the earliest entry and runDue() fires what is due. On the manual clock, events run
 * only inside advance().
 */
#include "sim/Scheduler.h"

#include <algorithm>

namespace orbel::sim {

Scheduler::Scheduler(Clock clock, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
{
    m_elapsed.start();
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &Scheduler::runDue);
}

qint64 Scheduler::nowUs() const
{
    return m_clock == Clock::Real ? m_elapsed.nsecsElapsed() / 1000 : m_manualNow;
}

Scheduler::Id Scheduler::callAt(qint64 dueUs, std::function<void()> action)
{
    // Ids grow, so events due at the same time run in the order they were scheduled.
    const Id id = m_nextId++;
    m_events.emplace(std::make_pair(dueUs, id), std::move(action));
    m_dueById.emplace(id, dueUs);
    rearm();
    return id;
}

void Scheduler::cancel(Id id)
{
    const auto it = m_dueById.find(id);
    if (it == m_dueById.end())
        return;
    m_events.erase({it->second, id});
    m_dueById.erase(it);
    rearm();
}

void Scheduler::advance(qint64 deltaUs)
{
    if (m_clock != Clock::Manual)
        return;
    const qint64 target = m_manualNow + std::max<qint64>(deltaUs, 0);
    while (!m_events.empty() && m_events.begin()->first.first <= target) {
        // Each event is extracted before it runs, so its action may schedule or cancel others. New
        // events that fall due by the target run in this same loop.
        auto node = m_events.extract(m_events.begin());
        m_dueById.erase(node.key().second);
        m_manualNow = std::max(m_manualNow, node.key().first);
        node.mapped()();
    }
    m_manualNow = target;
}

void Scheduler::runDue()
{
    const qint64 now = nowUs();
    while (!m_events.empty() && m_events.begin()->first.first <= now) {
        auto node = m_events.extract(m_events.begin());
        m_dueById.erase(node.key().second);
        node.mapped()();
    }
    rearm();
}

void Scheduler::rearm()
{
    if (m_clock != Clock::Real)
        return;
    if (m_events.empty()) {
        m_timer.stop();
        return;
    }
    const qint64 waitUs = m_events.begin()->first.first - nowUs();
    // The wait is rounded up to whole milliseconds so the timer never fires early; for example,
    // 1500 us becomes 2 ms. An overdue event gives 0.
    const int waitMs = static_cast<int>(std::clamp<qint64>((waitUs + 999) / 1000, 0, 24LL * 3600 * 1000));
    m_timer.start(waitMs);
}

} // namespace orbel::sim
