#pragma once

#include "platform/Error.h"

#include <QCoroTask>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

namespace vantor {

// What one run of a command-line tool produced.
struct ShellResult
{
    qint32 exitCode = 0;
    // Each stream decoded as UTF-8; empty when it does not decode.
    QString stdout;
    QString stderr;
    // The run was ended by its time limit / by its caller (ShellRunOptions).
    bool timedOut = false;
    bool cancelled = false;

    bool operator==(const ShellResult &) const = default;
};

namespace platform {
class Clock;
}

// How a bounded run is carried out (DefaultShellRunner::runBounded).
struct ShellRunOptions
{
    // The child's whole environment; the application's when none.
    std::optional<QProcessEnvironment> environment;
    // Standard error goes into the same stream as standard output, kept in
    // `stdout` in the order written.
    bool mergeOutput = false;
    // Past this the program's whole process group is ended.
    std::chrono::milliseconds timeLimit {std::chrono::minutes(10)};
    // Set by the caller to stop the run early; the group is ended as on a
    // time-out.
    std::shared_ptr<const bool> cancelled;
    // The clock the time limit runs on (the system's when none).
    platform::Clock *clock = nullptr;
};

// A result the caller rejected. The runner never throws it.
class ShellError : public Error
{
public:
    ShellError(QString executable, QStringList arguments, ShellResult result);

    const QString &executable() const { return m_executable; }
    const QStringList &arguments() const { return m_arguments; }
    const ShellResult &result() const { return m_result; }

    bool operator==(const ShellError &other) const
    {
        return m_executable == other.m_executable && m_arguments == other.m_arguments
                && m_result == other.m_result;
    }

private:
    QString m_executable;
    QStringList m_arguments;
    ShellResult m_result;
};

// Runs one tool to completion and returns its exit status and both output
// streams, whatever the status.
class ShellRunner
{
public:
    virtual ~ShellRunner() = default;
    // `executable` is a file path (no search on PATH). Throws
    // ProcessStartError only when the process cannot be started; waits
    // without blocking the calling thread's event loop.
    virtual QCoro::Task<ShellResult> run(QString executable, QStringList arguments) = 0;
};

class DefaultShellRunner final : public ShellRunner
{
public:
    QCoro::Task<ShellResult> run(QString executable, QStringList arguments) override;
    // A run that cannot outlast its limit or its caller: standard input is
    // /dev/null, the program leads a process group of its own, and on
    // time-out or cancellation that whole group gets SIGTERM, then SIGKILL
    // after a second. Throws ProcessStartError as run() does.
    static QCoro::Task<ShellResult> runBounded(QString executable, QStringList arguments,
                                               ShellRunOptions options);
};

} // namespace vantor
