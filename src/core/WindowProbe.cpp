/*
 * Writes timing marks to standard error when the environment switches them on. Both marking
 * functions ask enabled() first, and markOnce() hands over to mark() after checking a set of names
 * shared by all threads.
 */
#include "core/WindowProbe.h"

#include <QCoreApplication>
#include <QMutex>
#include <QSet>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace vantor::windowprobe {

namespace {

qint64 clockNs(clockid_t clock)
{
    timespec ts {};
    clock_gettime(clock, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

bool onGuiThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    // Without an application object no thread counts as the GUI thread, so marks made before it
    // exists carry -1.
    return app && QThread::currentThread() == app->thread();
}

} // namespace

bool enabled()
{
    // Read once: changing the variable later in the process has no effect, and only exactly "1"
    // turns marks on.
    static const bool on = [] {
        const char *value = std::getenv("VANTOR_WINDOW_PROBE");
        return value && std::strcmp(value, "1") == 0;
    }();
    return on;
}

qint64 nowNs()
{
    return clockNs(CLOCK_MONOTONIC);
}

qint64 threadCpuNs()
{
    return clockNs(CLOCK_THREAD_CPUTIME_ID);
}

void mark(const char *name, const QByteArray &detail)
{
    if (!enabled())
        return;
    const qint64 cpu = onGuiThread() ? threadCpuNs() : -1;
    // One write per line, so that marks of several threads never interleave.
    const QByteArray line = "VPROBE " + QByteArray::number(nowNs()) + ' ' + name + ' '
            + (detail.isEmpty() ? QByteArrayLiteral("-") : detail) + ' ' + QByteArray::number(cpu)
            + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

void markOnce(const char *name, const QByteArray &detail)
{
    if (!enabled())
        return;
    static QMutex mutex;
    static QSet<QByteArray> seen;
    {
        // Test and insert share one lock, so two threads cannot both pass as first. It is released
        // before the line is written.
        const QMutexLocker lock(&mutex);
        if (seen.contains(name))
            return;
        seen.insert(name);
    }
    mark(name, detail);
}

} // namespace vantor::windowprobe
