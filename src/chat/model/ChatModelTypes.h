#pragma once

#include "chat/sharing/ShareTaskState.h"
#include "chat/transcript/WebPayloads.h"
#include "core/AccountLimits.h"
#include "core/ChatContent.h"
#include "core/Message.h"
#include "design/markdown/SourcesParser.h"
#include "engine/history/Deliverables.h"
#include "engine/history/SessionFile.h"
#include "engine/history/SessionScope.h"
#include "engine/records/ShareRecords.h"
#include "platform/Error.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>

#include <exception>
#include <optional>
#include <variant>

namespace vantor {

struct DaemonAgent;

// A share finished with a link while no share sheet was open for its session.
struct ShareCompletedNotice
{
    QUuid id; // fresh per notice, so two notices are never equal
    QString sessionID;
    QString url;

    static ShareCompletedNotice create(QString sessionID, QString url)
    {
        return {QUuid::createUuid(), std::move(sessionID), std::move(url)};
    }
    bool operator==(const ShareCompletedNotice &) const = default;
};

// A turn's event stream ended before the turn completed.
class PrematureStreamTerminationError : public Error
{
public:
    PrematureStreamTerminationError();
};

// The value types of the chat session model. The model derives from this so
// that they read as its own nested names (DaemonChatViewModel::StreamingStatus).
// All are plain in-memory values; none is written anywhere.
struct DaemonChatViewModelTypes
{
    // The model's own tool state, distinct from the core records' one.
    enum class ToolRunStatus { running, completed, denied };

    // One tool row of a running turn. `id` and `name` never change.
    struct ToolStatusEntry
    {
        QUuid id;
        QString name;
        ToolRunStatus status = ToolRunStatus::running;
        std::optional<double> elapsed;
        bool isError = false;
        std::optional<QString> args;
        std::optional<QString> preview;
        std::optional<QString> toolUseId;

        // A new row with a fresh identity: rows made separately never compare equal.
        static ToolStatusEntry create(QString name, ToolRunStatus status = ToolRunStatus::running)
        {
            ToolStatusEntry entry;
            entry.id = QUuid::createUuid();
            entry.name = std::move(name);
            entry.status = status;
            return entry;
        }
        bool operator==(const ToolStatusEntry &) const = default;
    };

    // One cloud sub-agent of a running turn. `id`, `agentID` and `startedAt` never change.
    struct CloudAgentEntry
    {
        QUuid id;
        QString agentID;
        QString status;
        QString message;
        QDateTime startedAt;
        QDateTime lastUpdate;

        static CloudAgentEntry create(QString agentID, QString status, QString message,
                                      const QDateTime &now)
        {
            return {QUuid::createUuid(),
                    std::move(agentID),
                    std::move(status),
                    std::move(message),
                    now,
                    now};
        }
        bool operator==(const CloudAgentEntry &) const = default;
    };

    struct TaskProgress
    {
        qint64 completed = 0;
        qint64 total = 0;
        bool operator==(const TaskProgress &) const = default;
    };

    // A research plan the cloud proposed.
    struct CloudPlan
    {
        QString type;
        QString content;
        bool needsReview = false;
        bool operator==(const CloudPlan &) const = default;
    };

    struct UsageSnapshot
    {
        qint64 inputTokens = 0;
        qint64 outputTokens = 0;
        qint64 cacheReadTokens = 0;
        double costUSD = 0;
        QString model;
        bool operator==(const UsageSnapshot &) const = default;
    };

    // The engine's run state for a turn.
    struct RunState
    {
        // Idle for a while: counted from `startedAt`, plus what the engine
        // said had already elapsed.
        struct SoftIdle
        {
            QDateTime startedAt;
            double baseElapsed = 0;
            bool operator==(const SoftIdle &) const = default;
        };
        struct Retrying
        {
            qint64 attempt = 1;
            bool operator==(const Retrying &) const = default;
        };
        struct Active
        {
            bool operator==(const Active &) const = default;
        };
        struct HardIdle
        {
            bool operator==(const HardIdle &) const = default;
        };
        struct Compacting
        {
            bool operator==(const Compacting &) const = default;
        };

