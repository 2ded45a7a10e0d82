#pragma once

#include <QCoreApplication>
#include <QMetaObject>

#include <coroutine>
#include <memory>
#include <utility>
#include <vector>

namespace vantor::platform {

// A one-shot signal that coroutines on the main thread wait for
// (`co_await gate`). Waiters are resumed from the event loop, never from
// inside open(), so a long queue does not nest; opening twice is harmless.
class AsyncGate
{
public:
    void open()
    {
        m_open = true;
        std::vector<std::shared_ptr<Waiter>> waiters;
        waiters.swap(m_waiters);
        for (const std::shared_ptr<Waiter> &waiter : waiters) {
            m_queued.push_back(waiter);
            QMetaObject::invokeMethod(
                    QCoreApplication::instance(), [waiter] { waiter->resume(); },
                    Qt::QueuedConnection);
        }
    }

    // Opens the gate and resumes every waiter here, before it returns: also
    // one whose resume an earlier open() queued and the event loop has not
    // run yet (that queued resume then does nothing). For an owner that goes:
    // what waits for it runs on to its end while the owner is still there,
    // instead of waiting for an event loop that may never come back (as the
    // application quits), a frame that nothing would ever free. The gate
    // itself may be gone when this returns, freed by a waiter that held it.
    void openNow()
    {
        open();
        std::vector<std::shared_ptr<Waiter>> queued;
        queued.swap(m_queued);
        for (const std::shared_ptr<Waiter> &waiter : queued)
            waiter->resume();
    }

    bool isOpen() const { return m_open; }

    auto operator co_await()
    {
        struct Awaiter
        {
            AsyncGate *gate;
            bool await_ready() const noexcept { return gate->m_open; }
            void await_suspend(std::coroutine_handle<> handle)
            {
                gate->m_waiters.push_back(std::make_shared<Waiter>(Waiter {handle}));
            }
            void await_resume() const noexcept { }
        };
        return Awaiter {this};
    }

private:
    // A waiting coroutine, resumed once however many routes reach it.
    struct Waiter
    {
        std::coroutine_handle<> handle;
        bool resumed = false;
        void resume()
        {
            if (!std::exchange(resumed, true))
                handle.resume();
        }
    };

    bool m_open = false;
    std::vector<std::shared_ptr<Waiter>> m_waiters;
    // Opened for, their resume queued on the event loop.
    std::vector<std::shared_ptr<Waiter>> m_queued;
};

// Opens its gate when the work that holds it ends, by return or by throw.
struct AsyncGateOpener
{
    std::shared_ptr<AsyncGate> gate;
    ~AsyncGateOpener() { gate->open(); }
};

} // namespace vantor::platform
