#pragma once

#include "chat/model/ChatAgents.h"
#include "chat/model/ChatBranching.h"
#include "chat/model/ChatBrowserStatus.h"
#include "chat/model/ChatComposerDrafts.h"
#include "chat/model/ChatDeliverables.h"
#include "chat/model/ChatEngineEvents.h"
#include "chat/model/ChatModelTypes.h"
#include "chat/model/ChatNotifications.h"
#include "chat/model/ChatQueuedDrafts.h"
#include "chat/model/ChatRequestAnswers.h"
#include "chat/model/ChatRequestReplies.h"
#include "chat/model/ChatSavedLiveStates.h"
#include "chat/model/ChatSessionActions.h"
#include "chat/model/ChatSessionResultMarks.h"
#include "chat/model/ChatSessionSearch.h"
#include "chat/model/ChatSessionWindows.h"
#include "chat/model/ChatShareTasks.h"
#include "chat/model/ChatSidebarSessions.h"
#include "chat/model/ChatSkillRecommendations.h"
#include "chat/model/ChatStarterPrompts.h"
#include "chat/model/ChatStreamRegistry.h"
#include "chat/model/ChatTaskRequests.h"
#include "chat/model/ChatTurnRunner.h"
#include "chat/model/ChatWorkPlans.h"
#include "chat/model/ComposerInjections.h"
#include "chat/model/SessionHistoryConversion.h"
#include "chat/model/SessionScopedStores.h"
#include "chat/model/TurnContext.h"
#include "chat/planners/QueuedDraftDrain.h"
#include "chat/streaming/EventTextHelpers.h"
#include "chat/streaming/TranscriptHelpers.h"
#include "chat/streaming/TurnRows.h"
#include "core/AccountLimits.h"
#include "core/ChatContent.h"
#include "core/ExternalQueuedMessages.h"
#include "design/feedback/ErrorPresenter.h"
#include "design/feedback/KeptFailure.h"
#include "design/markdown/MarkdownCache.h"
#include "engine/client/DaemonClient.h"
#include "engine/history/SessionHistory.h"
#include "engine/records/EngineControlRecords.h"
#include "platform/AsyncGate.h"
#include "platform/Clock.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace vantor {

// The start of a stream or in-flight key whose conversation has no session id
// yet: "pending-local:" and the local id the model gave it.
inline constexpr QLatin1StringView kPendingLocalPrefix("pending-local:");

class AgentConfigCoordinator;
class DraftStorage;
class ProjectsStore;
class SessionIdentityRegistry;

namespace platform {
class Defaults;
}

// Replaceable services, so tests can run the chat session model on their own
// defaults file and clock. Null members take the process-wide ones.
struct DaemonChatViewModelEnvironment
{
    platform::Defaults *defaults = nullptr;
    platform::Clock *clock = nullptr;
    // The user's Dadeziz folder; empty for the usual one.
    QString defaultWorkFolder;
    // The locale starter prompts resolve for; empty for the system's.
    QString localeName;
};

// An observable property of the model itself (see ObservedProperty.h).
#define VD_CHAT_OBSERVED(Type, name, Name) VD_OBSERVED(DaemonChatViewModel, Type, name, Name)

