/*
 * Finds the user's other processes through /proc and ends processes on request. scan() does the
 * shared filtering by number, owner and liveness, and passes each remaining folder to a caller's
 * test of the executable or the arguments. A list of pids is only a snapshot: processes may exit
 * during or after the scan, so a /proc file that cannot be opened simply means no match.
 */
#include "platform/ProcessScan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <functional>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantor::platform {

namespace {

// Real uid of `pid` from /proc/<pid>/status; -1 when unreadable.
qint64 realUid(const QString &procDir)
{
    QFile status(procDir + QStringLiteral("/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray &line : lines) {
        if (!line.startsWith("Uid:"))
            continue;
        // "Uid:" is followed by the real, effective, saved and file system ids. The first is the
        // real one.
        const QList<QByteArray> fields = line.mid(4).simplified().split(' ');
        bool ok = false;
        const qint64 uid = fields.value(0).toLongLong(&ok);
        return ok ? uid : -1;
    }
    return -1;
}

QList<qint64> scan(const std::function<bool(const QString &procDir)> &matches)
{
    QList<qint64> found;
    const qint64 self = qint64(getpid());
    const qint64 uid = qint64(getuid());
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        if (!ok || pid == self)
            continue;
        const QString dir = QStringLiteral("/proc/") + entry;
        // User ids are unsigned and fit in qint64, so the -1 of an unreadable status never equals
        // uid.
        if (realUid(dir) != uid || !processIsAlive(pid))
            continue;
        if (matches(dir))
            found.append(pid);
    }
    return found;
}

} // namespace

QList<qint64> userProcessesRunning(const QString &executablePath)
{
    const QString wanted = QFileInfo(executablePath).canonicalFilePath();
    if (wanted.isEmpty())
        return {};
    return scan([&](const QString &dir) {
        const QString exe = QFile::symLinkTarget(dir + QStringLiteral("/exe"));
        return !exe.isEmpty() && exe == wanted;
    });
}

QList<qint64> userProcessesWithArgument(const QByteArray &argument)
{
    // The arguments each end in a zero byte, so "a\0b\0" splits into "a", "b" and an empty part.
    // Without this check, an empty argument would match almost everything.
    if (argument.isEmpty())
        return {};
    return scan([&](const QString &dir) {
        QFile cmdline(dir + QStringLiteral("/cmdline"));
        if (!cmdline.open(QIODevice::ReadOnly))
            return false;
        const QList<QByteArray> arguments = cmdline.readAll().split('\0');
        return arguments.contains(argument);
    });
}

bool processIsAlive(qint64 pid)
{
    // Signal 0 only tests whether the process can be signalled. kill() takes 0 and negative
    // numbers as groups, so they are refused first.
    if (pid <= 0 || ::kill(pid_t(pid), 0) != 0)
        return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    // "pid (name) S ...": the state follows the last ")".
    const qsizetype close = text.lastIndexOf(')');
    // A name may itself contain ")": for "42 (a) b) Z 1" the last one is found, and two characters
    // on is the "Z" of a zombie.
    return close < 0 || text.mid(close + 2, 1) != "Z";
}

void terminateProcesses(const QList<qint64> &pids, int killAfterMs)
{
    for (const qint64 pid : pids)
        ::kill(pid_t(pid), SIGTERM);
    if (killAfterMs < 0)
        return;
    constexpr int kStepMs = 50;
    // Waits in whole steps: 120 ms means up to three sleeps, 150 ms in all. With 0 the loop is
    // skipped and SIGKILL follows at once.
    for (int waited = 0; waited < killAfterMs; waited += kStepMs) {
        bool anyAlive = false;
        for (const qint64 pid : pids)
            anyAlive = anyAlive || processIsAlive(pid);
        if (!anyAlive)
            return;
        QThread::msleep(kStepMs);
    }
    for (const qint64 pid : pids)
        if (processIsAlive(pid))
            ::kill(pid_t(pid), SIGKILL);
}

} // namespace vantor::platform
