#pragma once

#include "meeting/jobs/MeetingCancellation.h"

#include <QCoroTask>
#include <QHash>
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

// One side of a race: owns its operation, its cancellation and the shared
// result, and stays alive in `running()` until its operation has finished,
// however long after the race it ends.
template<typename T>
class RaceSide
{
public:
    RaceSide(MeetingRaceOperation<T> operation, MeetingCancelToken token,
             std::shared_ptr<MeetingFirstResult<T>> box)
        : m_operation(std::move(operation))
        , m_token(std::move(token))
        , m_box(std::move(box))
    {
    }

    static void start(MeetingRaceOperation<T> operation, MeetingCancelToken token,
                      std::shared_ptr<MeetingFirstResult<T>> box)
    {
        auto side =
                std::make_shared<RaceSide>(std::move(operation), std::move(token), std::move(box));
        RaceSide *raw = side.get();
        running().insert(raw, std::move(side));
        raw->run();
    }

private:
    static QHash<RaceSide *, std::shared_ptr<RaceSide>> &running()
    {
        static QHash<RaceSide *, std::shared_ptr<RaceSide>> sides;
        return sides;
    }

    QCoro::Task<> run()
    {
        typename MeetingFirstResult<T>::Outcome outcome = std::exception_ptr();
        try {
            QCoro::Task<T> operating = m_operation(m_token);
            outcome = co_await std::move(operating);
        } catch (...) {
            outcome = std::current_exception();
        }
        // The side goes once its outcome is handed over.
        const std::shared_ptr<RaceSide> self = running().take(this);
        m_box->resolve(std::move(outcome));
    }

    MeetingRaceOperation<T> m_operation;
    MeetingCancelToken m_token;
    std::shared_ptr<MeetingFirstResult<T>> m_box;
};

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
    const MeetingCancelToken waiter = std::move(caller);
    auto box = std::make_shared<MeetingFirstResult<T>>();
    const MeetingCancelToken taskA = MeetingCancellation::make();
    const MeetingCancelToken taskB = MeetingCancellation::make();
    detail::RaceSide<T>::start(std::move(a), taskA, box);
    detail::RaceSide<T>::start(std::move(b), taskB, box);
    quint64 handler = 0;
    if (waiter) {
        handler = waiter->onCancel([taskA, taskB, box] {
            taskA->cancel();
            taskB->cancel();
            box->resolve(std::make_exception_ptr(MeetingCancellationError()));
        });
    }
    // A named awaiter: GCC 12 destroys a temporary of a co_await expression
    // twice, which would release the result early.
    typename MeetingFirstResult<T>::Awaiter waiting {box};
    typename MeetingFirstResult<T>::Outcome outcome = co_await waiting;
    if (waiter && handler)
        waiter->removeHandler(handler);
    taskA->cancel();
    taskB->cancel();
    if (auto *failure = std::get_if<std::exception_ptr>(&outcome))
        std::rethrow_exception(*failure);
    throwIfCancelled(waiter);
    co_return std::move(std::get<T>(outcome));
}

} // namespace vantor::meeting
