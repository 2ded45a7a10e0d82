#pragma once

#include "meeting/jobs/MeetingCancellation.h"

#include <QCoroTask>
#include <QMutex>

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace vantor::meeting {

// The value of a race whose operations return nothing (a type of its own:
// QCoro's tasks keep std::monostate for themselves).
struct MeetingNoValue
{
    bool operator==(const MeetingNoValue &) const = default;
};

// The first outcome of a race (a value or an error) and the race's caller
// waiting for it. The first resolve() decides; later outcomes are dropped.
// The caller is resumed exactly once: by install() when the outcome is
// already there, else by the resolve() that records it, always after the
// lock is released.
template<typename T>
class MeetingFirstResult
{
public:
    using Outcome = std::variant<T, std::exception_ptr>;

    void resolve(Outcome outcome)
    {
        std::coroutine_handle<> waiter;
        {
            QMutexLocker guard(&m_lock);
            if (m_result)
                return;
            m_result = std::move(outcome);
            waiter = std::exchange(m_continuation, {});
        }
        if (waiter)
            waiter.resume();
    }

    // False: the outcome is already there and the caller goes on at once.
    bool install(std::coroutine_handle<> waiter)
    {
        QMutexLocker guard(&m_lock);
        if (m_result)
            return false;
        m_continuation = waiter;
        return true;
    }

    Outcome result() const
    {
        QMutexLocker guard(&m_lock);
        return *m_result;
    }

    struct Awaiter
    {
        std::shared_ptr<MeetingFirstResult> box;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(std::coroutine_handle<> handle) { return box->install(handle); }
        Outcome await_resume() const { return box->result(); }
    };

private:
    mutable QMutex m_lock;
    std::optional<Outcome> m_result;
    std::coroutine_handle<> m_continuation;
};

// One operation of a race: given the cancellation of its own task.
template<typename T>
using MeetingRaceOperation = std::function<QCoro::Task<T>(MeetingCancelToken)>;

namespace detail {

template<typename T>
QCoro::Task<> runRaceSide(MeetingRaceOperation<T> operation, MeetingCancelToken token,
                          std::shared_ptr<MeetingFirstResult<T>> box)
{
    try {
        QCoro::Task<T> running = operation(token);
        T value = co_await std::move(running);
        box->resolve(std::move(value));
    } catch (...) {
        box->resolve(std::current_exception());
    }
}

} // namespace detail

// Runs `a` and `b` as two independent tasks and gives the first outcome of
// either, a value or an error; the other task is cancelled and its outcome
// dropped (the race does not wait for it). When `caller` is cancelled while
// it waits, both tasks are cancelled and the race fails with
// MeetingCancellationError; a value that arrives for a caller cancelled by
// then is dropped the same way.
template<typename T>
QCoro::Task<T> raceFirstResult(MeetingRaceOperation<T> a, MeetingRaceOperation<T> b,
                               MeetingCancelToken caller)
{
    auto box = std::make_shared<MeetingFirstResult<T>>();
    const MeetingCancelToken taskA = MeetingCancellation::make();
    const MeetingCancelToken taskB = MeetingCancellation::make();
    detail::runRaceSide<T>(std::move(a), taskA, box);
    detail::runRaceSide<T>(std::move(b), taskB, box);
    quint64 handler = 0;
    if (caller) {
        handler = caller->onCancel([taskA, taskB, box] {
            taskA->cancel();
            taskB->cancel();
            box->resolve(std::make_exception_ptr(MeetingCancellationError()));
        });
    }
    typename MeetingFirstResult<T>::Outcome outcome =
            co_await typename MeetingFirstResult<T>::Awaiter {box};
    if (caller && handler)
        caller->removeHandler(handler);
    taskA->cancel();
    taskB->cancel();
    if (auto *failure = std::get_if<std::exception_ptr>(&outcome))
        std::rethrow_exception(*failure);
    throwIfCancelled(caller);
    co_return std::move(std::get<T>(outcome));
}

} // namespace vantor::meeting
