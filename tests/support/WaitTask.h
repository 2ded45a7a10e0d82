#pragma once

// Runs a coroutine to its end from test code. QCoro::waitFor never returns
// when the task throws; these rethrow the task's exception instead.

#include <QCoroTask>
#include <QtGlobal>

#include <exception>
#include <optional>

namespace vantor::test {

template<typename T>
T wait(QCoro::Task<T> task)
{
    std::exception_ptr error;
    std::optional<T> result;
    auto body = [&]() -> QCoro::Task<> {
        try {
            result.emplace(co_await task);
        } catch (...) {
            error = std::current_exception();
        }
    };
    QCoro::waitFor(body());
    if (error)
        std::rethrow_exception(error);
    return std::move(*result);
}

inline void wait(QCoro::Task<> task)
{
    std::exception_ptr error;
    auto body = [&]() -> QCoro::Task<> {
        try {
            co_await task;
        } catch (...) {
            error = std::current_exception();
        }
    };
    QCoro::waitFor(body());
    if (error)
        std::rethrow_exception(error);
}

// The error a task throws; ends the test program when it throws none or
// another kind.
template<typename E, typename T>
E failureOf(QCoro::Task<T> task)
{
    try {
        wait(std::move(task));
    } catch (const E &error) {
        return error;
    } catch (const std::exception &other) {
        qFatal("unexpected error: %s", other.what());
    }
    qFatal("the call did not fail");
}

} // namespace vantor::test
