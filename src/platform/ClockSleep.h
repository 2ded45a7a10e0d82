#pragma once

#include "platform/Clock.h"

#include <QObject>

#include <coroutine>
#include <memory>
#include <utility>

namespace vantor::platform {

// Awaitable pause of a coroutine: resumes it `ms` later on `clock`, on the
// thread of `context` and only while `context` lives. Without a context it
// always resumes, so the coroutine checks its own guards afterwards.
//
// With `EndsWithContext`, a context that goes first resumes the coroutine
// at once, from its destruction, where a QPointer to it already reads null:
// for a coroutine that checks such a guard after every pause and then
// touches nothing of the context. Otherwise its frame would wait for ever,
// freed by no one.
class ClockSleep
{
public:
    enum Mode { StopsWithContext, EndsWithContext };

    ClockSleep(Clock &clock, qint64 ms, QObject *context = nullptr, Mode mode = StopsWithContext)
        : m_clock(clock)
        , m_ms(ms)
        , m_context(context)
        , m_mode(mode)
    {
    }
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        if (m_mode == StopsWithContext || !m_context) {
            m_clock.callAfter(m_ms, m_context, [handle] { handle.resume(); });
            return;
        }
        // Whichever comes first resumes, once; the other is dropped.
        struct Pending
        {
            std::coroutine_handle<> handle;
            ScheduledCall call;
            QMetaObject::Connection gone;
            bool resumed = false;
        };
        auto pending = std::make_shared<Pending>();
        pending->handle = handle;
        const auto resume = [pending] {
            if (std::exchange(pending->resumed, true))
                return;
            pending->call.cancel();
            QObject::disconnect(pending->gone);
            pending->handle.resume();
        };
        pending->gone = QObject::connect(m_context, &QObject::destroyed, resume);
        pending->call = m_clock.callAfter(m_ms, m_context, resume);
    }
    void await_resume() const noexcept { }

private:
    Clock &m_clock;
    qint64 m_ms;
    QObject *m_context;
    Mode m_mode;
};

} // namespace vantor::platform