// The one chat session model: the state of every open conversation, its limits
// and its persisted preferences. Lives on the GUI thread; asynchronous work
// resumes there before it touches state, and drops its result when a
// generation or stream token captured at its start is no longer current.
class DaemonChatViewModel : public QObject,
                            public DaemonChatViewModelTypes,
                            public TranscriptHelpers,
                            public EventTextHelpers,
                            public TurnRows,
                            private ChatEngineEventsHost,
                            private ChatSessionWindowsHost,
                            private ChatSessionActionsHost,
                            private ChatTurnRunnerHost
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The task surface store makes the chat model")

    Q_PROPERTY(vantor::ChatSidebarSessions *sidebarSessions READ sidebarSessions CONSTANT)
    Q_PROPERTY(vantor::ChatSessionWindows *sessionWindows READ sessionWindows CONSTANT)
    Q_PROPERTY(vantor::ChatSessionSearch *sessionSearch READ sessionSearch CONSTANT)
    Q_PROPERTY(vantor::ChatComposerDrafts *composerDrafts READ composerDrafts CONSTANT)
    Q_PROPERTY(vantor::ChatSkillRecommendations *skillRecommendations READ skillRecommendations
                       CONSTANT)
    Q_PROPERTY(vantor::ChatTurnRunner *turnRunner READ turnRunner CONSTANT)
    Q_PROPERTY(vantor::ChatEngineEvents *engineEvents READ engineEvents CONSTANT)
    Q_PROPERTY(vantor::ChatBrowserStatus *browserStatus READ browserStatus CONSTANT)
    Q_PROPERTY(vantor::ChatDeliverables *deliverables READ deliverables CONSTANT)
    Q_PROPERTY(vantor::ChatSessionResultMarks *sessionResultMarks READ sessionResultMarks CONSTANT)
    Q_PROPERTY(bool supportsGlobalScope READ supportsGlobalScope NOTIFY supportsGlobalScopeChanged)
    Q_PROPERTY(bool supportsAgentDefaultCWD READ supportsAgentDefaultCWD NOTIFY
                       supportsAgentDefaultCWDChanged)
    Q_PROPERTY(bool supportsFolderGrouping READ supportsFolderGrouping NOTIFY
                       supportsFolderGroupingChanged)
    Q_PROPERTY(bool supportsConversationContextActions READ supportsConversationContextActions
                       NOTIFY supportsConversationContextActionsChanged)
    Q_PROPERTY(bool resumedFromSidebar READ resumedFromSidebar NOTIFY resumedFromSidebarChanged)
    // The new task on screen stands where the conversation shown was deleted:
    // nothing the person opened, so its composer leaves the keyboard where
    // the person is (the row beside the one deleted). Until another
    // conversation or task is opened.
    Q_PROPERTY(bool replacesDeletedConversation READ replacesDeletedConversation NOTIFY
                       replacesDeletedConversationChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isSwitchingAgent READ isSwitchingAgent NOTIFY isSwitchingAgentChanged)
    Q_PROPERTY(bool isAwaitingContentRender READ isAwaitingContentRender NOTIFY
                       isAwaitingContentRenderChanged)
    Q_PROPERTY(bool didWebContentLoadFail READ didWebContentLoadFail NOTIFY
                       didWebContentLoadFailChanged)
    Q_PROPERTY(bool didDocumentLoadFail READ didDocumentLoadFail NOTIFY didDocumentLoadFailChanged)
    Q_PROPERTY(qint64 transcriptPublishRevision READ transcriptPublishRevision NOTIFY
                       transcriptPublishRevisionChanged)
    Q_PROPERTY(bool isSending READ isSending NOTIFY isSendingChanged)
    Q_PROPERTY(bool isCancelling READ isCancelling NOTIFY isCancellingChanged)
    Q_PROPERTY(quint64 scrollTrigger READ scrollTrigger NOTIFY scrollTriggerChanged)
    Q_PROPERTY(bool isAtBottom READ isAtBottom WRITE setIsAtBottom NOTIFY isAtBottomChanged)
    Q_PROPERTY(bool isInitialAgentLoadComplete READ isInitialAgentLoadComplete NOTIFY
                       isInitialAgentLoadCompleteChanged)
    Q_PROPERTY(bool showCreateAgent READ showCreateAgent NOTIFY showCreateAgentChanged)
    Q_PROPERTY(bool streamingActive READ streamingActive NOTIFY streamingActiveChanged)
    Q_PROPERTY(bool isMessagesViewVisible READ isMessagesViewVisible WRITE setIsMessagesViewVisible
                       NOTIFY isMessagesViewVisibleChanged)

public:
    using StringSet = QSet<QString>;
    using OptionalString = std::optional<QString>;
    using AgentList = QList<AgentItem>;
    using OptionalAgent = std::optional<AgentItem>;
    using PendingSessionList = QList<PendingSession>;
    using MessageList = QList<Message>;
    using QueuedDraftStore = SessionScopedQueueStore<QueuedDraftMessage>;
    using OptionalStreamingStatus = std::optional<StreamingStatus>;
    using PromptSuggestionStore = SessionScopedValueStore<QString>;

    // The project recorded for a session opened from the list.
    struct ResumedSessionProject
    {
        QString sessionID;
        QString project;
        bool operator==(const ResumedSessionProject &) const = default;
    };

    // The scroll anchor that asks for the end of the transcript; it stays put.
    static constexpr auto scrollToBottomAnchor = "_scroll-to-bottom";

    using Environment = DaemonChatViewModelEnvironment;

    // Starts no task, makes no engine call and reads no file or default.
    DaemonChatViewModel(AgentConfigCoordinator *agentConfigCoordinator, SessionHistory *history,
                        DraftStorage *draftStorage, QObject *parent = nullptr,
                        Environment environment = {});
    ~DaemonChatViewModel() override;

private:
    // Handle of a task the model started; cancel() makes it end without effect.
    using TaskHandle = platform::ScheduledCall;
    // The types of the quota and credits properties; readers take them as auto.
    using OptionalQuotaError = std::optional<QuotaError>;
    using OptionalCreditsError = std::optional<CreditsError>;

    // Limits, fixed for the run.
    static constexpr qint64 maxExternalQueuedItemsPerSession = 20;

