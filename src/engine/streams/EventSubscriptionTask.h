#pragma once

#include "engine/streams/DaemonEvent.h"
#include "engine/streams/EventStreamClient.h"

#include <QCoroTask>
#include <QPointer>

#include <memory>
#include <optional>

namespace vantor {
namespace platform {
class AsyncGate;
}

// What a coroutine reading one subscription of the engine's event stream
// shares with its owner: the subscription, the gate the loop waits on while
// the buffer is empty, and whether the loop was cancelled or has returned.
// Main thread only; the loop and the owner each hold it.
class EventSubscriptionTask
{
public:
    // With `ownsStream` the task ends the subscription when it finishes or
    // goes; otherwise whoever it was made for owns it.
    EventSubscriptionTask(EventStreamSubscription *stream, bool ownsStream);
    virtual ~EventSubscriptionTask();
    EventSubscriptionTask(const EventSubscriptionTask &) = delete;
    EventSubscriptionTask &operator=(const EventSubscriptionTask &) = delete;

    // Subscribes now, so nothing broadcast after this call is missed, and
    // wakes the loop for new events, for the stream's end and for the
    // subscription going. An `owner` holds the subscription; without one the
    // task does. `Task` is this class or one built on it, made with `args`
    // after the two of this one.
    template<class Task = EventSubscriptionTask, class... Args>
    static std::shared_ptr<Task> subscribe(EventStreamClient &client, QObject *owner,
                                           Args &&...args)
    {
        EventStreamSubscription *stream = client.subscribe(owner);
        auto task = std::make_shared<Task>(stream, owner == nullptr, std::forward<Args>(args)...);
        wakeOnStream(task, owner);
        return task;
    }

    EventStreamSubscription *stream() const { return m_stream; }
    // Events received and not yet taken.
    qsizetype bufferedCount() const;
    bool isCancelled() const { return m_cancelled; }
    // The loop has returned.
    bool isFinished() const { return m_finished; }
    // It returned because the stream ended.
    bool streamEnded() const { return m_streamEnded; }

    // Cooperative: leaves the client at once (what it buffered goes with it),
    // and the loop stops at its next wake-up, which comes at once.
    void cancel();
    // For an owner that goes: cancels, and a loop waiting for its next
    // wake-up runs on to its end here, before this returns, rather than from
    // an event loop that may never come back to it (the application
    // quitting). Such a loop touches nothing of its owner once it finds the
    // task cancelled.
    void stop();
    // The loop's last step.
    void finish(bool streamEnded);

    // The next event, waiting for one while the buffer is empty; none once
    // the stream ended or went, or the task was cancelled.
    static QCoro::Task<std::optional<DaemonEvent>>
    next(std::shared_ptr<EventSubscriptionTask> task);
    // Waits for the next wake-up: events, the stream's end, the subscription
    // going or a cancel.
    static QCoro::Task<> nextWake(std::shared_ptr<EventSubscriptionTask> task);

private:
    static void wakeOnStream(const std::shared_ptr<EventSubscriptionTask> &task, QObject *owner);
    void wake();
    void endStream();

    QPointer<EventStreamSubscription> m_stream;
    // The gate of the loop's wait, until the loop is back.
    std::shared_ptr<platform::AsyncGate> m_wake;
    bool m_ownsStream = false;
    bool m_cancelled = false;
    bool m_finished = false;
    bool m_streamEnded = false;
};

} // namespace vantor
