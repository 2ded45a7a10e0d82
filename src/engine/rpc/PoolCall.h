#pragma once

#include <QFuture>
#include <QThreadPool>
#include <QtConcurrent>

#include <exception>
#include <optional>
#include <type_traits>

namespace vantor {

// The value or the exception of work done on a pool thread.
template<typename T>
struct PoolOutcome
{
    std::optional<T> value;
    std::exception_ptr error;

    // The value; rethrows the work's exception.
    T take()
    {
        if (error)
            std::rethrow_exception(error);
        return std::move(*value);
    }
};

// Starts `work` on `pool`. Await the returned future from a named variable
// and keep lambdas and other temporaries out of the co_await expression:
// GCC 12 destroys such temporaries twice across the suspension.
template<typename Work>
QFuture<PoolOutcome<std::invoke_result_t<Work>>> runOnPool(QThreadPool *pool, Work work)
{
    using T = std::invoke_result_t<Work>;
    return QtConcurrent::run(pool, [work = std::move(work)] {
        PoolOutcome<T> outcome;
        try {
            outcome.value.emplace(work());
        } catch (...) {
            outcome.error = std::current_exception();
        }
        return outcome;
    });
}

} // namespace vantor
