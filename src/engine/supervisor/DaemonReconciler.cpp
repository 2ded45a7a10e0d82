/*
 * Settles what becomes of an engine that may be left from an earlier run. reconcile() goes from
 * cheap evidence to drastic steps: the pid file, signal 0, the version probe, and on a version
 * mismatch an identity check followed by SIGTERM and SIGKILL. Each outcome is returned as a
 * ReconcileDecision, which the caller carries out; no engine is started here. The coroutine takes
 * its ReconcileEnvironment by value, so the hooks live through every suspension, and waitForExit()
 * borrows that same copy.
 */
#include "engine/supervisor/DaemonReconciler.h"

#include "engine/rpc/RPCProtocol.h"
#include "engine/supervisor/PidfileReader.h"
#include "platform/Clock.h"
#include "platform/ProcessScan.h"

#include <QCoroTimer>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <limits>

namespace vantor {

int ReconcileEnvironment::systemKill(qint64 pid, int signal)
{
    // For kill(2), 0 and negative numbers address process groups or every reachable process, and a
    // number above pid_t's range would change in the cast. Such a pid is reported as "no such
    // process" without a call.
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return ESRCH;
    return ::kill(pid_t(pid), signal) == 0 ? 0 : errno;
}

ReconcileEnvironment ReconcileEnvironment::system(QString pidfilePath, QString engineExecutable)
{
    // The probe, the grace periods and the poll interval keep their defaults and are the caller's
    // to set. An empty probe throws std::bad_function_call when called, which reconcile() turns
    // into a respawn.
    ReconcileEnvironment environment;
    environment.pidfilePath = std::move(pidfilePath);
    environment.expectedProtocolVersion = ProtocolConstants::protocolVersion.toString();
    environment.kill = &ReconcileEnvironment::systemKill;
    environment.sleep = [](qint64 nanoseconds) -> QCoro::Task<> {
        QCoro::Task<> sleeping = QCoro::sleepFor(std::chrono::nanoseconds(nanoseconds));
        co_await sleeping;
    };
    // The process list is scanned at each call, so a pid is judged by whoever holds it at that
    // moment. The path is captured by value because the lambda outlives this function.
    environment.isOurEngine = [engineExecutable](qint64 pid) {
        return platform::userProcessesRunning(engineExecutable).contains(pid);
    };
    environment.clock = &platform::Clock::system();
    return environment;
}

namespace DaemonReconciler {

namespace {

bool alive(const ReconcileEnvironment &environment, qint64 pid)
{
    // EPERM means that the process exists but may not be signalled, so it counts as alive.
    const int status = environment.kill(pid, 0);
    return status == 0 || status == EPERM;
}

qint64 nanosecondsOf(double seconds)
{
    // The range is checked before the cast because converting a double that does not fit into
    // qint64 is undefined. An interval of 0.25 gives 250000000.
    if (!std::isfinite(seconds) || seconds < 0
        || seconds * 1e9 >= double(std::numeric_limits<qint64>::max()))
        qFatal("DaemonReconciler: invalid poll interval %f", seconds);
    return qint64(seconds * 1e9);
}

// True when the process went away within `graceSeconds`; the first check
// comes right after the signal, and one last check is made past the deadline.
QCoro::Task<bool> waitForExit(const ReconcileEnvironment &environment, qint64 pid,
                              double graceSeconds, qint64 pollNanoseconds)
{
    platform::Clock &clock = environment.clock ? *environment.clock : platform::Clock::system();
    const qint64 deadline = clock.monotonicMs() + qint64(std::max(0.0, graceSeconds) * 1000);
    for (;;) {
        // The time is read before the process is checked, so a "still alive" at the deadline means
        // the whole grace period was granted. With a grace of 1 s and a poll of 0.3 s the checks
        // fall near 0, 0.3, 0.6, 0.9 and 1.2 s. A grace of zero or less gives a single check.
        const qint64 now = clock.monotonicMs();
        if (!alive(environment, pid))
            co_return true;
        if (now >= deadline)
            co_return false;
        try {
            co_await environment.sleep(pollNanoseconds);
        } catch (...) {
            // An interrupted wait counts as "not exited": after SIGTERM that leads on to SIGKILL,
            // after SIGKILL to the fatal decision.
            co_return false;
        }
    }
}

} // namespace

QCoro::Task<ReconcileDecision> reconcile(ReconcileEnvironment environment)
{
    const std::optional<qint32> read = PidfileReader::read(environment.pidfilePath);
    if (!read)
        co_return ReconcileDecision::respawn(QStringLiteral("no pidfile or unparseable content at ")
                                             + environment.pidfilePath);
    const qint64 pid = *read;

    const int status = environment.kill(pid, 0);
    if (status == EPERM) {
        // Another user's process took over the pid: not ours to keep or signal.
        co_return ReconcileDecision::respawn(
                QStringLiteral("pidfile points to PID %1 of another user").arg(pid));
    }
    if (status != 0)
        co_return ReconcileDecision::respawn(
                QStringLiteral("pidfile points to stale PID %1 (process not running)").arg(pid));

    QString version;
    try {
        QCoro::Task<QString> probing = environment.probe();
        version = co_await probing;
    } catch (const std::exception &error) {
        co_return ReconcileDecision::respawn(QStringLiteral("system.capabilities probe failed: ")
                                             + describeError(error));
    } catch (...) {
        co_return ReconcileDecision::respawn(
                QStringLiteral("system.capabilities probe failed: unknown error"));
    }
    if (version == environment.expectedProtocolVersion)
        co_return ReconcileDecision::reuse();

    const QString mismatch = QStringLiteral("protocol version mismatch (expected %1, got %2)")
                                     .arg(environment.expectedProtocolVersion, version);
    // A missing isOurEngine hook counts as "not ours", so no signal goes out without a positive
    // identification.
    if (!environment.isOurEngine || !environment.isOurEngine(pid)) {
        // The pid was reused by some other program of ours: leave it alone.
        co_return ReconcileDecision::respawn(
                mismatch + QStringLiteral("; PID %1 is not the engine, not signalled").arg(pid));
    }
    // Converted before the first signal, so an invalid interval stops the program while the old
    // engine is still untouched.
    const qint64 pollNanoseconds = nanosecondsOf(environment.pollIntervalSeconds);

    // The result is not needed: if the process has gone meanwhile, the first check in
    // waitForExit() sees it.
    environment.kill(pid, SIGTERM);
    if (co_await waitForExit(environment, pid, environment.termGraceSeconds, pollNanoseconds))
        co_return ReconcileDecision::respawn(mismatch
                                             + QStringLiteral("; old daemon exited on SIGTERM"));
    environment.kill(pid, SIGKILL);
    if (co_await waitForExit(environment, pid, environment.killGraceSeconds, pollNanoseconds))
        co_return ReconcileDecision::respawn(mismatch
                                             + QStringLiteral("; old daemon exited on SIGKILL"));
    co_return ReconcileDecision::fatal(
            qtTrId("Failed to terminate residual Vantor Engine process (PID %1) after SIGTERM + "
                   "SIGKILL. Please restart this computer.")
                    .arg(pid));
}

} // namespace DaemonReconciler

} // namespace vantor