        std::variant<SoftIdle, Retrying, Active, HardIdle, Compacting> value = Active {};

        static RunState softIdle(QDateTime startedAt, double baseElapsed)
        {
            return {SoftIdle {std::move(startedAt), baseElapsed}};
        }
        static RunState retrying(qint64 attempt) { return {Retrying {attempt}}; }
        static RunState active() { return {Active {}}; }
        static RunState hardIdle() { return {HardIdle {}}; }
        static RunState compacting() { return {Compacting {}}; }

        bool operator==(const RunState &) const = default;
    };

    // What the run-status line shows about the turn running in one session.
    // A default-made status is the one a starting turn gets.
    struct StreamingStatus
    {
        QList<ToolStatusEntry> toolStatuses;
        QString activityLine;
        bool isActive = true;
        QList<CloudAgentEntry> cloudAgents;
        std::optional<TaskProgress> taskProgress;
        std::optional<CloudPlan> pendingPlan;
        bool browserToolUsedThisTurn = false;
        std::optional<UsageSnapshot> usage;
        RunState runState;
        // Set and different from the session on screen: not shown for it.
        std::optional<QString> ownerSessionID;

        // Rows element by element (a shared copy is not taken as equal
        // unseen, so a NaN elapsed behaves the same in copies).
        bool operator==(const StreamingStatus &other) const;
    };

    // The transcript state of a session that keeps streaming in the background.
    struct InFlightSessionState
    {
        QList<Message> messages;
        std::optional<StreamingStatus> streamingStatus;
        QString deltaBuffer;
        // The UTF-8 length of deltaBuffer and the text it was counted for:
        // a delta adds its own bytes instead of counting the whole reply again.
        qsizetype deltaBufferBytes = 0;
        qsizetype deltaBufferCountedLength = 0;
        const QChar *deltaBufferCountedData = nullptr;
        bool isSending = false;
        bool isStreamActive = false;
        std::optional<QString> scrollAnchorID;
        QHash<QString, QList<ParsedCitation>> messageCitations;
        // The failure of a turn that ended while the conversation was not on
        // screen, shown when the user comes back to it.
        std::optional<QString> error;
        // The failure behind `error`, so that it is presented by its class.
        std::exception_ptr failure;
        std::optional<CreditsError> creditsError;

        // Appends a sent message unless one with its id is there; either way
        // the conversation is sending and streaming again.
        void appendSentMessage(const Message &message);
        // The turn is over: no status, no pending text, not sending.
        void resetStreamingFields();
        // The same reset; with `replace` the transcript and citations too.
        void resetStreamingFieldsReplacing(bool replace, QList<Message> replacement,
                                           QHash<QString, QList<ParsedCitation>> citations);
    };

    // A window of a recently opened session's stored history, reused while
    // the session file keeps the same fingerprint. `createdAt`,
    // `deliverables`, `deliverableAnchors` and `fingerprint` never change.
    struct CachedSessionWindow
    {
        QList<SessionMessage> messages;
        // Messages of the whole session, plus those appended here locally.
        qint64 totalCount = 0;
        std::optional<QDateTime> createdAt;
        QList<ReloadedDeliverable> deliverables;
        // Tool-use id -> anchor of each deliverable.
        QHash<QString, QString> deliverableAnchors;
        std::optional<SessionFileFingerprint> fingerprint;
        // Messages appended locally since the window was loaded.
        qint64 optimisticCount = 0;

        // Appends messages sent from here; they count towards both totals.
        void appendOptimistic(const QList<SessionMessage> &appended)
        {
            messages.append(appended);
            totalCount += appended.size();
            optimisticCount += appended.size();
        }
    };

    // A one-shot preset for the composer.
    struct ComposerSeed
    {
        std::optional<QString> fill;
        std::optional<QString> placeholder;
        bool focus = false;
        bool operator==(const ComposerSeed &) const = default;
    };