public:
    // ==== The owned parts: each part's header says what it owns and who may
    // call it; views, tests and the other parts reach a part through these.
    // The sidebar's list, paging, filters, organisation and preferences.
    ChatSidebarSessions *sidebarSessions() const { return m_sidebarSessions.get(); }
    // Opening a session, its history windows, refreshes and reads ahead.
    ChatSessionWindows *sessionWindows() const { return m_sessionWindows.get(); }
    // The search of stored conversations and the matches on screen.
    ChatSessionSearch *sessionSearch() const { return m_sessionSearch.get(); }
    // The composer's injections and stored drafts.
    ChatComposerDrafts *composerDrafts() const { return m_composerDrafts.get(); }
    // Editing, deleting and taking back queued drafts.
    ChatQueuedDrafts *queuedDrafts() const { return m_queuedDrafts.get(); }
    // Rename, pin, favourite, move and delete of a session; suggestions.
    ChatSessionActions *sessionActions() const { return m_sessionActions.get(); }
    // The agents' load, lookups, creation, deletion and avatars.
    ChatAgents *chatAgents() const { return m_chatAgents.get(); }
    // The greeting, guide and starter prompts, the suggested follow-up.
    ChatStarterPrompts *starterPrompts() const { return m_starterPrompts.get(); }
    // Skill recommendations and the card's actions.
    ChatSkillRecommendations *skillRecommendations() const { return m_skillRecommendations.get(); }
    // The send, its per-turn event loop, stopping, edits, force sends, retries.
    ChatTurnRunner *turnRunner() const { return m_turnRunner.get(); }
    // The turns' stream tokens, cancel handles and delta buffer.
    ChatStreamRegistry *streamRegistry() const { return m_streams.get(); }
    // The live states of conversations the person left.
    ChatSavedLiveStates *savedLiveStates() const { return m_savedLiveStates.get(); }
    // The engine's global events: live status of other sessions, requests,
    // run results (it owns the subscription, which ends with the model).
    ChatEngineEvents *engineEvents() const { return m_engineEvents.get(); }
    // What became of each approval and question, with the answers shown.
    ChatRequestAnswers *requestAnswers() const { return m_requestAnswers.get(); }
    // System notifications, their sound and the island row of a turn.
    ChatNotifications *notifications() const { return m_notifications.get(); }
    // The unread and partial marks of finished sessions.
    ChatSessionResultMarks *sessionResultMarks() const { return m_sessionResultMarks.get(); }
    // The files each session's turns produced.
    ChatDeliverables *deliverables() const { return m_deliverables.get(); }
    // The engine's work plans by session.
    ChatWorkPlans *workPlans() const { return m_workPlans.get(); }
    // Whether the automation browser runs and shows; its window's toggle.
    ChatBrowserStatus *browserStatus() const { return m_browserStatus.get(); }
    // The person's replies to approvals and questions; answered cards.
    ChatRequestReplies *requestReplies() const { return m_requestReplies.get(); }
    // Branching the conversation at one of the assistant's answers.
    ChatBranching *branching() const { return m_branching.get(); }
    // The foreground hint and the answering open of task-window requests.
    ChatTaskRequests *taskRequests() const { return m_taskRequests.get(); }
    // Share tasks (the share sheet reads them as its ShareTaskHost).
    ChatShareTasks *shareTasks() const { return m_shareTasks.get(); }

    // ---- Collaborators (never replaced).
    AgentConfigCoordinator *agentConfigCoordinator() const { return m_agentConfigCoordinator; }
    SessionHistory *history() const { return m_history; }
    DraftStorage *draftStorage() const { return m_draftStorage; }
    DaemonClient &client() const { return *m_client; }
    MarkdownCache *markdownCache() const { return m_markdownCache; }
    SessionIdentityRegistry *sessionIdentityRegistry() const { return m_sessionIdentityRegistry; }
    QDateTime runtimeStartedAt() const { return m_runtimeStartedAt; }

    // Neighbours that are far away, set by the owner after creation.
    void setIslandAgentSink(IslandAgentSink *sink);
    // The projects store the sidebar's project grouping follows; the
    // application's shared one unless set.
    void setProjectsStore(ProjectsStore *store) { m_projectsStore = store; }
    ProjectsStore &projectsStore() const;

private:
    // ---- Agents and engine capabilities: the list, the selection and the
    // flags the views follow; their load, lookups, creation and deletion
    // are kept by the agents part (ChatAgents.h), reached through
    // chatAgents().
    VD_CHAT_OBSERVED(AgentList, agents, Agents);
    VD_CHAT_OBSERVED(OptionalAgent, selectedAgent, SelectedAgent);
    VD_CHAT_OBSERVED(bool, supportsGlobalScope, SupportsGlobalScope) = false;
    VD_CHAT_OBSERVED(bool, supportsAgentDefaultCWD, SupportsAgentDefaultCWD) = false;
    VD_CHAT_OBSERVED(bool, supportsFolderGrouping, SupportsFolderGrouping) = false;
    VD_CHAT_OBSERVED(bool, supportsConversationContextActions,
                     SupportsConversationContextActions) = false;

public:
    // ---- The conversation on screen.
    const OptionalString &currentSessionID() const { return m_currentSessionID; }
    // A real change also re-derives the current title.
    void setCurrentSessionID(OptionalString id);

    VD_CHAT_OBSERVED(OptionalString, currentSessionTitle, CurrentSessionTitle);

    // ---- Pending sessions and composing context.
    VD_CHAT_OBSERVED(OptionalString, currentPendingSessionLocalID, CurrentPendingSessionLocalID);
    VD_CHAT_OBSERVED(PendingSessionList, pendingSessions, PendingSessions);
    VD_CHAT_OBSERVED(WorkFolderSelection, workFolderSelection, WorkFolderSelection);

