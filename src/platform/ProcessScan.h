#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace vantor::platform {

// Processes of the current user (real uid) other than this one, found through
// /proc. Only what can be matched exactly is offered: never a pattern over a
// whole command line, so nothing of another program is ever hit by accident.

// Processes whose executable (/proc/<pid>/exe) is exactly the file at
// `executablePath` (compared after resolving links).
QList<qint64> userProcessesRunning(const QString &executablePath);

// Processes with one command-line argument exactly equal to `argument`.
QList<qint64> userProcessesWithArgument(const QByteArray &argument);

// True while `pid` exists and is not a zombie.
bool processIsAlive(qint64 pid);

// Sends SIGTERM to each process; with `killAfterMs` >= 0, waits up to that
// long (blocking, in short steps) and sends SIGKILL to those still alive.
void terminateProcesses(const QList<qint64> &pids, int killAfterMs);

} // namespace vantor::platform
