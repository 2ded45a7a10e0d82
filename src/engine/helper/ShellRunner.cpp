#include "engine/helper/ShellRunner.h"

#include "core/Text.h"

#include <QCoroSignal>
#include <QProcess>

namespace vantor {

ShellError::ShellError(QString executable, QStringList arguments, ShellResult result)
    : Error(QStringLiteral("%1 exited with status %2").arg(executable).arg(result.exitCode))
    , m_executable(std::move(executable))
    , m_arguments(std::move(arguments))
    , m_result(std::move(result))
{
}

QCoro::Task<ShellResult> DefaultShellRunner::run(QString executable, QStringList arguments)
{
    QProcess process;
    process.setProgram(executable);
    process.setArguments(arguments);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    // Both pipes are read into the process object while the child runs, so
    // neither can fill up and stall it.
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(-1))
        throw ProcessStartError(process.errorString());
    if (process.state() != QProcess::NotRunning) {
        auto finishing = qCoro(&process, &QProcess::finished);
        co_await finishing;
    }
    ShellResult result;
    // After a crash Qt reports the signal number as the exit code.
    result.exitCode = process.exitCode();
    result.stdout = text::strictUtf8(process.readAllStandardOutput()).value_or(QString());
    result.stderr = text::strictUtf8(process.readAllStandardError()).value_or(QString());
    co_return result;
}

} // namespace vantor