public:
    const OptionalString &composeProjectID() const { return m_composeProjectID; }
    // A real change also moves the pending session being composed to it.
    void setComposeProjectID(OptionalString id);

    // Announced on every assignment.
    const std::optional<ResumedSessionProject> &resumedSessionProject() const
    {
        return m_resumedSessionProject;
    }
    void setResumedSessionProject(std::optional<ResumedSessionProject> value);

    const OptionalString &currentSessionAgent() const { return m_currentSessionAgent; }
    void setCurrentSessionAgent(OptionalString name) { m_currentSessionAgent = std::move(name); }

    VD_CHAT_OBSERVED(bool, resumedFromSidebar, ResumedFromSidebar) = false;
    VD_CHAT_OBSERVED(bool, replacesDeletedConversation, ReplacesDeletedConversation) = false;

    // ---- Transcript and its page.
    VD_CHAT_OBSERVED(MessageList, messages, Messages);
    VD_CHAT_OBSERVED(bool, isLoading, IsLoading) = false;
    // The loading state belongs to an agent switch, which opens no session:
    // it ends in a new task's compose state (or hands the screen to a
    // session opened meanwhile). The new-session pane stays up through it.
    VD_CHAT_OBSERVED(bool, isSwitchingAgent, IsSwitchingAgent) = false;
    VD_CHAT_OBSERVED(bool, isAwaitingContentRender, IsAwaitingContentRender) = false;
    VD_CHAT_OBSERVED(bool, didWebContentLoadFail, DidWebContentLoadFail) = false;
    VD_CHAT_OBSERVED(bool, didDocumentLoadFail, DidDocumentLoadFail) = false;
    VD_CHAT_OBSERVED(qint64, transcriptPublishRevision, TranscriptPublishRevision) = 0;
    VD_CHAT_OBSERVED(bool, isSending, IsSending) = false;
    VD_CHAT_OBSERVED(bool, isCancelling, IsCancelling) = false;

    // ---- Queued drafts and external messages.
    VD_CHAT_OBSERVED(QueuedDraftStore, queuedDraftMessageStore, QueuedDraftMessageStore);
    VD_CHAT_OBSERVED(ExternalQueuedMessageStore, externalQueuedMessageStore,
                     ExternalQueuedMessageStore) {maxExternalQueuedItemsPerSession};

    // ---- Scrolling.
    VD_CHAT_OBSERVED(quint64, scrollTrigger, ScrollTrigger) = 0;
    VD_CHAT_OBSERVED(bool, isAtBottom, IsAtBottom) = true;

public:
    const OptionalString &scrollAnchorID() const { return m_scrollAnchorID; }
    // The transcript view takes the anchor when it scrolls; the bottom
    // marker stays in place.
    OptionalString takeScrollAnchor();

    // ---- Errors, quota and credits.
    VD_CHAT_OBSERVED(OptionalString, error, Error);

public:
    // A failure for the screen: `error` becomes its text, and the words a
    // person reads are chosen from its class (design::ErrorPresenter).
    void setFailure(const std::exception &failure);
    // The same for a failure shown inside a text of the model's own.
    void setFailure(const QString &text, const std::exception_ptr &failure);
    // The same with the words chosen by the caller, who knows more of what
    // failed than the failure's class says.
    void setFailure(const QString &text, const design::PresentedError &presented);
    // The presentation of the failure behind `error`; none when `error` was
    // set as a text (or changed since).
    std::optional<design::PresentedError> errorPresentation() const;
    VD_CHAT_OBSERVED(bool, isInitialAgentLoadComplete, IsInitialAgentLoadComplete) = false;
    VD_CHAT_OBSERVED(OptionalQuotaError, quotaError, QuotaError);
    VD_CHAT_OBSERVED(OptionalCreditsError, creditsError, CreditsError);

    // ---- Agent editing and live status.
    VD_CHAT_OBSERVED(OptionalString, editingAgent, EditingAgent);
    VD_CHAT_OBSERVED(bool, showCreateAgent, ShowCreateAgent) = false;

public:
    // Every store, equal or not and in place too, re-derives streamingActive.
    const OptionalStreamingStatus &streamingStatus() const { return m_streamingStatus; }
    void setStreamingStatus(OptionalStreamingStatus status);
    template<typename Change>
    void updateStreamingStatus(Change &&change)
    {
        change(m_streamingStatus);
        Q_EMIT streamingStatusChanged();
        syncStreamingActive();
    }
    bool streamingActive() const { return m_streamingActive; }

    // ---- Whether the messages view shows.
    VD_CHAT_OBSERVED(bool, isMessagesViewVisible, IsMessagesViewVisible) = false;

    // ---- Running streams.
    VD_CHAT_OBSERVED(StringSet, runningSessionIDs, RunningSessionIDs);
    VD_CHAT_OBSERVED(StringSet, runningPendingSessionIDs, RunningPendingSessionIDs);

