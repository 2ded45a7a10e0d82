/*
 * Implements cancellation as a flag plus queued handlers, and a clock sleep built on it. A
 * sleeping coroutine can be woken by its timer or by its token's handler, and both share one state
 * object that lets only the first of them resume it. A sleep cut short returns normally, so a
 * caller that must stop calls throwIfCancelled afterwards.
 */
#include "meeting/jobs/MeetingCancellation.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <cmath>
#include <coroutine>

namespace vantor::meeting {

namespace {

void post(std::function<void()> fn)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(fn), Qt::QueuedConnection);
}

// The sleeping coroutine, resumed once: by the timer or by the cancellation.
struct SleepState
{
    std::coroutine_handle<> handle;
    bool resumed = false;
    platform::ScheduledCall call;

    void resumeOnce()
    {
        if (resumed || !handle)
            return;
        // Set before resuming, because the coroutine may run far ahead, or finish, inside
        // resume().
        resumed = true;
        call.cancel();
        handle.resume();
    }
};

class SleepAwaiter
{
public:
    SleepAwaiter(platform::Clock &clock, qint64 ms, MeetingCancelToken token)
        : m_clock(clock)
        , m_ms(ms)
        , m_token(std::move(token))
        , m_state(std::make_shared<SleepState>())
    {
    }
    bool await_ready() const noexcept { return m_ms <= 0 || (m_token && m_token->isCancelled()); }
    void await_suspend(std::coroutine_handle<> handle)
    {
        m_state->handle = handle;
        // Both callbacks hold the state themselves, so one that arrives after the awaiter is gone
        // still finds it alive.
        std::shared_ptr<SleepState> state = m_state;
        m_state->call = m_clock.callAfter(m_ms, nullptr, [state] { state->resumeOnce(); });
        if (m_token)
            m_handler = m_token->onCancel([state] { state->resumeOnce(); });
    }
    void await_resume()
    {
        // Keeps finished sleeps from piling up handlers on a long-lived token. A handler already
        // queued by cancel() still runs, and `resumed` turns it into a no-op.
        if (m_token && m_handler)
            m_token->removeHandler(m_handler);
        m_state->call.cancel();
    }

private:
    platform::Clock &m_clock;
    qint64 m_ms;
    MeetingCancelToken m_token;
    std::shared_ptr<SleepState> m_state;
    quint64 m_handler = 0;
};

} // namespace

std::shared_ptr<MeetingCancellation> MeetingCancellation::make()
{
    return std::make_shared<MeetingCancellation>();
}

void MeetingCancellation::cancel()
{
    if (m_cancelled)
        return;
    m_cancelled = true;
    std::map<quint64, std::function<void()>> handlers = std::exchange(m_handlers, {});
    for (auto &[id, handler] : handlers)
        post(std::move(handler));
}

quint64 MeetingCancellation::onCancel(std::function<void()> handler)
{
    if (m_cancelled) {
        post(std::move(handler));
        // Ids start at 1, so 0 means there is nothing to remove.
        return 0;
    }
    const quint64 id = m_nextId++;
    m_handlers.emplace(id, std::move(handler));
    return id;
}

void MeetingCancellation::removeHandler(quint64 id)
{
    m_handlers.erase(id);
}

MeetingCancellationError::MeetingCancellationError()
    : Error(QStringLiteral("The meeting job task was cancelled."))
{
}

void throwIfCancelled(const MeetingCancelToken &token)
{
    if (token && token->isCancelled())
        throw MeetingCancellationError();
}

QCoro::Task<> sleepOnClock(platform::Clock &clock, double seconds, MeetingCancelToken token)
{
    // NaN and infinity count as no wait.
    const double clamped = std::isfinite(seconds) ? std::max(seconds, 0.0) : 0.0;
    // The cap of 1e9 seconds keeps the conversion within qint64. 1.5 gives 1500 ms; 0.0004 rounds
    // to 0 and does not suspend.
    const auto ms = qint64(std::llround(std::min(clamped, 1e9) * 1000.0));
    // Named: GCC 12 destroys a temporary of a co_await expression twice.
    SleepAwaiter sleeping(clock, ms, std::move(token));
    co_await sleeping;
}

} // namespace vantor::meeting
