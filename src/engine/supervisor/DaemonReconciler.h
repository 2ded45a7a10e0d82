#pragma once

#include <QString>

#include <QCoroTask>

#include <functional>

namespace vantor::platform {
class Clock;
}

namespace vantor {

// What to do about an engine that may already be running.
struct ReconcileDecision
{
    enum class Kind { respawn, fatal, reuse };
    Kind kind = Kind::respawn;
    // respawn: the reason, for logs; fatal: the text shown to the user.
    QString text;

    static ReconcileDecision respawn(QString reason) { return {Kind::respawn, std::move(reason)}; }
    static ReconcileDecision fatal(QString userMessage)
    {
        return {Kind::fatal, std::move(userMessage)};
    }
    static ReconcileDecision reuse() { return {Kind::reuse, {}}; }
    bool operator==(const ReconcileDecision &) const = default;
};

// Decides from the pid file and a version probe whether a running engine can
// be kept, must be replaced (after terminating it) or cannot be got rid of.
// Everything it touches of the outside world comes in here, so tests replace
// signals, sleeps and time.
struct ReconcileEnvironment
{
    QString pidfilePath;
    QString expectedProtocolVersion;
    // Asks the running engine for its protocol version; may throw.
    std::function<QCoro::Task<QString>()> probe;
    double termGraceSeconds = 0;
    double killGraceSeconds = 0;
    // Finite and not negative; anything else stops the program.
    double pollIntervalSeconds = 0;
    // kill(2): 0 on success, else the errno value (ESRCH, EPERM, ...).
    std::function<int(qint64 pid, int signal)> kill;
    // Waits whole nanoseconds; throwing ends the current wait.
    std::function<QCoro::Task<>(qint64 nanoseconds)> sleep;
    // Whether the process is this user's engine (its /proc entry has our uid
    // and the engine's executable). Only such a process is ever signalled.
    std::function<bool(qint64 pid)> isOurEngine;
    // Measures the grace periods (monotonic time).
    platform::Clock *clock = nullptr;

    // kill(2) itself.
    static int systemKill(qint64 pid, int signal);
    // Real sleeps, real signals, the real clock, and a process check against
    // `engineExecutable`.
    static ReconcileEnvironment system(QString pidfilePath, QString engineExecutable);
};

namespace DaemonReconciler {

// Never throws: every failure becomes a decision with its text.
QCoro::Task<ReconcileDecision> reconcile(ReconcileEnvironment environment);

} // namespace DaemonReconciler

} // namespace vantor