public:
    // ---- Plain state read by the operations and by tests.
    qint64 sessionLoadGeneration() const { return m_sessionLoadGeneration; }
    qint64 bumpSessionLoadGeneration() { return ++m_sessionLoadGeneration; }
    qint64 selectAgentGeneration() const { return m_selectAgentGeneration; }
    bool isStreamActive() const { return m_isStreamActive; }
    // How long a request of a session whose turn on screen has not named its
    // session yet waits before it is found out of view.
    static constexpr qint64 kUnnamedTurnNotificationDelayMs = 1000;
    void setIsStreamActive(bool active) { m_isStreamActive = active; }
    // The monotonic time (Clock::monotonicMs) of the foreground stream's last event.
    void noteForegroundStreamEvent(const OptionalString &sessionKey);

    // base + "." + accountKey().
    QString accountScopedDefaultsKey(const QString &base) const;

    // ---- The environment the owned parts share with the model.
    platform::Defaults &defaults() const;
    platform::Clock &clock() const;
    // A stored list of texts (a lone text reads as a list of one).
    QStringList storedList(const QString &key) const;
    // "userEmail" lower-cased (untrimmed; "" stays ""), or "anonymous".
    QString accountKey() const;

    IslandAgentSink *islandAgentSink() const { return m_islandAgentSink; }

    // ---- Derived state and small operations.
    void replaceSidebarSessions(const QList<DaemonSession> &sessions);
    OptionalString sessionTitle(const QString &sessionID) const;
    OptionalString currentSessionScopeKey() const;
    // The composer draft's key: the session's, else the one new-task key;
    // none without a selected agent. A pending local id plays no part.
    OptionalString currentDraftKey() const;
    void applySessionAgentName(const OptionalString &agentName);
    void applyAgentDefaultWorkFolder(const AgentItem &agent);
    void applyComposeProjectID(const OptionalString &projectID);
    void rememberResumedSessionProject(const QString &sessionID, const OptionalString &project);
    bool isForegroundStreamLive() const;
    void requestScroll(const OptionalString &messageID);

    // ---- Shared rules.
    // True when a message with this exact id is in the transcript.
    bool containsMessage(const QString &messageID) const;
    // A new run state, except that compacting survives idle notices.
    static void applyRunState(StreamingStatus &status, const RunState &state);
    // True for tools that drive the automation browser.
    static bool isBrowserTool(const QString &toolName);

    // Background tasks with their delays and guards.
    // Runs `refresh` 0.5 s later unless another call came meanwhile, or the
    // session on screen or its load generation changed.
    void scheduleCurrentSessionRefresh(std::function<void()> refresh);
    // Once the engine started an automatic credit refill: runs `retry` after
    // the delay it asked for (at least 1 s). At most one retry is pending;
    // true when this call scheduled it.
    using RetryAction = std::function<QCoro::Task<>()>;
    bool scheduleRetryAfterRefill(const CreditsError &credits, RetryAction retry);
    bool isRetryingAfterRefill() const { return m_isRetryingAfterRefill; }
    // After publishing a transcript: flags a load failure when no render is
    // reported within 10 s for the same load.
    void startContentRenderWatchdog();

    // ---- Running tasks, dashboard snapshot and default folder.
    StringSet runningTaskSessionIDs() const;
    StringSet runningWorkSessionIDs() const;
    // The size of runningWorkSessionIDs, announced by runningWorkCountChanged
    // whenever a change of any of its inputs changes it.
    int runningWorkCount() const { return m_runningWorkCount; }
    QList<DashboardActiveTaskSnapshot> dashboardActiveTaskSnapshots() const;
    QString defaultWorkFolderPath() const;
    // The words the last turn's end left under it in the transcript
    // ("Stopped", "Interrupted"); empty for a turn that ended with its
    // reply. A screen reader is told the end as the transcript shows it.
    Q_INVOKABLE QString lastTurnEndWords() const;

    // ---- Composer-facing state.
    // The blocks an edited message's attachments are resent as; none when no
    // attachment converts. Image bytes are read only from the application's
    // own attachment folders, checked; other images go as file references.
    std::optional<QList<ContentBlockPayload>>
    contentBlocksFromAttachments(const std::optional<QList<Attachment>> &attachments) const;

    // ---- Derived state of the conversation on screen.
    OptionalString currentSessionProjectID() const;
    bool isCurrentSessionRunning() const;
    // The streaming status unless it belongs to another session; a blocked
    // status is logged, at most once per owner and session every
    // sessionIsolationLogIntervalMs.
    OptionalStreamingStatus visibleStreamingStatus() const;
    static constexpr qint64 sessionIsolationLogIntervalMs = 30 * 1000;
    bool isCurrentSessionFromMessagingChannel() const;
    // `id` is "<session id>-<number>", the form of engine-stored messages.
    static bool isPersistedMessageID(const QString &id, const OptionalString &sessionID);
    // Starts a fresh transcript load after the page failed to render; a
    // non-empty transcript gets the 10 s render watchdog. Returns the new
    // load generation.
    qint64 reloadTranscript();

    // ---- Queued-draft force send.
    const QueuedDraftDrainCoordinator &queuedDraftDrainCoordinator() const
    {
        return m_queuedDraftDrainCoordinator;
    }

private:
    // Owner and session pairs of blocked statuses, with the monotonic time
    // of their last log line.
    mutable QHash<QString, qint64> m_sessionIsolationLoggedAt;

    // ==== Turn streaming core: keys, the stream registry, saved live states,
    // request rows, background tables, result bookkeeping, notifications and
    // the island row of a turn.

public:
    // ---- Keys and the stream registry (the end of a turn, the release of
    // its keys and the binding of a pending key are the turn runner's).
    using RequestTable = ChatEngineEvents::RequestTable;

    // The key per-conversation stores file a conversation under: the pending
    // local id first, then the session, else the agent's new-task slot
    // ("pending:default" without an agent).
    static QString sessionScopeKey(const OptionalString &sessionID, const OptionalString &agentName,
                                   const OptionalString &pendingLocalID);
    // The engine session id a stream key stands for (a bound pending id gives
    // its real id); no key: the conversation on screen.
    OptionalString resolveSessionID(const OptionalString &streamKey) const;
    // The sending, streaming and cancelling flags of the conversation on
    // screen from the tables; `cancelled` resets them to idle instead.
    void refreshStreamingState(bool cancelled);
    // runningSessionIDs and runningPendingSessionIDs from the token table.
    void refreshRunningSessionIDs();
    // Points the requests of the old key's conversation at the new one's.
    void rebindRequestRows(const QString &oldKey, const QString &newKey, RequestTable table);
    // Runs `operation(value, bare id)` for a "session:" or "pending-local:"
    // key with a non-empty id; does nothing for any other key.
    template<typename Value, typename Operation>
    static void withSessionKeyID(const Value &value, const QString &key, Operation &&operation)
    {
        if (const OptionalString id = bareSessionKeyID(key); id && !id->isEmpty())
            operation(value, *id);
    }
    OptionalString pendingSessionTitle(const QString &localID) const;
    OptionalString pendingSessionCWD(const QString &localID) const;
    // Lets the new-task composer draft follow the task into its session.
    void authorizeNewTaskDraftCarry(const QString &sessionID);
    bool pendingNewSession() const { return m_pendingNewSession; }
    void setPendingNewSession(bool value) { m_pendingNewSession = value; }

