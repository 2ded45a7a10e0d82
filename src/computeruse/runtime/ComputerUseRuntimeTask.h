#pragma once

#include "platform/ApplicationTeardown.h"
#include "platform/Clock.h"
#include "platform/Error.h"

#include <QCoreApplication>
#include <QList>
#include <QMetaObject>

#include <qcorotask.h>

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

// The runtime's loops and commands are detached main-thread coroutines. Each
// holds a token; cancelling it ends the wait in progress at once (from the
// event loop, never inside cancel()), so a superseded loop or command stops
// before its next step instead of when the engine's answer finally comes.

namespace vantor {

// What a wait on a cancelled task throws.
class ComputerUseTaskCancelled : public Error
{
public:
    ComputerUseTaskCancelled()
        : Error(QStringLiteral("cancelled"))
    {
    }
};

struct ComputerUseTaskToken
{
    bool cancelled = false;
    // Ends the wait in progress, if any; set while the task waits.
    std::function<void()> wake;

    void cancel()
    {
        cancelled = true;
        if (auto w = std::exchange(wake, {}))
            w();
    }
};
using ComputerUseTask = std::shared_ptr<ComputerUseTaskToken>;

namespace detail {

// The tasks alive, cancelled when the application quits: no event loop
// would end their waits after it, and their coroutines would stay, with
// what they hold, for good.
inline QList<std::weak_ptr<ComputerUseTaskToken>> &liveTasks()
{
    static QList<std::weak_ptr<ComputerUseTaskToken>> tasks;
    return tasks;
}

} // namespace detail

inline ComputerUseTask makeComputerUseTask()
{
    QList<std::weak_ptr<ComputerUseTaskToken>> &tasks = detail::liveTasks();
    static const bool endsAtQuit = [] {
        platform::atQuit([] {
            for (const std::weak_ptr<ComputerUseTaskToken> &each :
                 std::exchange(detail::liveTasks(), {}))
                if (const ComputerUseTask task = each.lock())
                    task->cancel();
        });
        return true;
    }();
    Q_UNUSED(endsAtQuit);
    tasks.removeIf([](const std::weak_ptr<ComputerUseTaskToken> &each) { return each.expired(); });
    ComputerUseTask task = std::make_shared<ComputerUseTaskToken>();
    if (platform::applicationHasQuit())
        task->cancelled = true;
    else
        tasks.append(task);
    return task;
}

namespace detail {

// Resumes a suspended coroutine once, from the event loop (or at quit, see
// platform::atQuit), however many of its wake-ups fire.
inline std::function<void()> resumeOnce(std::coroutine_handle<> handle)
{
    auto fired = std::make_shared<bool>(false);
    return [handle, fired] {
        QMetaObject::invokeMethod(
                platform::resumptionsAtQuit(),
                [handle, fired] {
                    if (std::exchange(*fired, true))
                        return;
                    handle.resume();
                },
                Qt::QueuedConnection);
    };
}

template<typename T>
struct CallState
{
    std::optional<T> value;
    std::exception_ptr error;
    bool finished = false;
    std::function<void()> resume;
};

template<typename T>
QCoro::Task<> driveCall(QCoro::Task<T> call, std::shared_ptr<CallState<T>> state)
{
    try {
        state->value.emplace(co_await std::move(call));
    } catch (...) {
        state->error = std::current_exception();
    }
    state->finished = true;
    if (auto r = std::exchange(state->resume, {}))
        r();
}

} // namespace detail

// Sleeps `ms` on `clock`'s monotonic time; true when the sleep ran its
// course, false when the task was cancelled.
class ComputerUseTaskSleep
{
public:
    ComputerUseTaskSleep(platform::Clock &clock, qint64 ms, ComputerUseTask task)
        : m_clock(clock)
        , m_ms(ms)
        , m_task(std::move(task))
    {
    }
    bool await_ready() const noexcept { return m_task->cancelled; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        std::function<void()> resume = detail::resumeOnce(handle);
        platform::ScheduledCall call = m_clock.callAfter(m_ms, nullptr, resume);
        m_task->wake = [call, resume]() mutable {
            call.cancel();
            resume();
        };
    }
    bool await_resume() const noexcept
    {
        m_task->wake = {};
        return !m_task->cancelled;
    }

private:
    platform::Clock &m_clock;
    qint64 m_ms;
    ComputerUseTask m_task;
};

// Waits for `call` unless the task is cancelled first, which throws
// ComputerUseTaskCancelled; the call itself then runs on and is ignored.
template<typename T>
class ComputerUseTaskCall
{
public:
    ComputerUseTaskCall(QCoro::Task<T> call, ComputerUseTask task)
        : m_state(std::make_shared<detail::CallState<T>>())
        , m_task(std::move(task))
    {
        detail::driveCall(std::move(call), m_state);
    }
    bool await_ready() const noexcept { return m_state->finished || m_task->cancelled; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        std::function<void()> resume = detail::resumeOnce(handle);
        m_state->resume = resume;
        m_task->wake = resume;
    }
    T await_resume()
    {
        m_task->wake = {};
        m_state->resume = {};
        if (m_task->cancelled)
            throw ComputerUseTaskCancelled();
        if (m_state->error)
            std::rethrow_exception(m_state->error);
        return std::move(*m_state->value);
    }

private:
    std::shared_ptr<detail::CallState<T>> m_state;
    ComputerUseTask m_task;
};

} // namespace vantor
