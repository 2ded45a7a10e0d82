#pragma once

// Runs a coroutine to its end inside a fuzz target. QCoro::waitFor never
// returns when the task throws, which would turn every typed error into a
// hang; this hands the exception back instead. The targets make their
// QCoreApplication once, in LLVMFuzzerInitialize.

#include <QCoreApplication>
#include <QEventLoop>

#include <QCoroTask>

#include <exception>
#include <optional>

namespace vantor::fuzz {

template<typename T>
struct TaskOutcome
{
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
};

template<typename T>
QCoro::Task<> collect(QCoro::Task<T> task, TaskOutcome<T> &outcome)
{
    try {
        outcome.value.emplace(co_await task);
    } catch (...) {
        outcome.error = std::current_exception();
    }
    outcome.done = true;
}

// The task's value or exception. A task that waits for nothing (its reads
// are all ready) is done before this returns without touching the event
// loop; one that waits for pool threads turns the loop until it ends.
template<typename T>
TaskOutcome<T> finish(QCoro::Task<T> task)
{
    TaskOutcome<T> outcome;
    QCoro::Task<> driver = collect(std::move(task), outcome);
    while (!outcome.done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return outcome;
}

} // namespace vantor::fuzz