private:
    // The text after "session:" or "pending-local:"; none for other keys.
    static OptionalString bareSessionKeyID(const QString &key);

public:
    // Whether the conversation on screen has state worth keeping when the
    // user leaves it.
    bool hasLiveStateToSave(const QString &key) const;
    // Saves the conversation on screen under `key` when it has live state
    // (always with `force`); otherwise forgets what the key had saved.
    void saveInFlightState(const QString &key, bool force);
    // Frees the key for the token and stops the streaming shown for it.
    void releaseStream(const QString &key, const QUuid &token);

private:
    // The key's saved state stops streaming; its transcript stays.
    void clearInFlightStreaming(const QString &key) override;

public:
    // ---- Request rows (which conversation an approval or question waits
    // in): kept by the engine-event part, reached through engineEvents().
    // Records the approval as decided and removes its card everywhere.
    void dropApprovalCard(const QString &requestID);

private:
    void dropQuestionCard(const QString &requestID);

public:
    // ---- Lookups and bookkeeping of a finished turn.
    // How a conversation is named in notifications and on the island.
    QString sessionDisplayTitle(const QString &sessionID, const OptionalString &agentName) const;
    // The conversation is not what the user is looking at.
    bool isSessionInBackground(const OptionalString &sessionID) const;
    // The agent of the conversation on screen, else the selected agent's
    // name when it has an id (never the default agent's).
    OptionalString activeAgentName() const;
    void clearSidebarSessionInProgress(const QString &sessionID);
    // Reloads the conversation on screen 0.5 s after the last request.
    void scheduleCurrentSessionRefresh();
    // A new pending conversation at the top of the list, made current.
    void createPendingSession();

    // Operations of the session list a test may put in place of the model's
    // own: an unset promotePendingSession settles the stopped pending key
    // (reconcilePendingStreamKey), so that a stopped first turn leaves its
    // conversation listed under the engine's id.
    struct SessionListOperations
    {
        std::function<void(const QString &key)> promotePendingSession;
    };
    void setSessionListOperations(SessionListOperations operations)
    {
        m_sessionListOperations = std::move(operations);
    }

private:
    void promotePendingSession(const QString &key) override;

public:
    // ==== Opening a session and its history windows: the open, the refresh
    // of the session on screen, earlier messages and jumps, the window cache
    // and the reads ahead of an open are kept by the session-windows part
    // (ChatSessionWindows.h), reached through sessionWindows().
    const QHash<QString, QList<ParsedCitation>> &messageCitations() const
    {
        return m_messageCitations;
    }
    const QHash<QString, UsageInfo> &pendingAssistantUsageBySession() const
    {
        return m_pendingAssistantUsageBySession;
    }
    void setPendingAssistantUsage(const QString &sessionID, const UsageInfo &usage)
    {
        m_pendingAssistantUsageBySession.insert(sessionID, usage);
    }

private:
    // Replaces the transcript; a non-empty one waits for the page's render
    // report (10 s watchdog).
    void publishTranscript(QList<Message> messages) override;
    void resetTranscriptRenderState() override;
    enum class ContentLoadFailure { webContent, document };
    void markContentLoadFailed(ContentLoadFailure failure);

public:
    // ---- Assistant identity and approval lookups.
    void applySessionTitleIfCurrent(const OptionalString &title, const QString &sessionID);
    // The tool of the oldest approval card for the request.
    OptionalString approvalToolName(const QString &requestID) const;

public:
    // ---- Live state and page reports around an open.
    void restoreInFlightState(const QString &key);
    void resumeQueuedDraftDrainIfReady();
    // The page rendered the transcript of load `generation`.
    void transcriptDidRender(std::optional<qint64> generation);
    void markDocumentLoadFailed();

    void clearDocumentLoadFailure();

private:
    void resetStreamingPresentation() override;

public:
    // ---- Conversation state: switching conversations, pending sessions,
    // lookups and the composer.
    // The start of every switch of the conversation on screen: a new load
    // generation (returned), empty window counters and page flags, and the
    // live state of the conversation being left saved under its key.
    qint64 beginConversationSwitch();
    void openPendingSession(const QString &localID);
    // Forgets the pending session and everything filed under its keys; the
    // screen shows another conversation when it was the one on screen.
    void discardPendingSession(const QString &localID);
    void startNewSession();
    void applyFirstPromptToPendingSession(const QString &text);
    void syncPendingSessionFolder();
    bool isInConversation() const;
    void appendToComposer(const QString &text);
    std::optional<DaemonWorkPlan> currentWorkPlan() const;
    std::optional<qint64> latestPersistedMessageIndex() const;

private:
    void forgetInFlightState(const OptionalString &key);
    // A new load generation (returned) with empty window counters and page
    // flags; the start of an open and of every switch.
    qint64 beginSessionLoad() override;
    // A fresh local id for a new task of the selected named agent.
    void prepareNewTaskCompose() override;
    // Makes the listed pending session the conversation on screen.
    void activatePendingSession(const QString &localID);
    void movePendingSessionToFront(const QString &localID);
    // What a discard forgets: the saved state, queued drafts, ready marks,
    // suggestions and composer draft under its keys, its entry and marks.
    void discardPendingSessionState(const QString &localID);
    // Offers the key's queued drafts to the composer, joined before its text.
    void returnQueuedDraftsToComposer(const QString &key);
    bool isPendingSessionUnused(const QString &localID) const;
    OptionalString resolveSessionIDThroughRegistry(const QString &sessionID) const;

