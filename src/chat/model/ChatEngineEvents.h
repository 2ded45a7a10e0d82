#pragma once

#include "chat/model/ChatModelTypes.h"
#include "chat/model/ObservedProperty.h"
#include "chat/streaming/EventTextHelpers.h"
#include "chat/streaming/TranscriptHelpers.h"
#include "engine/history/SessionScope.h"
#include "engine/streams/DaemonEvent.h"
#include "platform/NotificationRequest.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace vantor {

class DaemonChatViewModel;
class EventStreamClient;
class EventStreamSubscription;

// What the engine-event part needs of the chat session model beyond the
// model's public operations: the model's own marks of requests (active: the
// card is shown or saved; pending: a decision or answer is being posted), the
// request cards in the transcript and the saved states. The model implements
// it privately.
class ChatEngineEventsHost
{
public:
    // Which request a call means.
    enum class RequestTable { approvals, questions };

    virtual bool isRequestActive(RequestTable table, const QString &requestID) const = 0;
    virtual void noteRequestActive(RequestTable table, const QString &requestID) = 0;
    virtual void forgetRequestActive(RequestTable table, const QString &requestID) = 0;
    // Forgets both marks.
    virtual void forgetRequestMarks(RequestTable table, const QString &requestID) = 0;
    // Puts the card at the end of the rows of the turn on screen.
    virtual void showRequestCard(const Message &card, const QDateTime &now) = 0;
    // The decided request's card stays, showing the decision when known.
    virtual void keepAnsweredCard(RequestTable table, const QString &requestID,
                                  const std::optional<QString> &decision) = 0;
    // The request's card leaves the transcript and every saved state.
    virtual void dropRequestCard(RequestTable table, const QString &requestID) = 0;

protected:
    ~ChatEngineEventsHost() = default;
};

