#include "meeting/capture/MeetingRouteOperationGate.h"

#include <QPointer>

#include <coroutine>
#include <exception>
#include <mutex>
#include <vector>

namespace vantor::meeting {

// The completion of one queued operation. Whoever waits for it is resumed
// from the gate's event loop, never inside the finishing operation, so a long
// queue of operations that finish at once does not nest.
class MeetingRouteOperationGate::Step
{
public:
    explicit Step(MeetingRouteOperationGate *gate)
        : m_gate(gate)
    {
    }

    void finish(std::exception_ptr error)
    {
        std::vector<std::coroutine_handle<>> waiters;
        {
            std::lock_guard guard(m_lock);
            m_done = true;
            m_error = std::move(error);
            waiters.swap(m_waiters);
        }
        for (std::coroutine_handle<> waiter : waiters) {
            if (m_gate)
                QMetaObject::invokeMethod(
                        m_gate.data(), [waiter] { waiter.resume(); }, Qt::QueuedConnection);
        }
    }

    // Waits for the end; `rethrow` passes the operation's failure on.
    auto completion(bool rethrow)
    {
        struct Awaiter
        {
            Step &step;
            bool rethrow;
            bool await_ready() const
            {
                std::lock_guard guard(step.m_lock);
                return step.m_done;
            }
            bool await_suspend(std::coroutine_handle<> waiter)
            {
                std::lock_guard guard(step.m_lock);
                if (step.m_done)
                    return false;
                step.m_waiters.push_back(waiter);
                return true;
            }
            void await_resume() const
            {
                std::exception_ptr error;
                {
                    std::lock_guard guard(step.m_lock);
                    error = step.m_error;
                }
                if (rethrow && error)
                    std::rethrow_exception(error);
            }
        };
        return Awaiter {*this, rethrow};
    }

private:
    QPointer<MeetingRouteOperationGate> m_gate;
    std::mutex m_lock;
    bool m_done = false;
    std::exception_ptr m_error;
    std::vector<std::coroutine_handle<>> m_waiters;
};

MeetingRouteOperationGate::MeetingRouteOperationGate(QObject *parent)
    : QObject(parent)
{
}

MeetingRouteOperationGate::~MeetingRouteOperationGate() = default;

QCoro::Task<> MeetingRouteOperationGate::run(Operation operation)
{
    auto step = std::make_shared<Step>(this);
    std::shared_ptr<Step> predecessor = std::exchange(m_tail, step);
    // Started and dropped: the task runs to its end on its own.
    chain(std::move(predecessor), std::move(operation), step);
    co_await step->completion(/*rethrow=*/true);
}

QCoro::Task<> MeetingRouteOperationGate::chain(std::shared_ptr<Step> predecessor,
                                               Operation operation, std::shared_ptr<Step> step)
{
    if (predecessor)
        co_await predecessor->completion(/*rethrow=*/false);
    predecessor.reset();
    std::exception_ptr error;
    try {
        QCoro::Task<> running = operation();
        co_await std::move(running);
    } catch (...) {
        error = std::current_exception();
    }
    step->finish(std::move(error));
}

} // namespace vantor::meeting