public:
    // ---- Answers to approvals and questions, and the agent switch.
    // The outcome of a decision, an answer or a branch posted to the engine.
    using AnswerOutcome = ChatRequestReplies::AnswerOutcome;
    using QuestionAnswers = ChatRequestAnswers::QuestionAnswers;
    // Puts another agent's conversation on screen; a later switch takes over.
    QCoro::Task<> selectAgent(OptionalAgent agent);

    // ---- A stopped pending turn and an interrupted one.
    void reconcilePendingStreamKey(const OptionalString &key);
    void restoreInterruptedConversation(const OptionalString &restoredSessionID,
                                        const OptionalString &restoredPendingLocalID,
                                        const OptionalString &snapshotPendingLocalID,
                                        const QList<Message> &snapshot,
                                        const QHash<QString, QList<ParsedCitation>> &citations,
                                        const std::optional<PendingSession> &pendingSnapshot,
                                        const StringSet &protectedIDs);

    // ---- Turn support.
    OptionalString lastAssistantTextMessageID() const;
    static bool allToolsFinished(const QList<ToolEntrySnapshot> &entries);

private:
    void clearInFlightSendingFlags(const QString &key);
    // Waits max(1, delay) seconds on the model's clock, runs the retry and
    // clears isRetryingAfterRefill. Ends early when the model goes.
    QCoro::Task<> waitThenRetryAfterRefill(qint64 delaySeconds, RetryAction retry);

private:
    // Task bodies of the per-turn event loop.
    QCoro::Task<> preparseMarkdown(QString id, QString content) override;
    QCoro::Task<> refreshChromeStatusTask();

private:
    // The questions and approvals a stored conversation shows as answered
    // cards count as answered, with what was chosen.
    void adoptAnsweredQuestions(const ConvertedSessionHistory &history) override;

public:
    // ---- The queued drafts' drain.
    QueuedDraftDrainCoordinator &queuedDraftDrainCoordinator()
    {
        return m_queuedDraftDrainCoordinator;
    }

private:
    // The transcript of a deleted session leaves the screen
    // (ChatSessionActionsHost).
    void leaveDeletedConversation(bool clearComposeProject) override;
    bool m_leavingDeletedConversation = false;

    // ==== Global engine events: the subscription and its dispatch, live
    // status and the island feed, approvals and questions from the engine,
    // run results, skill recommendations, share tasks and prompt suggestions.

public:
    // ---- Live status of a session.
    // The app's own turn stream for the session on screen holds a token or
    // delivered an event less than 2 s ago.
    bool isForegroundStreamLive(const QString &sessionID) const;

private:
    // ---- What the engine-event part asks of the model (ChatEngineEventsHost).
    bool isRequestActive(RequestTable table, const QString &requestID) const override;
    void noteRequestActive(RequestTable table, const QString &requestID) override;
    void forgetRequestActive(RequestTable table, const QString &requestID) override;
    void forgetRequestMarks(RequestTable table, const QString &requestID) override;
    void showRequestCard(const Message &card, const QDateTime &now) override;
    void keepAnsweredCard(RequestTable table, const QString &requestID,
                          const OptionalString &decision) override;
    void dropRequestCard(RequestTable table, const QString &requestID) override;

    // ---- What the turn runner asks of the model (ChatTurnRunnerHost);
    // clearInFlightStreaming, prepareNewTaskCompose, promotePendingSession,
    // noteBrowserToolUsed, preparseMarkdown and replaceMessageCitations are
    // the model's own.
    using Citations = ChatSessionWindowsHost::Citations;
    InFlightSessionState *savedLiveState(const QString &key) override;
    void setMessageCitations(const QString &messageID, QList<ParsedCitation> citations) override
    {
        m_messageCitations.insert(messageID, std::move(citations));
    }
    bool markRequestActive(RequestTable table, const QString &requestID) override;

public:
Q_SIGNALS:
    void agentsChanged();
    void selectedAgentChanged();
    void supportsGlobalScopeChanged();
    void supportsAgentDefaultCWDChanged();
    void supportsFolderGroupingChanged();
    void supportsConversationContextActionsChanged();
    void currentSessionIDChanged();
    void currentSessionTitleChanged();
    void currentPendingSessionLocalIDChanged();
    void pendingSessionsChanged();
    void workFolderSelectionChanged();
    void composeProjectIDChanged();
    void resumedSessionProjectChanged();
    void resumedFromSidebarChanged();
    void replacesDeletedConversationChanged();
    void messagesChanged();
    void isLoadingChanged();
    void isSwitchingAgentChanged();
    void isAwaitingContentRenderChanged();
    void didWebContentLoadFailChanged();
    void didDocumentLoadFailChanged();
    void transcriptPublishRevisionChanged();
    void isSendingChanged();
    void isCancellingChanged();
    void queuedDraftMessageStoreChanged();
    void externalQueuedMessageStoreChanged();
    void scrollTriggerChanged();
    void isAtBottomChanged();
    void errorChanged();
    void isInitialAgentLoadCompleteChanged();
    void quotaErrorChanged();
    void creditsErrorChanged();
    void editingAgentChanged();
    void showCreateAgentChanged();
    void streamingStatusChanged();
    // A delta of the turn on screen went into the delta buffer.
    void streamedTextChanged();
    void streamingActiveChanged();
    void isMessagesViewVisibleChanged();
    void runningSessionIDsChanged();
    void runningPendingSessionIDsChanged();
    void runningWorkCountChanged();