    // A one-shot request to put reply anchors into the composer; the fresh id
    // keeps two requests with the same anchors distinct.
    struct ReplyAnchorInjection
    {
        QUuid id;
        QList<MessageTextAnchor> anchors;

        static ReplyAnchorInjection create(QList<MessageTextAnchor> anchors)
        {
            return {QUuid::createUuid(), std::move(anchors)};
        }
        bool operator==(const ReplyAnchorInjection &) const = default;
    };

    // A message sent while a turn was running, waiting in its session's queue.
    struct QueuedDraftMessage
    {
        QString id;
        QString text;
        QList<Attachment> attachments;
        std::optional<QList<ContentBlockPayload>> contentBlocks;
        QDateTime enqueuedAt;
        std::optional<QString> injectRouteSessionID;
        QList<MessageTextAnchor> replyAnchors;

        // Id "local-" and a new UUID; the text trimmed.
        static QueuedDraftMessage create(const QString &text, QList<Attachment> attachments,
                                         std::optional<QList<ContentBlockPayload>> contentBlocks,
                                         QDateTime enqueuedAt,
                                         std::optional<QString> injectRouteSessionID = std::nullopt,
                                         QList<MessageTextAnchor> replyAnchors = {});
        bool operator==(const QueuedDraftMessage &) const = default;
    };

    enum class WorkFolderOrigin { standard, agentDefault, adHoc, resumedSession };

    // The working folder of the next turn; no path when none is chosen.
    struct WorkFolderSelection
    {
        std::optional<QString> path;
        WorkFolderOrigin origin = WorkFolderOrigin::standard;
        bool operator==(const WorkFolderSelection &) const = default;
    };

    // A conversation started locally before the engine gave it a session id.
    // `id` and `createdAt` never change.
    struct PendingSession
    {
        QString id;
        QString title;
        QDateTime createdAt;
        std::optional<QString> cwd;
        std::optional<QString> projectID;
        bool operator==(const PendingSession &) const = default;
    };

    // One agent as pickers and filters show it.
    struct AgentItem
    {
        QString id; // the engine agent's name; empty for the default agent
        QString name;
        QString displayName;
        std::optional<QString> avatar;
        bool hasMemory = false;
        bool isBuiltin = false;
        bool isOverride = false;
        qint64 commandCount = 0;
        qint64 skillCount = 0;

        // Empty id and name, shown as "Default"; the agent list always starts
        // with it.
        static AgentItem defaultAgent();
        // The engine's agent, as pickers show it.
        static AgentItem of(const DaemonAgent &agent);
        bool isDefault() const { return id.isEmpty() && name.isEmpty(); }
        bool operator==(const AgentItem &) const = default;
    };

    // One running task as the home dashboard lists it.
    struct DashboardActiveTaskSnapshot
    {
        QString id; // canonical: the real id once the engine assigned one
        QString title;
        QDateTime startedAt;
        SessionScope scope = SessionScope::unknown();
        std::optional<QString> source;
        std::optional<QString> kind;
        bool operator==(const DashboardActiveTaskSnapshot &) const = default;
    };

    // Where a queued draft goes when its queue drains.
    struct QueuedDraftDrainTarget
    {
        AgentItem agent;
        QString queueKey;
        std::optional<QString> sessionID;
        std::optional<QString> pendingLocalID;
        std::optional<QString> sessionAgent;
        WorkFolderSelection workFolderSelection;
        bool resumedFromSidebar = false;
    };

    enum class SkillRecommendationPhase {
        offered,
        continuing,
        awaitingCompletion,
        dismissing,
        failed,
        dismissFailed
    };
};

size_t qHash(const DaemonChatViewModelTypes::AgentItem &item, size_t seed = 0);
size_t qHash(const DaemonChatViewModelTypes::PendingSession &session, size_t seed = 0);

} // namespace vantor
