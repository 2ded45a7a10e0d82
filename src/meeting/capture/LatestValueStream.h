#pragma once

#include <QCoroTask>
#include <QMutex>
#include <QObject>

#include <coroutine>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace vantor::meeting {

// Resumes a stream's waiting reader from the reader's own event loop.
class StreamWakeup : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The reader's coroutine, resumed at the next notify; reader thread.
    void setWaiter(std::coroutine_handle<> waiter) { m_waiter = waiter; }
    // Safe from any thread: the waiter, if any, resumes later from the event
    // loop of the thread the wake-up lives on, never inside the producer.
    void notify();

private:
    std::coroutine_handle<> m_waiter;
};

// A stream of values from producers on any thread to one reader on the
// thread that made the stream. It keeps only the newest `limit` unread
// values, so a slow reader sees the latest state and never a backlog.
// Producers hold it weakly; the termination handler runs exactly once, when
// the stream finishes or when its last owner drops it, whichever is first.
template<typename T>
class LatestValueStream
{
public:
    explicit LatestValueStream(qsizetype limit = 1)
        : m_limit(std::max<qsizetype>(1, limit))
        , m_wakeup(new StreamWakeup, [](StreamWakeup *wakeup) { wakeup->deleteLater(); })
    {
    }
    ~LatestValueStream() { runTermination(); }

    LatestValueStream(const LatestValueStream &) = delete;
    LatestValueStream &operator=(const LatestValueStream &) = delete;

    // Installs what runs at the end; runs it at once when the stream has
    // already ended.
    void setOnTermination(std::function<void()> handler)
    {
        {
            QMutexLocker locker(&m_lock);
            if (!m_finished) {
                m_onTermination = std::move(handler);
                return;
            }
        }
        if (handler)
            handler();
    }

    // Producer side, any thread. Nothing is added after the end.
    void yield(T value)
    {
        {
            QMutexLocker locker(&m_lock);
            if (m_finished)
                return;
            m_buffer.push_back(std::move(value));
            while (qsizetype(m_buffer.size()) > m_limit)
                m_buffer.pop_front();
        }
        m_wakeup->notify();
    }
    void finish()
    {
        {
            QMutexLocker locker(&m_lock);
            if (m_finished)
                return;
            m_finished = true;
        }
        m_wakeup->notify();
        runTermination();
    }

    // Reader side.
    std::optional<T> tryNext()
    {
        QMutexLocker locker(&m_lock);
        if (m_buffer.empty())
            return std::nullopt;
        T value = std::move(m_buffer.front());
        m_buffer.pop_front();
        return value;
    }
    bool isFinished() const
    {
        QMutexLocker locker(&m_lock);
        return m_finished;
    }
    qsizetype pending() const
    {
        QMutexLocker locker(&m_lock);
        return qsizetype(m_buffer.size());
    }
    // The next value; none once the stream ended and every value was read.
    // The caller keeps the stream alive while it waits.
    QCoro::Task<std::optional<T>> next()
    {
        while (true) {
            if (std::optional<T> value = tryNext())
                co_return value;
            if (isFinished())
                co_return std::nullopt;
            // Named first: GCC 12 mishandles a braced temporary in co_await.
            WaitForChange change {this};
            co_await change;
        }
    }

private:
    struct WaitForChange
    {
        LatestValueStream *stream;
        bool await_ready() const
        {
            QMutexLocker locker(&stream->m_lock);
            return !stream->m_buffer.empty() || stream->m_finished;
        }
        // A producer between the check and here only queued its wake-up:
        // it runs on this thread after the waiter is set.
        void await_suspend(std::coroutine_handle<> waiter) { stream->m_wakeup->setWaiter(waiter); }
        void await_resume() const { }
    };

    void runTermination()
    {
        std::function<void()> handler;
        {
            QMutexLocker locker(&m_lock);
            m_finished = true;
            handler = std::move(m_onTermination);
            m_onTermination = nullptr;
        }
        if (handler)
            handler();
    }

    const qsizetype m_limit;
    mutable QMutex m_lock;
    std::deque<T> m_buffer;
    bool m_finished = false;
    std::function<void()> m_onTermination;
    const std::unique_ptr<StreamWakeup, void (*)(StreamWakeup *)> m_wakeup;
};

} // namespace vantor::meeting