private:
    // Recounts the sessions with work in progress after one of its inputs
    // changed.
    void recountRunningWork();

    void currentSessionIDDidChange(const OptionalString &previous);
    // ---- What the session-windows part asks of the model
    // (ChatSessionWindowsHost); beginSessionLoad, resetStreamingPresentation,
    // publishTranscript, resetTranscriptRenderState and adoptAnsweredQuestions
    // are the model's own.
    void forgetActiveRequests() override
    {
        m_requestAnswers->active(RequestTable::approvals).clear();
    }
    void forgetCurrentSessionAgent() override { m_currentSessionAgent.reset(); }
    void replaceMessageCitations(Citations citations) override
    {
        m_messageCitations = std::move(citations);
    }
    void addMessageCitations(const Citations &citations) override;
    void dropPendingAssistantUsage(const QString &sessionID, const UsageInfo &usage) override;
    void syncStreamingActive();
    void syncPendingSessionProjectID();
    QString canonicalSessionID(const QString &id) const;
    // Marks the streaming status and refreshes the browser status.
    void noteBrowserToolUsed(const QString &toolName) override;

    // Collaborators.
    AgentConfigCoordinator *m_agentConfigCoordinator = nullptr;
    SessionHistory *m_history = nullptr;
    DraftStorage *m_draftStorage = nullptr;
    std::unique_ptr<DaemonClient> m_client;
    MarkdownCache *m_markdownCache = nullptr;
    SessionIdentityRegistry *m_sessionIdentityRegistry = nullptr;
    IslandAgentSink *m_islandAgentSink = nullptr;
    ProjectsStore *m_projectsStore = nullptr;
    // The owned parts: declared before the model's own state, they go after it.
    std::unique_ptr<ChatSidebarSessions> m_sidebarSessions;
    std::unique_ptr<ChatSessionWindows> m_sessionWindows;
    std::unique_ptr<ChatSkillRecommendations> m_skillRecommendations;
    std::unique_ptr<ChatSessionSearch> m_sessionSearch;
    std::unique_ptr<ChatComposerDrafts> m_composerDrafts;
    std::unique_ptr<ChatSessionActions> m_sessionActions;
    std::unique_ptr<ChatTaskRequests> m_taskRequests;
    std::unique_ptr<ChatBranching> m_branching;
    std::unique_ptr<ChatRequestReplies> m_requestReplies;
    std::unique_ptr<ChatBrowserStatus> m_browserStatus;
    std::unique_ptr<ChatQueuedDrafts> m_queuedDrafts;
    std::unique_ptr<ChatStarterPrompts> m_starterPrompts;
    std::unique_ptr<ChatNotifications> m_notifications;
    std::unique_ptr<ChatSessionResultMarks> m_sessionResultMarks;
    std::unique_ptr<ChatDeliverables> m_deliverables;
    std::unique_ptr<ChatAgents> m_chatAgents;
    // The engine-event part hands it progress: it goes after that part.
    std::unique_ptr<ChatShareTasks> m_shareTasks;
    std::unique_ptr<ChatWorkPlans> m_workPlans;
    std::unique_ptr<ChatRequestAnswers> m_requestAnswers;
    // Before the runner, which reaches it: it goes after the runner.
    std::unique_ptr<ChatStreamRegistry> m_streams;
    // After the registry and the request answers, which it reads.
    std::unique_ptr<ChatSavedLiveStates> m_savedLiveStates;
    std::unique_ptr<ChatTurnRunner> m_turnRunner;
    std::unique_ptr<ChatEngineEvents> m_engineEvents;
    SessionListOperations m_sessionListOperations;
    Environment m_environment;
    QDateTime m_runtimeStartedAt;

    // Observable state with hand-written setters.
    OptionalString m_currentSessionID;
    OptionalString m_composeProjectID;
    std::optional<ResumedSessionProject> m_resumedSessionProject;
    OptionalStreamingStatus m_streamingStatus;
    bool m_streamingActive = false;
    int m_runningWorkCount = 0;

    // Plain state: never announced; only the operations read it.
    OptionalString m_currentSessionAgent;
    QueuedDraftDrainCoordinator m_queuedDraftDrainCoordinator;
    OptionalString m_scrollAnchorID;
    bool m_isRetryingAfterRefill = false;
    QHash<QString, UsageInfo> m_pendingAssistantUsageBySession;
    std::optional<qint64> m_lastForegroundSSEEventAt;
    OptionalString m_lastForegroundSSESessionKey;
    QHash<QString, QList<ParsedCitation>> m_messageCitations;
    // The text of the failure presented, with its presentation.
    design::KeptFailure m_errorPresentation;
    qint64 m_selectAgentGeneration = 0;
    qint64 m_sessionLoadGeneration = 0;
    TaskHandle m_refreshSessionTask;
    bool m_isStreamActive = false;
    TaskHandle m_eventSubscriptionTask;
    bool m_pendingNewSession = false;
};

#undef VD_CHAT_OBSERVED

} // namespace vantor
