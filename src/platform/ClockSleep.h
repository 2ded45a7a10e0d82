#pragma once

#include "platform/Clock.h"

#include <coroutine>

namespace vantor::platform {

// Awaitable pause of a coroutine: resumes it `ms` later on `clock`, on the
// thread of `context` and only while `context` lives. Without a context it
// always resumes, so the coroutine checks its own guards afterwards.
class ClockSleep
{
public:
    ClockSleep(Clock &clock, qint64 ms, QObject *context = nullptr)
        : m_clock(clock)
        , m_ms(ms)
        , m_context(context)
    {
    }
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        m_clock.callAfter(m_ms, m_context, [handle] { handle.resume(); });
    }
    void await_resume() const noexcept { }

private:
    Clock &m_clock;
    qint64 m_ms;
    QObject *m_context;
};

} // namespace vantor::platform
