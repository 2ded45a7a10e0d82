/*
 * Provides wall time, monotonic time and delayed calls, once from the system with Qt timers and
 * once from values that move only by hand. Both share a flag between each queued call and its
 * ScheduledCall; it is set before the call runs, so true means cancelled or already run.
 */
#include "platform/Clock.h"

#include <QTimer>

#include <algorithm>
#include <limits>

#include <time.h>

namespace vantor::platform {

Clock &Clock::system()
{
    static SystemClock clock;
    return clock;
}

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTimeUtc();
}

qint64 SystemClock::monotonicMs() const
{
    // CLOCK_BOOTTIME also counts time spent suspended; the fallback does not.
    timespec ts {};
    if (clock_gettime(CLOCK_BOOTTIME, &ts) != 0)
        clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

ScheduledCall SystemClock::callAfter(qint64 delayMs, QObject *context, std::function<void()> fn)
{
    auto cancelled = std::make_shared<bool>(false);
    // QTimer takes an int here, so longer delays are cut to about 24.8 days and negative ones
    // become 0.
    const int delay = int(std::clamp<qint64>(delayMs, 0, std::numeric_limits<int>::max()));
    auto run = [cancelled, fn = std::move(fn)] {
        if (!*cancelled) {
            *cancelled = true;
            fn();
        }
    };
    if (context)
        QTimer::singleShot(delay, context, std::move(run));
    else
        QTimer::singleShot(delay, std::move(run));
    return ScheduledCall(cancelled);
}

ManualClock::ManualClock(QDateTime start)
    : m_wall(std::move(start))
{
}

QDateTime ManualClock::now() const
{
    return m_wall;
}

qint64 ManualClock::monotonicMs() const
{
    return m_monotonic;
}

ScheduledCall ManualClock::callAfter(qint64 delayMs, QObject *context, std::function<void()> fn)
{
    auto cancelled = std::make_shared<bool>(false);
    Pending p;
    p.context = context;
    p.hasContext = context != nullptr;
    p.fn = std::move(fn);
    p.cancelled = cancelled;
    // The sequence number keeps keys unique and runs calls due at the same time in the order they
    // were scheduled.
    m_pending.emplace(std::make_pair(m_monotonic + std::max<qint64>(0, delayMs), m_sequence++),
                      std::move(p));
    return ScheduledCall(cancelled);
}

void ManualClock::advance(qint64 ms)
{
    const qint64 target = m_monotonic + std::max<qint64>(0, ms);
    // Calls scheduled while running are honoured when they fall due in range.
    while (!m_pending.empty() && m_pending.begin()->first.first <= target) {
        // Taken out of the map first, so the callback can schedule more calls.
        auto node = m_pending.extract(m_pending.begin());
        const qint64 due = node.key().first;
        // Both clocks step to the due time before the call: advancing 50 from 100 with a call due
        // at 120 lets it read 120, then ends at 150.
        m_wall = m_wall.addMSecs(due - m_monotonic);
        m_monotonic = due;
        Pending &p = node.mapped();
        // hasContext tells a call made without a context from one whose context is gone.
        if (*p.cancelled || (p.hasContext && !p.context))
            continue;
        *p.cancelled = true;
        p.fn();
    }
    m_wall = m_wall.addMSecs(target - m_monotonic);
    m_monotonic = target;
}

void ManualClock::setWallTime(const QDateTime &time)
{
    // Monotonic time stays put, so pending calls keep their due times.
    m_wall = time;
}

int ManualClock::pendingCalls() const
{
    int n = 0;
    for (const auto &[key, p] : m_pending)
        if (!*p.cancelled)
            ++n;
    return n;
}

bool ManualClock::hasCallDueIn(qint64 delayMs) const
{
    // Matches this exact time only, not calls due earlier.
    const qint64 due = m_monotonic + delayMs;
    for (auto it = m_pending.lower_bound({due, 0}); it != m_pending.end() && it->first.first == due;
         ++it)
        if (!*it->second.cancelled)
            return true;
    return false;
}

} // namespace vantor::platform
