#include "platform/WorkerPool.h"

#include <QThread>
#include <QThreadPool>

namespace vantor::platform {

namespace {

// Destroyed at exit after waiting for what still runs, as the global pool is.
struct Pool
{
    QThreadPool pool;
    Pool()
    {
        pool.setMaxThreadCount(qMax(2, QThread::idealThreadCount()));
        pool.setObjectName(QStringLiteral("vantor-workers"));
    }
};
Q_GLOBAL_STATIC(Pool, sharedPool)

} // namespace

QThreadPool &workerPool()
{
    return sharedPool->pool;
}

} // namespace vantor::platform
