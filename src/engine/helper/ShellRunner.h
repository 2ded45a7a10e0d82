#pragma once

#include "platform/Error.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

namespace vantor {

// What one run of a command-line tool produced.
struct ShellResult
{
    qint32 exitCode = 0;
    // Each stream decoded as UTF-8; empty when it does not decode.
    QString stdout;
    QString stderr;

    bool operator==(const ShellResult &) const = default;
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
};

} // namespace vantor
