// A scripted engine client for the control runtime, and recording hooks.
#pragma once

#include "computeruse/runtime/ComputerUseControlRuntime.h"
#include "engine/client/ComputerUseRuntimeClient.h"
#include "engine/computeruse/ComputerUseControl.h"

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

// One scripted answer: after `delayMs`, the value or the error.
template<typename T>
struct Reply
{
    int delayMs = 0;
    std::optional<T> value;
    std::exception_ptr error;
};

class FakeRuntimeClient : public ComputerUseRuntimeClient
{
public:
    mutable std::deque<Reply<DaemonStatus>> statuses;
    mutable std::deque<Reply<ComputerUseActivitySnapshot>> snapshots;
    mutable std::deque<Reply<ComputerUseDisplayTopology>> topologies;
    // Answers once the scripts run out.
    DaemonStatus defaultStatus;
    ComputerUseActivitySnapshot defaultSnapshot {1, QStringLiteral("coord-1"), 1, std::nullopt};
    std::optional<ComputerUseDisplayTopology> defaultTopology;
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
        throw std::runtime_error("no preview");
    }
    QCoro::Task<ComputerUseControlResponse>
    computerUseControl(ComputerUseControlRequest) const override
    {
        ++calls[QStringLiteral("control")];
        throw std::runtime_error("no control");
    }
    QCoro::Task<ComputerUseHeartbeatResponse> computerUseHeartbeat(QString) const override
    {
        ++calls[QStringLiteral("heartbeat")];
        throw std::runtime_error("no heartbeat");
    }
    QCoro::Task<ConsequentialRiskDetailV1> fetchRiskIntent(ConsequentialRiskMarkerV1,
                                                           QDateTime) const override
    {
        throw std::runtime_error("no risk");
    }
    QCoro::Task<ConsequentialRiskDecisionResponseV1>
    submitRiskDecision(QString, ConsequentialRiskDecisionRequestV1::Decision,
                       std::function<QDateTime()>) const override
    {
        throw std::runtime_error("no risk");
    }

private:
    template<typename T>
    static QCoro::Task<T> answer(std::deque<Reply<T>> &queue, std::optional<T> fallback)
    {
        Reply<T> reply;
        if (!queue.empty()) {
            reply = queue.front();
            queue.pop_front();
        } else {
            reply.value = fallback;
            if (!fallback)
                reply.error = std::make_exception_ptr(std::runtime_error("not scripted"));
        }
        if (reply.delayMs > 0)
            co_await QCoro::sleepFor(std::chrono::milliseconds(reply.delayMs));
        else
            co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        if (reply.error)
            std::rethrow_exception(reply.error);
        co_return *reply.value;
    }
};

template<typename T>
Reply<T> value(T v, int delayMs = 0)
{
    return {delayMs, std::move(v), nullptr};
}

template<typename T, typename E>
Reply<T> failure(E error, int delayMs = 0)
{
    return {delayMs, std::nullopt, std::make_exception_ptr(std::move(error))};
}

// Hooks that record what the runtime asked for.
struct RecordingHooks
{
    int resets = 0;
    QList<QString> activated;
    QList<ComputerUseActivity> highlighted;
    QDateTime now = QDateTime::fromString(QStringLiteral("2025-06-15T12:00:00Z"), Qt::ISODate);

    ComputerUseControlRuntime::Hooks hooks()
    {
        ComputerUseControlRuntime::Hooks h;
        h.resetHighlights = [this] { ++resets; };
        h.activateTargetBundle = [this](const QString &id) { activated.append(id); };
        h.highlightAuthoritative = [this](const ComputerUseActivity &a,
                                          const ComputerUseTopologyState &) {
            highlighted.append(a);
        };
        h.now = [this] { return now; };
        return h;
    }
};

// Runs `task` to its end on the event loop.
inline void run(QCoro::Task<> task)
{
    QCoro::waitFor(std::move(task));
}

} // namespace vantor::cutest
