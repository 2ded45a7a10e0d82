/*
 * Lets a coroutine read one event subscription through a shared task that its owner can cancel.
 * The loop takes buffered events and, when there are none, waits on a fresh gate that the stream's
 * signals or a cancel open. A wake-up carries no data, so the loop checks the cancel flag, the
 * stream and the buffer again after each one.
 */
#include "engine/streams/EventSubscriptionTask.h"

#include "platform/AsyncGate.h"

#include <utility>

namespace vantor {

EventSubscriptionTask::EventSubscriptionTask(EventStreamSubscription *stream, bool ownsStream)
    : m_stream(stream)
    , m_ownsStream(ownsStream)
{
}

EventSubscriptionTask::~EventSubscriptionTask()
{
    if (m_ownsStream)
        endStream();
}

void EventSubscriptionTask::wakeOnStream(const std::shared_ptr<EventSubscriptionTask> &task,
                                         QObject *owner)
{
    EventStreamSubscription *stream = task->m_stream;
    if (!stream)
        return;
    // Weak, as the connections live as long as the stream: a strong reference here would keep the
    // task from being destroyed and so from ending a stream it owns.
    const std::weak_ptr<EventSubscriptionTask> weak = task;
    const auto wake = [weak] {
        if (const std::shared_ptr<EventSubscriptionTask> held = weak.lock())
            held->wake();
    };
    QObject::connect(stream, &EventStreamSubscription::eventsAvailable, stream, wake);
    QObject::connect(stream, &EventStreamSubscription::ended, stream, wake);
    // The owner's subscription goes with the owner: the loop then learns it
    // at once instead of waiting for an event that never comes.
    if (owner)
        QObject::connect(stream, &QObject::destroyed, owner, wake);
}

qsizetype EventSubscriptionTask::bufferedCount() const
{
    return m_stream ? m_stream->bufferedCount() : 0;
}

void EventSubscriptionTask::cancel()
{
    if (m_cancelled)
        return;
    // Set before the wake, so the resumed loop finds it and returns nothing.
    m_cancelled = true;
    if (m_stream)
        m_stream->cancel();
    wake();
}

void EventSubscriptionTask::stop()
{
    cancel();
    // Taken out first: the loop resumed here then finds m_wake changed and leaves it alone.
    if (std::shared_ptr<platform::AsyncGate> gate = std::exchange(m_wake, nullptr))
        gate->openNow();
}

void EventSubscriptionTask::finish(bool streamEnded)
{
    m_finished = true;
    m_streamEnded = streamEnded;
    if (m_ownsStream)
        endStream();
}

void EventSubscriptionTask::wake()
{
    // Kept until the loop is back: stop() may still have to resume it.
    if (m_wake)
        m_wake->open();
}

void EventSubscriptionTask::endStream()
{
    if (EventStreamSubscription *stream = m_stream.data()) {
        // Cleared first, so the destructor after finish() finds nothing left to end.
        m_stream.clear();
        stream->cancel();
        stream->deleteLater();
    }
}

QCoro::Task<std::optional<DaemonEvent>>
EventSubscriptionTask::next(std::shared_ptr<EventSubscriptionTask> task)
{
    while (!task->m_cancelled && task->m_stream) {
        // Buffer before end: with two events left in an ended stream, two calls return them and
        // the third returns none.
        if (std::optional<DaemonEvent> event = task->m_stream->next())
            co_return event;
        if (task->m_stream->isEnded())
            break;
        QCoro::Task<> woken = nextWake(task);
        co_await std::move(woken);
    }
    co_return std::nullopt;
}

QCoro::Task<> EventSubscriptionTask::nextWake(std::shared_ptr<EventSubscriptionTask> task)
{
    auto gate = std::make_shared<platform::AsyncGate>();
    task->m_wake = gate;
    co_await *gate;
    // A newer wait may have put its own gate here; that one must stay.
    if (task->m_wake == gate)
        task->m_wake.reset();
}

} // namespace vantor
