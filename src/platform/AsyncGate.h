#pragma once

#include <QCoreApplication>
#include <QMetaObject>

#include <coroutine>
#include <memory>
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
        std::vector<std::coroutine_handle<>> waiters;
        waiters.swap(m_waiters);
        for (std::coroutine_handle<> waiter : waiters)
            QMetaObject::invokeMethod(
                    QCoreApplication::instance(), [waiter] { waiter.resume(); },
                    Qt::QueuedConnection);
    }
    bool isOpen() const { return m_open; }

    auto operator co_await()
    {
        struct Awaiter
        {
            AsyncGate *gate;
            bool await_ready() const noexcept { return gate->m_open; }
            void await_suspend(std::coroutine_handle<> waiter)
            {
                gate->m_waiters.push_back(waiter);
            }
            void await_resume() const noexcept { }
        };
        return Awaiter {this};
    }

private:
    bool m_open = false;
    std::vector<std::coroutine_handle<>> m_waiters;
};

// Opens its gate when the work that holds it ends, by return or by throw.
struct AsyncGateOpener
{
    std::shared_ptr<AsyncGate> gate;
    ~AsyncGateOpener() { gate->open(); }
};

} // namespace vantor::platform
