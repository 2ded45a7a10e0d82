#include "engine/helper/ShellRunner.h"

#include "core/Text.h"
#include "platform/Clock.h"

#include <QCoroSignal>
#include <QPointer>
#include <QProcess>
#include <QTimer>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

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

namespace {

// Ends a process group: a polite signal first, the hard one after a second
// for whatever is still there.
void endProcessGroup(QProcess &process)
{
    const qint64 pid = process.processId();
    if (pid <= 0)
        return;
    ::kill(-pid_t(pid), SIGTERM);
    QPointer<QProcess> guard(&process);
    QTimer::singleShot(1000, &process, [guard, pid] {
        if (guard && guard->state() != QProcess::NotRunning)
            ::kill(-pid_t(pid), SIGKILL);
    });
}

} // namespace

QCoro::Task<ShellResult> DefaultShellRunner::runBounded(QString executable, QStringList arguments,
                                                        ShellRunOptions options)
{
    QProcess process;
    process.setProgram(executable);
    process.setArguments(arguments);
    if (options.environment)
        process.setProcessEnvironment(*options.environment);
    process.setProcessChannelMode(options.mergeOutput ? QProcess::MergedChannels
                                                      : QProcess::SeparateChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    // Its own group, so that a time-out also reaches what it started.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(-1))
        throw ProcessStartError(process.errorString());

    const qint64 leader = process.processId();
    bool timedOut = false;
    bool cancelled = false;
    platform::Clock &clock = options.clock ? *options.clock : platform::Clock::system();
    platform::ScheduledCall limit;
    QTimer cancelCheck;
    if (process.state() != QProcess::NotRunning) {
        limit = clock.callAfter(qint64(options.timeLimit.count()), &process, [&] {
            if (process.state() == QProcess::NotRunning || timedOut || cancelled)
                return;
            timedOut = true;
            endProcessGroup(process);
        });
        if (options.cancelled) {
            cancelCheck.setInterval(100);
            QObject::connect(&cancelCheck, &QTimer::timeout, &process, [&] {
                if (!*options.cancelled || timedOut || cancelled)
                    return;
                cancelled = true;
                cancelCheck.stop();
                endProcessGroup(process);
            });
            cancelCheck.start();
        }
        auto finishing = qCoro(&process, &QProcess::finished);
        co_await finishing;
    }
    limit.cancel();
    cancelCheck.stop();
    // Whatever of the group outlived its leader goes too.
    if ((timedOut || cancelled) && leader > 0)
        ::kill(-pid_t(leader), SIGKILL);
    ShellResult result;
    result.exitCode = process.exitCode();
    result.stdout = text::strictUtf8(process.readAllStandardOutput()).value_or(QString());
    if (!options.mergeOutput)
        result.stderr = text::strictUtf8(process.readAllStandardError()).value_or(QString());
    result.timedOut = timedOut;
    result.cancelled = cancelled;
    co_return result;
}

} // namespace vantor
