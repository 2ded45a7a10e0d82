// A scripted engine client for the control runtime, and recording hooks.
#pragma once

#include "computeruse/runtime/ComputerUseControlRuntime.h"
#include "engine/client/ComputerUseRuntimeClient.h"
#include "engine/computeruse/ComputerUseControl.h"
#include "platform/AsyncGate.h"
#include "platform/Clock.h"

#include <QHash>
#include <QList>
#include <QTimer>

#include <qcorotimer.h>

#include <chrono>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>

namespace vantor::cutest {

// One scripted answer: after `delayMs` (and once `gate` opens, when set),
// the value or the error.
template<typename T>
struct Reply
{
    int delayMs = 0;
    std::optional<T> value;
    // Wins over `value` when both are set, because answer() checks it first.
    std::exception_ptr error;
    // Shared, so one gate can hold back several replies. The delay starts counting only after the
    // gate opens.
    std::shared_ptr<platform::AsyncGate> gate;
};

// Echoes the lease it is asked about. The heartbeat time equals the starting `now` of
// RecordingHooks, so the expiry lies 30 seconds ahead until a test advances the time.
inline ComputerUseHeartbeatResponse heartbeatAnswer(const QString &leaseID)
{
    ComputerUseHeartbeatResponse r;
    r.schemaVersion = 1;
    r.coordinatorInstanceId = QStringLiteral("coord-1");
    r.revision = 1;
    r.leaseId = leaseID;
    r.heartbeatAt = QStringLiteral("2025-06-15T12:00:00Z");
    r.expiresAt = QStringLiteral("2025-06-15T12:00:30Z");
    return r;
}

// Each overridden call counts itself, then hands its own queue and fallback to answer(). The
// queues and logs are mutable because the interface's methods are const. With nothing scripted,
// status, activity and heartbeat still succeed, preview fails as unavailable, topology fails
// unless defaultTopology is set, and control, intent and decision fail with "not scripted".
class FakeRuntimeClient : public ComputerUseRuntimeClient
{
public:
    mutable std::deque<Reply<DaemonStatus>> statuses;
    mutable std::deque<Reply<ComputerUseActivitySnapshot>> snapshots;
    mutable std::deque<Reply<ComputerUseDisplayTopology>> topologies;
    mutable std::deque<Reply<ComputerUseHeartbeatResponse>> heartbeats;
    mutable std::deque<Reply<ComputerUsePreviewFrame>> previews;
    mutable std::deque<Reply<ComputerUseControlResponse>> controls;
    mutable std::deque<Reply<ConsequentialRiskDetailV1>> intents;
    mutable std::deque<Reply<ConsequentialRiskDecisionResponseV1>> decisions;
    // What was sent.
    mutable QList<ComputerUseControlRequest> controlRequests;
    mutable QList<ConsequentialRiskDecisionRequestV1::Decision> postedDecisions;
    // Answers once the scripts run out.
    DaemonStatus defaultStatus;
    // Has the same coordinator ID and revision as heartbeatAnswer(), so the unscripted answers
    // agree with each other. It carries no activity.
    ComputerUseActivitySnapshot defaultSnapshot {1, QStringLiteral("coord-1"), 1, std::nullopt};
    std::optional<ComputerUseDisplayTopology> defaultTopology;
    // Raised before answer() runs, so calls that are still held or that end in an error are
    // counted too.
    mutable QHash<QString, int> calls;

    static DaemonStatus status(const QStringList &capabilities)
    {
        DaemonStatus s;
        s.capabilities = capabilities;
        return s;
    }

