#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

namespace vantor {

// A latch for one outcome that several parties race to give (an answer, a
// time-out, a failed send): the first offer is kept, later ones are
// ignored, and a coroutine waiting on it resumes once, inside that first
// offer. Single-threaded: every party runs on the same thread.
template<typename T>
class FirstWins
{
public:
    bool settled() const { return m_settled; }

    void offer(std::optional<T> value, std::exception_ptr error)
    {
        if (m_settled)
            return;
        m_settled = true;
        m_value = std::move(value);
        m_error = error;
        if (m_waiter)
            std::exchange(m_waiter, {}).resume();
    }

    // The kept value; rethrows the kept failure.
    T take()
    {
        if (m_error)
            std::rethrow_exception(m_error);
        return std::move(*m_value);
    }

    // co_await FirstWins<T>::Awaiter {latch} (a named variable: see PoolCall.h).
    struct Awaiter
    {
        std::shared_ptr<FirstWins> latch;
        bool await_ready() const noexcept { return latch->m_settled; }
        void await_suspend(std::coroutine_handle<> handle) { latch->m_waiter = handle; }
        void await_resume() const noexcept { }
    };

private:
    std::optional<T> m_value;
    std::exception_ptr m_error;
    bool m_settled = false;
    std::coroutine_handle<> m_waiter;
};

} // namespace vantor
