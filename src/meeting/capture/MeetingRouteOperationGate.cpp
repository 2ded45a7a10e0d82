#include "meeting/capture/MeetingRouteOperationGate.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

#include <coroutine>
#include <exception>
#include <mutex>
#include <utility>
#include <vector>

namespace vantor::meeting {

// The completion of one queued operation. Its caller, waiting in run(), is
// resumed at once when the operation ends on the gate's thread. The
// operation queued behind it is resumed from the event loop, never inside
// the finishing one, so a long queue of operations that finish at once does
// not nest.
class MeetingRouteOperationGate::Step
{
public:
    enum class Waiter { caller, successor };

    explicit Step(MeetingRouteOperationGate *gate)
        : m_gate(gate)
        , m_thread(gate->thread())
    {
    }

    void finish(std::exception_ptr error)
    {
        std::vector<std::pair<std::coroutine_handle<>, Waiter>> waiters;
        {
            std::lock_guard guard(m_lock);
            m_done = true;
            m_error = std::move(error);
            waiters.swap(m_waiters);
        }
        // Posted to the application object rather than the gate, whose
        // pending calls die with it: a waiter dropped there never ends, nor
        // does its frame. What is queued behind still runs once the gate is
        // gone; the operations hold what they need.
        QObject *loop = QCoreApplication::instance();
        if (!loop || loop->thread() != m_thread)
            loop = m_gate.data();
        const bool onGateThread = QThread::currentThread() == m_thread;
        for (const auto &entry : waiters) {
            const auto handle = entry.first;
            if (entry.second == Waiter::caller && onGateThread)
                handle.resume();
            else if (loop)
                QMetaObject::invokeMethod(
                        loop, [handle] { handle.resume(); }, Qt::QueuedConnection);
        }
    }

    // Waits for the end; a caller gets the operation's failure rethrown.
    auto completion(Waiter kind)
    {
        struct Awaiter
        {
            Step &step;
            Waiter kind;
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
                step.m_waiters.emplace_back(waiter, kind);
                return true;
            }
            void await_resume() const
            {
                std::exception_ptr error;
                {
                    std::lock_guard guard(step.m_lock);
                    error = step.m_error;
                }
                if (kind == Waiter::caller && error)
                    std::rethrow_exception(error);
            }
        };
        return Awaiter {*this, kind};
    }

private:
    QPointer<MeetingRouteOperationGate> m_gate;
    QThread *m_thread;
    std::mutex m_lock;
    bool m_done = false;
    std::exception_ptr m_error;
    std::vector<std::pair<std::coroutine_handle<>, Waiter>> m_waiters;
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
    co_await step->completion(Step::Waiter::caller);
}

QCoro::Task<> MeetingRouteOperationGate::chain(std::shared_ptr<Step> predecessor,
                                               Operation operation, std::shared_ptr<Step> step)
{
    if (predecessor)
        co_await predecessor->completion(Step::Waiter::successor);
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