    QCoro::Task<DaemonStatus> status() const override
    {
        ++calls[QStringLiteral("status")];
        return answer(statuses, std::optional(defaultStatus));
    }
    QCoro::Task<ComputerUseDisplayTopology> computerUseTopology() const override
    {
        ++calls[QStringLiteral("topology")];
        return answer(topologies, defaultTopology);
    }
    QCoro::Task<ComputerUseActivitySnapshot> computerUseActivity(QDateTime) const override
    {
        ++calls[QStringLiteral("activity")];
        return answer(snapshots, std::optional(defaultSnapshot));
    }
    QCoro::Task<ComputerUsePreviewFrame> computerUsePreview(QString) const override
    {
        ++calls[QStringLiteral("preview")];
        return answer(previews, std::optional<ComputerUsePreviewFrame>(),
                      std::make_exception_ptr(ComputerUsePreviewWireError(
                              ComputerUsePreviewWireError::Kind::Unavailable)));
    }
    QCoro::Task<ComputerUseControlResponse>
    computerUseControl(ComputerUseControlRequest request) const override
    {
        ++calls[QStringLiteral("control")];
        controlRequests.append(request);
        return answer(controls, std::optional<ComputerUseControlResponse>());
    }
    QCoro::Task<ComputerUseHeartbeatResponse> computerUseHeartbeat(QString leaseID) const override
    {
        ++calls[QStringLiteral("heartbeat")];
        return answer(heartbeats, std::optional(heartbeatAnswer(leaseID)));
    }
    QCoro::Task<ConsequentialRiskDetailV1> fetchRiskIntent(ConsequentialRiskMarkerV1,
                                                           QDateTime) const override
    {
        ++calls[QStringLiteral("intent")];
        return answer(intents, std::optional<ConsequentialRiskDetailV1>());
    }
    QCoro::Task<ConsequentialRiskDecisionResponseV1>
    submitRiskDecision(QString, ConsequentialRiskDecisionRequestV1::Decision decision,
                       std::function<QDateTime()>) const override
    {
        ++calls[QStringLiteral("decision")];
        // Only the choice is kept; the intent ID and the time source passed in are ignored.
        postedDecisions.append(decision);
        return answer(decisions, std::optional<ConsequentialRiskDecisionResponseV1>());
    }

private:
    // QCoro tasks start at once, so the queue is popped during the call itself, before the first
    // co_await, and is not touched afterwards. Replies are therefore handed out in call order even
    // when they finish in another: with delays of 50 and 0, the second caller gets the second
    // reply, but gets it first.
    template<typename T>
    static QCoro::Task<T> answer(std::deque<Reply<T>> &queue, std::optional<T> fallback,
                                 std::exception_ptr fallbackError = {})
    {
        Reply<T> reply;
        if (!queue.empty()) {
            reply = queue.front();
            queue.pop_front();
        } else {
            reply.value = fallback;
            if (!fallback)
                reply.error = fallbackError
                        ? fallbackError
                        : std::make_exception_ptr(std::runtime_error("not scripted"));
        }
        if (reply.gate)
            co_await *reply.gate;
        // A reply without a delay still goes through a timer, so its result arrives after a turn
        // of the event loop and never within the call.
        if (reply.delayMs > 0)
            co_await QCoro::sleepFor(std::chrono::milliseconds(reply.delayMs));
        else
            co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        if (reply.error)
            std::rethrow_exception(reply.error);
        // A held reply scripted with neither a value nor an error.
        if (!reply.value)
            throw std::runtime_error("not scripted");
        co_return *reply.value;
    }
};

template<typename T>
Reply<T> value(T v, int delayMs = 0)
{
    return {delayMs, std::move(v), nullptr, nullptr};
}

// An answer that waits for `gate`.
template<typename T>
Reply<T> held(T v, std::shared_ptr<platform::AsyncGate> gate)
{
    return {0, std::move(v), nullptr, std::move(gate)};
}

// T cannot be deduced and has to be named, as in failure<DaemonStatus>(error). The exception is
// stored under the static type E, so pass the concrete type a handler is meant to catch.
template<typename T, typename E>
Reply<T> failure(E error, int delayMs = 0)
{
    return {delayMs, std::nullopt, std::make_exception_ptr(std::move(error)), nullptr};
}

// Hooks that record what the runtime asked for.
struct RecordingHooks
{
    int resets = 0;
    QList<QString> activated;
    QList<ComputerUseActivity> highlighted;
    // Declared before `clock`, whose initializer reads it.
    QDateTime now = QDateTime::fromString(QStringLiteral("2025-06-15T12:00:00Z"), Qt::ISODate);
    // Paces the loops; advance() moves `now` along.
    platform::ManualClock clock {now};

    void advance(qint64 ms)
    {
        // Moved before the clock, so that whatever the clock wakes already reads the new time
        // through the `now` hook.
        now = now.addMSecs(ms);
        clock.advance(ms);
    }

    // The hooks capture `this` and the address of `clock`, so this object must stay where it is
    // and outlive any runtime that uses them.
    ComputerUseControlRuntime::Hooks hooks()
    {
        ComputerUseControlRuntime::Hooks h;
        h.resetHighlights = [this] { ++resets; };
        h.activateTargetBundle = [this](const QString &id) { activated.append(id); };
        // Records the activity only; the topology it came with is dropped.
        h.highlightAuthoritative = [this](const ComputerUseActivity &a,
                                          const ComputerUseTopologyState &) {
            highlighted.append(a);
        };
        h.now = [this] { return now; };
        h.clock = &clock;
        return h;
    }
};

// Runs `task` to its end on the event loop.
inline void run(QCoro::Task<> task)
{
    // Blocks until the task ends, so a held reply needs its gate opened by something that runs
    // meanwhile.
    QCoro::waitFor(std::move(task));
}

} // namespace vantor::cutest