// The engine's global event stream as the chat sees it, one per chat session
// model, which owns it: the subscription (one at a time) and the dispatch of
// each event; the live status of sessions the app is not streaming itself
// (the one on screen, or a bounded background entry per session) and how that
// status reaches the island; the approvals and questions the engine announces,
// with the request rows that tie each to the conversation it waits in; the
// results of runs the app did not start (replies, failures, scheduled runs,
// heartbeats, engine notifications, messages from messaging channels) with
// the memory that keeps a message from being handled twice.
//
// Who calls it: the task surface subscribes it, and the island, the sidebar
// and the shell follow the background tables and request rows here, through
// the model's engineEvents(); the model's turns, replies, opens and stream
// registry bind and release request rows and clear background state; the skill recommendations part
// sends a continuation's events into the dispatch; it and the turn runner
// note the sessions whose stream they saw end. The transcript, the
// streaming status on screen, the sidebar, the saved states, the marks of
// requests and the notifications stay the model's: the part changes them only
// through the model's public operations and the few it implements for the
// part (ChatEngineEventsHost), so the model stays the one owner of the
// messages and of messagesChanged.
class ChatEngineEvents : public QObject,
                         public DaemonChatViewModelTypes,
                         public TranscriptHelpers,
                         public EventTextHelpers
{
    Q_OBJECT

public:
    using OptionalString = std::optional<QString>;
    using StringSet = QSet<QString>;
    using StringMap = QHash<QString, QString>;
    using StreamingStatusMap = QHash<QString, StreamingStatus>;
    using SessionScopeMap = QHash<QString, SessionScope>;
    using ToolRunStatus = DaemonChatViewModelTypes::ToolRunStatus;

    using RequestTable = ChatEngineEventsHost::RequestTable;

    static constexpr qsizetype backgroundTaskScopesCap = 40;
    static constexpr qsizetype backgroundStatusesCap = 20;
    static constexpr qsizetype maxHandledMessageReceivedIDs = 100;
    static constexpr qsizetype maxToolStatusEntries = 500;
    static constexpr qsizetype maxCloudAgentEntries = 500;
    static constexpr qsizetype maxRecentSSEDoneSessionCount = 300;
    static constexpr qsizetype maxScheduleRunAgentNotifiedCount = 256;

    ChatEngineEvents(DaemonChatViewModel &model, ChatEngineEventsHost &host);
    ~ChatEngineEvents() override;

    // ---- The subscription. One at a time; a new one replaces the old. The
    // part owns it, so it ends (and leaves the client) with the model.
    void subscribeToEngineEvents(EventStreamClient *client);
    // Ends the subscription at once; buffered events are dropped.
    void cancelEngineEventSubscription();
    bool hasEngineEventSubscription() const { return !m_engineEventSubscription.isNull(); }
    // Main thread; synchronous. Only a heartbeat's session resume runs later.
    void handleDaemonEvent(const DaemonEvent &event);

    // ---- Background sessions: the status and scope of sessions off screen,
    // bounded, and the sessions among them with live activity.
    VD_OBSERVED(ChatEngineEvents, StreamingStatusMap, backgroundStreamingStatuses,
                BackgroundStreamingStatuses);
    VD_OBSERVED(ChatEngineEvents, StringSet, backgroundActivitySessionIDs,
                BackgroundActivitySessionIDs);
    VD_OBSERVED(ChatEngineEvents, SessionScopeMap, backgroundTaskScopes, BackgroundTaskScopes);

public:
    const QStringList &backgroundTaskScopeOrder() const { return m_backgroundTaskScopeOrder; }
    const QStringList &backgroundStatusOrder() const { return m_backgroundStatusOrder; }
    void rememberTaskScope(const QString &sessionID, const OptionalString &agentName);
    void setBackgroundStatus(const QString &sessionID, const StreamingStatus &status);
    bool hasBackgroundActivity(const QString &sessionID) const;
    void clearBackgroundState(const QString &sessionID);
    // A running tool, an unfinished cloud agent, or a run state other than active.
    static bool statusShowsLiveActivity(const StreamingStatus &status);
    // The model's tool state of an engine status word (exact).
    static ToolRunStatus toolRunStatus(const QString &word);

    // ---- Live status of sessions the app does not stream itself.
    // The session on screen shows an engine run's status although no turn of
    // the app streams it.
    bool backgroundProcessing() const { return m_backgroundProcessing; }
    void setBackgroundProcessing(bool processing) { m_backgroundProcessing = processing; }
    // A session's work goes on out of a turn of the app (a continued skill
    // recommendation): shown as processing while it is on screen.
    void markSessionBackgroundProcessing(const QString &sessionID);
    // The session's processing ends: its status on screen and background state.
    void clearSessionProcessing(const QString &sessionID);
    void applyTaskProgress(const QString &sessionID, const OptionalString &agentName,
                           qint64 completed, qint64 total);
    void applyCloudAgentEvent(const QString &sessionID, const OptionalString &agentName,
                              const QString &agentID, const QString &statusWord,
                              const QString &activityText);
    void applyCloudPlanEvent(const QString &sessionID, const OptionalString &agentName,
                             const QString &planType, const QString &content, bool needsReview);

    // ---- Request rows: which conversation an approval or question waits in,
    // and the rows that wait (one mark covers approvals and questions alike).
    VD_OBSERVED(ChatEngineEvents, StringSet, awaitingApprovalRowIDs, AwaitingApprovalRowIDs);

public:
    const StringMap &approvalRequestRowIDs() const { return m_approvalRequestRowIDs; }
    const StringMap &questionRequestRowIDs() const { return m_questionRequestRowIDs; }
    void bindApprovalRequestRow(const QString &requestID, const QString &rowID);
    void bindQuestionRequestRow(const QString &requestID, const QString &rowID);
    // The person answered the request: its row is forgotten (the row stops
    // waiting once no approval or question request maps to it any more).
    void releaseApprovalRequestRow(const QString &requestID);
    void releaseQuestionRequestRow(const QString &requestID);
    // The requests waiting in row `oldID` wait in `newID` instead.
    void moveRequestRows(RequestTable table, const QString &oldID, const QString &newID);
    bool isRowAwaitingInteraction(const QString &rowID) const;
    void setAwaitingApproval(const QString &rowID, bool awaiting);
    // Drops the requests of a conversation: one promoted from its pending
    // id, one whose turn the person stopped, or whose turn the engine was
    // cut off in (its requests went with it). Each is withdrawn.
    void clearSessionRequests(const QString &sessionID, const OptionalString &otherID);
    // A request that no longer waits though no one answered it: its row
    // stops waiting, its card goes from the conversation, every saved state
    // and the island, a late repeat of it is ignored, and requestSettled
    // tells whoever else counts it.
    void withdrawRequest(RequestTable table, const QString &requestID);
    // The engine that asked is gone (it was started again): nothing it asked
    // waits any more, in any conversation.
    void withdrawAllRequests();
    bool isKnownPendingSession(const QString &localID) const;
    // Binds `first` as the pending id of `second` when `first` is ours.
    void bindPendingSessionIfNeeded(const QString &first, const QString &second);

    // ---- Run results.
    const QStringList &handledMessageReceivedIDs() const { return m_handledMessageReceivedIDs; }
    // Appends a handled received-message event id, keeping the newest 100.
    void noteHandledMessageReceivedID(const QString &eventID);
    // The sessions whose reply a turn of the app streamed to its end (the
    // turn runner and the skill recommendations note them), the newest 300.
    const StringSet &recentSSEDoneSessions() const { return m_recentSSEDoneSessions; }
    void noteStreamDoneSession(const QString &sessionID);
    // True when the mark was there (and is now consumed).
    bool consumeStreamDoneSession(const QString &sessionID);
    // The conversation on screen changes: no stream's end is remembered.
    void clearStreamDoneSessions();
    // The scheduled runs whose agent was told, the newest 256.
    const StringSet &scheduleRunAgentNotified() const { return m_scheduleRunAgentNotified; }
    void noteScheduleRunAgentNotified(const QString &runKey);
    // Forgets that the session's scheduled run was announced; true when it was.
    bool forgetEngineAnnouncedRun(const QString &sessionID);

    // ---- Approval notices: the toast's text for the engine's code, none
    // for a code it does not know.
    static OptionalString approvalNoticeText(const OptionalString &code,
                                             const OptionalString &tool);
    // The status row a tool event applies to: a running one with the event's
    // tool use id, else (no id) a running one of the same tool.
    static bool isRunningToolMatch(const ToolStatusEntry &entry, const OptionalString &toolUseId,
                                   const QString &name);
    // The engine's report of a turn this app streams itself (its local echo),
    // which the event dispatch ignores.
    bool isDadezizLocalEcho(const QString &sessionID, const QString &source,
                            const QString &agentName) const;

Q_SIGNALS:
    void backgroundStreamingStatusesChanged();
    void backgroundActivitySessionIDsChanged();
    void backgroundTaskScopesChanged();
    void awaitingApprovalRowIDsChanged();
    // The request waits no longer: answered here, settled by the engine or
    // withdrawn. The message inbox and Home follow it, so that no surface
    // counts what nothing waits for.
    void requestSettled(const QString &requestID);

private:
    // ---- The dispatch of single events.
    void drainEngineEvents();
    void handleApprovalRequest(const DaemonEvent::ApprovalRequest &event);
    void handleQuestionRequest(const DaemonEvent::QuestionRequest &event);
    void handleApprovalResolved(const DaemonEvent::ApprovalResolved &event);
    void handleQuestionResolved(const DaemonEvent::QuestionResolved &event);
    void handleApprovalNotice(const DaemonEvent::ApprovalNotice &event);
    void handleAgentReply(const DaemonEvent::AgentReply &event);
    void handleAgentError(const DaemonEvent::AgentError &event);
    void handleScheduleRun(const DaemonEvent::ScheduleRun &event);
    void handleHeartbeatAlert(const DaemonEvent::HeartbeatAlert &event);
    void handleEngineNotification(const DaemonEvent::Notification &event);
    void handleMessageReceived(const DaemonEvent::MessageReceived &event);
    void handleToolStatus(const DaemonEvent::ToolStatus &event);
    void handleAssistantText(const DaemonEvent::AssistantText &event);
    void handleSuggestionReady(const DaemonEvent::SuggestionReady &event);
    void handleDeliverable(const DaemonEvent::Deliverable &event);
    // With no status and not sending: background processing and a fresh status.
    void ensureLiveStatusOnScreen(const OptionalString &owner = std::nullopt);

    // ---- Approvals and questions from the engine.
    // The request already has a row; with a session id, the row and the
    // session are bound as a pending id and its real id.
    bool isKnownRequest(const StringMap &rows, const QString &requestID,
                        const OptionalString &sessionID);
    // The notification of an approval or question, posted when its session
    // is out of view.
    struct RequestNotification
    {
        QString identifier;
        QString title;
        QString body;
        platform::NotificationRequest::Sound sound;
        QVariantMap userInfo;
    };
    void notifyRequestInBackground(const QString &requestID, const OptionalString &sessionID,
                                   RequestNotification notification);
    // The island forgets the decided request; it stops being active and
    // loses its row, which is returned.
    OptionalString forgetResolvedRequest(RequestTable table, const QString &requestID);
    void cleanUpResolvedRow(const OptionalString &row);
    StringMap &requestRows(RequestTable table)
    {
        return table == RequestTable::approvals ? m_approvalRequestRowIDs : m_questionRequestRowIDs;
    }
    void bindRequestRow(StringMap &table, const QString &requestID, const QString &rowID);
    void releaseRequestRow(StringMap &table, const QString &requestID);

    // ---- Live status and the island feed.
    using StatusMutation = std::function<void(StreamingStatus &)>;
    void updateSessionStatus(const QString &sessionID, const OptionalString &agentName,
                             const StatusMutation &mutation);
    static void setTaskProgress(StreamingStatus &status, qint64 completed, qint64 total);
    static void upsertCloudAgent(StreamingStatus &status, const QString &agentID,
                                 const QString &statusWord, const QString &message,
                                 const QDateTime &now);
    void publishStatusToIsland(const QString &sessionID, const StreamingStatus &status,
                               const OptionalString &agentName);
    struct ToolStatusChange
    {
        QString name;
        QString statusWord;
        ToolRunStatus runStatus = ToolRunStatus::running;
        std::optional<double> elapsed;
        bool isError = false;
        OptionalString args;
        OptionalString preview;
        OptionalString toolUseId;
    };
    void applyToolStatusEvent(const QString &sessionID, const OptionalString &agentName,
                              const ToolStatusChange &change);
    void applyAssistantTextEvent(const QString &sessionID, const OptionalString &agentName,
                                 const QString &text);
    void applyUsageEvent(const QString &sessionID, const OptionalString &agentName,
                         const UsageSnapshot &usage);
    enum class RunStatusCategory { compactionStarted, compactionFinished, other };
    static RunStatusCategory runStatusCategory(const QString &code);
    // The run state a run-status event asks for.
    RunState runStateForEvent(const QString &code, const QString &detail) const;

    void syncBackgroundActivity(const QString &sessionID);

    DaemonChatViewModel &m_model;
    ChatEngineEventsHost &m_host;
    QPointer<EventStreamSubscription> m_engineEventSubscription;
    QStringList m_backgroundTaskScopeOrder;
    QStringList m_backgroundStatusOrder;
    bool m_backgroundProcessing = false;
    StringMap m_approvalRequestRowIDs;
    StringMap m_questionRequestRowIDs;
    QStringList m_handledMessageReceivedIDs;
    QStringList m_recentSSEDoneSessionOrder;
    StringSet m_recentSSEDoneSessions;
    QStringList m_scheduleRunAgentNotifiedOrder;
    StringSet m_scheduleRunAgentNotified;
};

} // namespace vantor
