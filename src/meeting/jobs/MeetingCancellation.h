#pragma once

#include "platform/Clock.h"
#include "platform/Error.h"

#include <QCoroTask>

#include <functional>
#include <map>
#include <memory>

namespace vantor::meeting {

// The cancellation flag of one meeting job task (a worker, a retry timer, one
// side of a first-result race). Cancelling only marks the task: the task
// notices at its next check, or when a wait it is in ends early. Handlers run
// from the event loop, never inside cancel(), so whoever cancels finishes its
// own step before the cancelled task moves on. Main thread only.
class MeetingCancellation
{
public:
    static std::shared_ptr<MeetingCancellation> make();

    bool isCancelled() const { return m_cancelled; }
    // Marks the task cancelled and queues every handler once.
    void cancel();
    // Runs `handler` (queued) once the task is cancelled, at once (queued)
    // when it already is. The id removes it again.
    quint64 onCancel(std::function<void()> handler);
    void removeHandler(quint64 id);

private:
    bool m_cancelled = false;
    quint64 m_nextId = 1;
    std::map<quint64, std::function<void()>> m_handlers;
};

using MeetingCancelToken = std::shared_ptr<MeetingCancellation>;

// A meeting job task stopped because it was cancelled.
class MeetingCancellationError : public vantor::Error
{
public:
    MeetingCancellationError();
};

// Throws MeetingCancellationError when `token` is cancelled.
void throwIfCancelled(const MeetingCancelToken &token);

// Waits `seconds` (negative counts as 0) on `clock`'s continuous time;
// returns early, without an error, once `token` is cancelled.
QCoro::Task<> sleepOnClock(platform::Clock &clock, double seconds, MeetingCancelToken token);

} // namespace vantor::meeting
