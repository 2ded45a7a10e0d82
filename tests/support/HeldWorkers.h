#pragma once

// Keeps every worker of a thread pool busy until released (or destroyed), so
// that work a test hands to the pool is still running when the test looks at
// it: work already done is delivered at once, as it should be, and on a
// loaded machine it can be done before the call that started it returns.

#include <QSemaphore>
#include <QThreadPool>

#include <memory>
#include <utility>

namespace vantor::test {

class HeldWorkers
{
public:
    explicit HeldWorkers(QThreadPool &pool)
        : m_workers(pool.maxThreadCount())
    {
        // The workers share the semaphore, so one still waking from it
        // after the holder has gone finds it there.
        for (int i = 0; i < m_workers; ++i)
            pool.start([held = m_held] { held->acquire(); });
    }
    ~HeldWorkers() { release(); }
    HeldWorkers(const HeldWorkers &) = delete;
    HeldWorkers &operator=(const HeldWorkers &) = delete;

    void release() { m_held->release(std::exchange(m_workers, 0)); }

private:
    std::shared_ptr<QSemaphore> m_held = std::make_shared<QSemaphore>();
    int m_workers = 0;
};

} // namespace vantor::test
