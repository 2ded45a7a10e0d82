#pragma once

#include <QCoroTask>

#include <exception>

namespace vantor::PaneTasks {

// Lets a task of a user action run to its end on the GUI thread without
// anyone awaiting it; a failure becomes a log line, never an escape.
void logFailure(const char *what, const std::exception &error);

template<typename T>
QCoro::Task<> runDetached(QCoro::Task<T> task, const char *what)
{
    try {
        co_await std::move(task);
    } catch (const std::exception &error) {
        logFailure(what, error);
    }
}

template<typename T>
void start(QCoro::Task<T> task, const char *what)
{
    runDetached(std::move(task), what);
}

} // namespace vantor::PaneTasks
