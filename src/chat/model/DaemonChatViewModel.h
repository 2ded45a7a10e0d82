#pragma once

#include "chat/model/ChatModelCollaborators.h"
#include "chat/model/ChatModelTypes.h"
#include "chat/model/ComposerInjections.h"
#include "chat/model/SendOutcome.h"
#include "chat/model/SessionActionFailure.h"
#include "chat/model/SessionHistoryConversion.h"
#include "chat/model/SessionScopedStores.h"
#include "chat/model/TurnContext.h"
#include "chat/planners/QueuedDraftDrain.h"
#include "chat/sharing/ShareTaskHost.h"
#include "chat/sidebar/SessionListOrganization.h"
#include "chat/sidebar/SessionProjectGrouping.h"
#include "chat/sidebar/SidebarSessionPager.h"
#include "chat/streaming/EventTextHelpers.h"
#include "chat/streaming/TranscriptHelpers.h"
#include "chat/streaming/TurnRows.h"
#include "core/AccountLimits.h"
#include "core/ChatContent.h"
#include "core/ExternalQueuedMessages.h"
#include "core/Message.h"
#include "core/SessionResources.h"
#include "design/feedback/ErrorPresenter.h"
#include "design/feedback/KeptFailure.h"
#include "design/markdown/MarkdownCache.h"
#include "design/markdown/SourcesParser.h"
#include "engine/agents/AgentGuides.h"
#include "engine/client/DaemonClient.h"
#include "engine/history/SessionHistory.h"
#include "engine/history/SessionScope.h"
#include "engine/records/DaemonSession.h"
#include "engine/records/DaemonWorkPlan.h"
#include "engine/records/EngineControlRecords.h"
#include "engine/records/SkillRecommendation.h"
#include "engine/streams/DaemonEvent.h"
#include "engine/streams/StreamEvent.h"
#include "platform/AsyncGate.h"
#include "platform/Clock.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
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
class DaemonClient;
class DraftStorage;
class EventStreamSubscription;
class EventStreamClient;
class MarkdownCache;
class ProjectsStore;
class SessionHistory;
class SessionIdentityRegistry;
class SSEEventStream;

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

// An observable property: a getter, a setter that announces only a real
// change, and an in-place update that always announces. The change signal is
// declared by hand below (moc must see it).
#define VD_CHAT_OBSERVED(Type, name, Name)                                               \
public:                                                                                  \
    const Type &name() const                                                             \
    {                                                                                    \
        return m_##name;                                                                 \
    }                                                                                    \
    void set##Name(Type value)                                                           \
    {                                                                                    \
        assignObserved(m_##name, std::move(value), &DaemonChatViewModel::name##Changed); \
    }                                                                                    \
    template<typename Change>                                                            \
    void update##Name(Change &&change)                                                   \
    {                                                                                    \
        change(m_##name);                                                                \
        Q_EMIT name##Changed();                                                          \
    }                                                                                    \
                                                                                         \
private:                                                                                 \
    Type m_##name

// The one chat session model: the state of every open conversation, its limits
// and its persisted preferences. Lives on the GUI thread; asynchronous work
// resumes there before it touches state, and drops its result when a
// generation or stream token captured at its start is no longer current.
class DaemonChatViewModel : public QObject,
                            public DaemonChatViewModelTypes,
                            public TranscriptHelpers,
                            public EventTextHelpers,
                            public TurnRows,
                            public ShareTaskHost
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The task surface store makes the chat model")

    Q_PROPERTY(bool supportsGlobalScope READ supportsGlobalScope NOTIFY supportsGlobalScopeChanged)
    Q_PROPERTY(bool supportsAgentDefaultCWD READ supportsAgentDefaultCWD NOTIFY
                       supportsAgentDefaultCWDChanged)
    Q_PROPERTY(bool supportsFolderGrouping READ supportsFolderGrouping NOTIFY
                       supportsFolderGroupingChanged)
    Q_PROPERTY(bool supportsConversationContextActions READ supportsConversationContextActions
                       NOTIFY supportsConversationContextActionsChanged)
    Q_PROPERTY(bool isLoadingMoreSessions READ isLoadingMoreSessions NOTIFY
                       isLoadingMoreSessionsChanged)
    Q_PROPERTY(qint64 deliverableTick READ deliverableTick NOTIFY deliverableTickChanged)
    Q_PROPERTY(bool resumedFromSidebar READ resumedFromSidebar NOTIFY resumedFromSidebarChanged)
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
    Q_PROPERTY(QString searchQuery READ searchQuery WRITE setSearchQuery NOTIFY searchQueryChanged)
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY isSearchingChanged)
    Q_PROPERTY(QStringList searchMatchIDs READ searchMatchIDs NOTIFY searchMatchIDsChanged)
    Q_PROPERTY(qint64 searchMatchIndex READ searchMatchIndex NOTIFY searchMatchIndexChanged)
    Q_PROPERTY(bool showCreateAgent READ showCreateAgent NOTIFY showCreateAgentChanged)
    Q_PROPERTY(bool streamingActive READ streamingActive NOTIFY streamingActiveChanged)
    Q_PROPERTY(bool isBrowserVisible READ isBrowserVisible NOTIFY isBrowserVisibleChanged)
    Q_PROPERTY(bool isChromeRunning READ isChromeRunning NOTIFY isChromeRunningChanged)
    Q_PROPERTY(bool isMessagesViewVisible READ isMessagesViewVisible WRITE setIsMessagesViewVisible
                       NOTIFY isMessagesViewVisibleChanged)
    Q_PROPERTY(QStringList completedUnreadSessionIDs READ completedUnreadSessionIDs NOTIFY
                       completedUnreadSessionIDsChanged)
    Q_PROPERTY(QStringList partialSessionIDs READ partialSessionIDs NOTIFY partialSessionIDsChanged)
    Q_PROPERTY(bool isLoadingEarlierMessages READ isLoadingEarlierMessages NOTIFY
                       isLoadingEarlierMessagesChanged)
    Q_PROPERTY(bool hasEarlierMessages READ hasEarlierMessages NOTIFY hasEarlierMessagesChanged)

public:
    // Handle of a task the model started; cancel() makes it end without effect.
    using TaskHandle = platform::ScheduledCall;

    using StringSet = QSet<QString>;
    using StringMap = QHash<QString, QString>;
    using OptionalString = std::optional<QString>;
    using AgentList = QList<AgentItem>;
    using OptionalAgent = std::optional<AgentItem>;
    using ProjectList = QList<DaemonSessionProject>;
    using ProjectOptionList = QList<SessionProjectOption>;
    using SkillRecommendationMap = QHash<QString, SkillRecommendation>;
    using SkillPhaseMap = QHash<QString, SkillRecommendationPhase>;
    using WorkPlanMap = QHash<QString, DaemonWorkPlan>;
    using BoolMap = QHash<QString, bool>;
    using DeliverableMap = QHash<QString, QList<SessionResource>>;
    using PendingSessionList = QList<PendingSession>;
    using MessageList = QList<Message>;
    using QueuedDraftStore = SessionScopedQueueStore<QueuedDraftMessage>;
    using OptionalQuotaError = std::optional<QuotaError>;
    using OptionalCreditsError = std::optional<CreditsError>;
    using SearchResultList = QList<SearchResult>;
    using OptionalStreamingStatus = std::optional<StreamingStatus>;
    using ShareTaskStateMap = QHash<QString, ShareTaskState>;
    using OptionalShareNotice = std::optional<ShareCompletedNotice>;
    using OptionalTextInjection = std::optional<ComposerTextInjection>;
    using OptionalAttachmentInjection = std::optional<ComposerAttachmentInjection>;
    using OptionalReplyAnchorInjection = std::optional<ReplyAnchorInjection>;
    using OptionalComposerSeed = std::optional<ComposerSeed>;
    using GuidePromptMap = QHash<QString, QList<GuidePrompt>>;
    using PromptSuggestionStore = SessionScopedValueStore<QString>;
    using StreamingStatusMap = QHash<QString, StreamingStatus>;
    using SessionScopeMap = QHash<QString, SessionScope>;

    // The project recorded for a session opened from the list.
    struct ResumedSessionProject
    {
        QString sessionID;
        QString project;
        bool operator==(const ResumedSessionProject &) const = default;
    };

    // A one-shot permission to carry the composer draft from one key to another.
    struct DraftCarry
    {
        std::optional<QString> from;
        QString to;
    };

    // Limits, fixed for the run.
    static constexpr qsizetype shareTaskStatesCap = 20;
    static constexpr qsizetype backgroundTaskScopesCap = 40;
    static constexpr qsizetype backgroundStatusesCap = 20;
    static constexpr qsizetype maxCachedSessions = 6;
    static constexpr qsizetype maxInFlightSessionStates = 10;
    static constexpr qsizetype maxResolvedRequestIDCount = 300;
    static constexpr qsizetype maxRecentSSEDoneSessionCount = 300;
    static constexpr qsizetype maxScheduleRunAgentNotifiedCount = 256;
    static constexpr qsizetype maxHandledMessageReceivedIDs = 100;
    static constexpr qsizetype maxSessionResultMarks = 100;
    static constexpr qint64 maxExternalQueuedItemsPerSession = 20;
    static constexpr int maxPromptSuggestions = 50;

    // The scroll anchor that asks for the end of the transcript; it stays put.
    static constexpr auto scrollToBottomAnchor = "_scroll-to-bottom";

    using Environment = DaemonChatViewModelEnvironment;

    // Starts no task, makes no engine call and reads no file or default.
    DaemonChatViewModel(AgentConfigCoordinator *agentConfigCoordinator, SessionHistory *history,
                        DraftStorage *draftStorage, QObject *parent = nullptr,
                        Environment environment = {});
    ~DaemonChatViewModel() override;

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
    void setAgentAvatarPrefetcher(AgentAvatarPrefetcher *prefetcher)
    {
        m_agentAvatarPrefetcher = prefetcher;
    }
    // How many avatar image addresses an agent load hands to the prefetcher.
    static constexpr qsizetype maxPrefetchedAgentAvatars = 80;

    // ---- Agents, sidebar pager and engine capabilities.
    VD_CHAT_OBSERVED(AgentList, agents, Agents);
    VD_CHAT_OBSERVED(OptionalAgent, selectedAgent, SelectedAgent);
    VD_CHAT_OBSERVED(bool, supportsGlobalScope, SupportsGlobalScope) = false;
    VD_CHAT_OBSERVED(bool, supportsAgentDefaultCWD, SupportsAgentDefaultCWD) = false;
    VD_CHAT_OBSERVED(bool, supportsFolderGrouping, SupportsFolderGrouping) = false;
    VD_CHAT_OBSERVED(bool, supportsConversationContextActions,
                     SupportsConversationContextActions) = false;

public:
    // Announced on every assignment: the pager has no equality.
    const SidebarSessionPager &sidebarSessionPager() const { return m_sidebarSessionPager; }
    void setSidebarSessionPager(SidebarSessionPager pager);
    template<typename Change>
    void updateSidebarSessionPager(Change &&change)
    {
        change(m_sidebarSessionPager);
        Q_EMIT sidebarSessionPagerChanged();
    }

    // ---- Sidebar list, paging, filters and organisation.
    // Assigning either rebuilds the project options, equal or not.
    const ProjectList &availableSessionProjects() const { return m_availableSessionProjects; }
    void setAvailableSessionProjects(ProjectList projects);
    const StringSet &pinnedProjectIDs() const { return m_pinnedProjectIDs; }
    void setPinnedProjectIDs(StringSet ids);
    template<typename Change>
    void updatePinnedProjectIDs(Change &&change)
    {
        change(m_pinnedProjectIDs);
        Q_EMIT pinnedProjectIDsChanged();
        rebuildSessionProjectOptions();
    }

    VD_CHAT_OBSERVED(SessionListOrganization, sessionListOrganization,
                     SessionListOrganization) = SessionListOrganization::byDate;
    VD_CHAT_OBSERVED(OptionalString, sidebarProjectFilterID, SidebarProjectFilterID);
    VD_CHAT_OBSERVED(SidebarSessionStatusFilter, sidebarStatusFilter,
                     SidebarStatusFilter) = SidebarSessionStatusFilter::all;
    VD_CHAT_OBSERVED(OptionalString, expandedProjectID, ExpandedProjectID);
    VD_CHAT_OBSERVED(OptionalString, expandedProjectEntityID, ExpandedProjectEntityID);
    VD_CHAT_OBSERVED(OptionalString, expandedTimeBucket, ExpandedTimeBucket);
    VD_CHAT_OBSERVED(ProjectOptionList, sessionProjectOptions, SessionProjectOptions);
    VD_CHAT_OBSERVED(bool, isLoadingMoreSessions, IsLoadingMoreSessions) = false;
    VD_CHAT_OBSERVED(StringSet, loadingProjectIDs, LoadingProjectIDs);
    VD_CHAT_OBSERVED(StringMap, projectLoadErrors, ProjectLoadErrors);
    VD_CHAT_OBSERVED(StringSet, loadingProjectEntityIDs, LoadingProjectEntityIDs);
    VD_CHAT_OBSERVED(StringMap, projectEntityLoadErrors, ProjectEntityLoadErrors);
    VD_CHAT_OBSERVED(OptionalAgent, sidebarAgentFilter, SidebarAgentFilter);

public:
    // ---- Sidebar session loading and paging. Every load remembers the
    // sidebar generation it started under and drops its answer once a reload
    // took a newer one (or the filters it was made for changed).
    static constexpr qint64 sidebarPageSize = 20;
    static constexpr int sidebarPageAttempts = 3;
    static constexpr qint64 sidebarRetryDelayMs = 1000;
    static constexpr qint64 sidebarHeadReconcileDelayMs = 200;

    // Takes a new generation and loads the first page for the filters in
    // force: the agent's sessions (without paging) under an agent filter,
    // else the first page of the whole list. Three attempts one second apart;
    // "Could not load sessions" only when the list stays empty. True when the
    // page was applied for the current generation.
    QCoro::Task<bool> reloadSidebarSessions();
    // Without folder support first drops the folder filter, the summaries,
    // their errors and every load-more; then reloads.
    QCoro::Task<> refreshSidebarSessions();
    // The next page of the whole list (none under an agent filter); a failure
    // shows nothing and leaves the cursor for the next try.
    QCoro::Task<> loadMoreSidebarSessions();
    // The next page of one folder group or project group; one attempt, its
    // failure kept per group.
    QCoro::Task<> loadMoreProjectSessions(QString folderID);
    QCoro::Task<> loadMoreProjectEntitySessions(QString projectID);
    bool canLoadMoreProjectSessions(const QString &folderID) const;
    bool isProjectAwaitingFirstPage(const QString &folderID) const;
    bool canLoadMoreProjectEntitySessions(const QString &projectID) const;
    bool isProjectEntityAwaitingFirstPage(const QString &projectID) const;
    // A session with new activity moves to the top; the head of the list is
    // refreshed 0.2 s later when it was listed or the agent filter admits it.
    void promoteSessionInSidebar(const QString &sessionID, const OptionalString &agentName);
    // The folder summaries of an applied page (only with folder support).
    void applySessionProjects(const ProjectList &projects);
    // Merges the newest page into the list 0.2 s after the last call.
    void scheduleSidebarHeadReconcile();
    // Set by the sidebar view once its first reload succeeded.
    bool didInitialSidebarLoad() const { return m_didInitialSidebarLoad; }
    void setDidInitialSidebarLoad(bool loaded) { m_didInitialSidebarLoad = loaded; }
    // Project id to its session count from the projects store; empty when
    // the engine keeps no projects.
    QHash<QString, qint64> projectEntitySessionCounts() const;

    // ---- Sidebar organisation and filters.
    // Compared by id; a change reloads the list. Not persisted.
    QCoro::Task<> setSidebarAgentFilterAndReload(OptionalAgent agent);
    // Only with folder support and a real change: stores, persists, reloads.
    QCoro::Task<> setSidebarProjectFilter(OptionalString folderID);
    void togglePinnedProject(const QString &folderID);
    // None, empty or "default" is the default agent's session.
    bool sidebarShowsSessionOfAgent(const OptionalString &agentName) const;
    bool sessionBelongsToSelectedAgent(const OptionalString &agentName) const;
    QString sidebarAgentTag(const OptionalString &agentName) const;
    QString sessionProjectTitle(const OptionalString &cwd) const;
    AgentItem sidebarAgentItem(const OptionalString &agentName) const;

    // ---- Current session, skill recommendations, work plans and deliverables.
public:
    const OptionalString &currentSessionID() const { return m_currentSessionID; }
    // A real change also re-derives the current title.
    void setCurrentSessionID(OptionalString id);

    VD_CHAT_OBSERVED(OptionalString, currentSessionTitle, CurrentSessionTitle);
    VD_CHAT_OBSERVED(SkillRecommendationMap, skillRecommendationsBySession,
                     SkillRecommendationsBySession);
    VD_CHAT_OBSERVED(SkillPhaseMap, skillRecommendationPhases, SkillRecommendationPhases);
    VD_CHAT_OBSERVED(WorkPlanMap, workPlansBySession, WorkPlansBySession);
    VD_CHAT_OBSERVED(BoolMap, workPlanCollapseOverrides, WorkPlanCollapseOverrides);
    VD_CHAT_OBSERVED(StringSet, workPlanLocallyClosedPlanIDs, WorkPlanLocallyClosedPlanIDs);
    VD_CHAT_OBSERVED(DeliverableMap, liveDeliverables, LiveDeliverables);
    VD_CHAT_OBSERVED(qint64, deliverableTick, DeliverableTick) = 0;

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
    // The presentation of the failure behind `error`; none when `error` was
    // set as a text (or changed since).
    std::optional<design::PresentedError> errorPresentation() const;
    VD_CHAT_OBSERVED(bool, isInitialAgentLoadComplete, IsInitialAgentLoadComplete) = false;
    VD_CHAT_OBSERVED(OptionalQuotaError, quotaError, QuotaError);
    VD_CHAT_OBSERVED(OptionalCreditsError, creditsError, CreditsError);

    // ---- Search.
    VD_CHAT_OBSERVED(QString, searchQuery, SearchQuery);

public:
    // Announced on every assignment.
    const SearchResultList &searchResults() const { return m_searchResults; }
    void setSearchResults(SearchResultList results);

    VD_CHAT_OBSERVED(bool, isSearching, IsSearching) = false;
    VD_CHAT_OBSERVED(QStringList, searchMatchIDs, SearchMatchIDs);
    VD_CHAT_OBSERVED(qint64, searchMatchIndex, SearchMatchIndex) = 0;
    VD_CHAT_OBSERVED(OptionalString, activeSearchQuery, ActiveSearchQuery);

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

    // ---- Sharing.
    VD_CHAT_OBSERVED(ShareTaskStateMap, shareTaskStates, ShareTaskStates);
    VD_CHAT_OBSERVED(StringSet, sessionsWithActiveShareSheet, SessionsWithActiveShareSheet);
    VD_CHAT_OBSERVED(OptionalShareNotice, shareCompletedNotice, ShareCompletedNotice);

    // ---- Composer injections, guide prompts, suggestions and drafts.
    VD_CHAT_OBSERVED(OptionalTextInjection, composerInjection, ComposerInjection);
    VD_CHAT_OBSERVED(OptionalAttachmentInjection, attachmentInjection, AttachmentInjection);
    VD_CHAT_OBSERVED(OptionalReplyAnchorInjection, replyAnchorInjection, ReplyAnchorInjection);
    VD_CHAT_OBSERVED(OptionalComposerSeed, pendingComposerSeed, PendingComposerSeed);
    VD_CHAT_OBSERVED(GuidePromptMap, agentGuidePromptsByName, AgentGuidePromptsByName);
    VD_CHAT_OBSERVED(PromptSuggestionStore, sessionPromptSuggestions,
                     SessionPromptSuggestions) {maxPromptSuggestions};

    // ---- Browser and result marks.
    VD_CHAT_OBSERVED(bool, isBrowserVisible, IsBrowserVisible) = false;
    VD_CHAT_OBSERVED(bool, isChromeRunning, IsChromeRunning) = false;
    VD_CHAT_OBSERVED(bool, isMessagesViewVisible, IsMessagesViewVisible) = false;
    VD_CHAT_OBSERVED(QStringList, completedUnreadSessionIDs, CompletedUnreadSessionIDs);
    VD_CHAT_OBSERVED(QStringList, partialSessionIDs, PartialSessionIDs);
    VD_CHAT_OBSERVED(OptionalString, browserToggleError, BrowserToggleError);

    // ---- Background sessions.
    VD_CHAT_OBSERVED(StreamingStatusMap, backgroundStreamingStatuses, BackgroundStreamingStatuses);
    VD_CHAT_OBSERVED(StringSet, backgroundActivitySessionIDs, BackgroundActivitySessionIDs);
    VD_CHAT_OBSERVED(SessionScopeMap, backgroundTaskScopes, BackgroundTaskScopes);

    // ---- History windows.
    VD_CHAT_OBSERVED(bool, isLoadingEarlierMessages, IsLoadingEarlierMessages) = false;
    VD_CHAT_OBSERVED(bool, hasEarlierMessages, HasEarlierMessages) = false;

    // ---- Running streams.
    VD_CHAT_OBSERVED(StringSet, runningSessionIDs, RunningSessionIDs);
    VD_CHAT_OBSERVED(StringSet, runningPendingSessionIDs, RunningPendingSessionIDs);
    VD_CHAT_OBSERVED(StringSet, awaitingApprovalRowIDs, AwaitingApprovalRowIDs);

public:
    // ---- Plain state read by the operations and by tests.
    qint64 sidebarLoadGeneration() const { return m_sidebarLoadGeneration; }
    qint64 bumpSidebarLoadGeneration() { return ++m_sidebarLoadGeneration; }
    qint64 sessionLoadGeneration() const { return m_sessionLoadGeneration; }
    qint64 bumpSessionLoadGeneration() { return ++m_sessionLoadGeneration; }
    qint64 selectAgentGeneration() const { return m_selectAgentGeneration; }
    const OptionalString &rehydratedSessionBrowseScope() const
    {
        return m_rehydratedSessionBrowseScope;
    }
    const StringSet &resolvedRequestIDs() const { return m_resolvedRequestIDs; }
    const QStringList &resolvedRequestIDOrder() const { return m_resolvedRequestIDOrder; }
    const StringSet &resolvedQuestionRequestIDs() const { return m_resolvedQuestionRequestIDs; }
    const StringSet &recentSSEDoneSessions() const { return m_recentSSEDoneSessions; }
    const StringSet &scheduleRunAgentNotified() const { return m_scheduleRunAgentNotified; }
    const QStringList &handledMessageReceivedIDs() const { return m_handledMessageReceivedIDs; }
    const QHash<QString, CachedSessionWindow> &cachedSessionWindows() const
    {
        return m_cachedSessionWindows;
    }
    const QStringList &sessionCacheOrder() const { return m_sessionCacheOrder; }
    const QStringList &shareTaskStateOrder() const { return m_shareTaskStateOrder; }
    const QStringList &backgroundTaskScopeOrder() const { return m_backgroundTaskScopeOrder; }
    const QStringList &backgroundStatusOrder() const { return m_backgroundStatusOrder; }
    const QHash<QString, InFlightSessionState> &inFlightSessionStates() const
    {
        return m_inFlightSessionStates;
    }
    const QStringList &inFlightSessionOrder() const { return m_inFlightSessionOrder; }
    const QHash<QString, QUuid> &streamingTokensBySession() const
    {
        return m_streamingTokensBySession;
    }
    const StringSet &guidePromptsFetchInFlight() const { return m_guidePromptsFetchInFlight; }
    const QHash<QString, QDateTime> &guidePromptsLastFailedAt() const
    {
        return m_guidePromptsLastFailedAt;
    }
    qint64 loadedSessionMessageCount() const { return m_loadedSessionMessageCount; }
    qint64 totalSessionMessageCount() const { return m_totalSessionMessageCount; }
    void setSessionMessageCounts(qint64 loaded, qint64 total);
    bool isStreamActive() const { return m_isStreamActive; }
    // How long a request of a session whose turn on screen has not named its
    // session yet waits before it is found out of view.
    static constexpr qint64 kUnnamedTurnNotificationDelayMs = 1000;
    void setIsStreamActive(bool active) { m_isStreamActive = active; }
    // The monotonic time (Clock::monotonicMs) of the foreground stream's last event.
    void noteForegroundStreamEvent(const OptionalString &sessionKey);
    const std::optional<qint64> &lastForegroundSSEEventAt() const
    {
        return m_lastForegroundSSEEventAt;
    }
    qint64 lastStreamingUIUpdate() const { return m_lastStreamingUIUpdate; }

    // ---- Bounded rings and capped stores (rememberInBoundedSet and
    // removeFromBoundedIDSet come with TranscriptHelpers).
    void noteResolvedRequestID(const QString &id);
    void noteResolvedQuestionRequestID(const QString &id);
    void noteStreamDoneSession(const QString &sessionID);
    // True when the mark was there (and is now consumed).
    bool consumeStreamDoneSession(const QString &sessionID);
    void noteScheduleRunAgentNotified(const QString &runKey);
    // Appends a handled received-message event id, keeping the newest 100.
    void noteHandledMessageReceivedID(const QString &eventID);

    void storeShareTaskState(const QString &sessionID, const ShareTaskState &state);
    // Files the window under its key (cachedSessionWindowKey) at the front of
    // the order; the least recently stored or used beyond six leave.
    void storeCachedSessionWindow(CachedSessionWindow window, const QString &sessionID,
                                  const OptionalString &agentName);
    // Saves the live state of a conversation that goes on while another is shown.
    void storeInFlightSessionState(const QString &key, InFlightSessionState state);
    // Keeps at most 10 saved states, oldest dropped first, but never one whose
    // stream still runs or that shows an unanswered approval or question;
    // each key is looked at once per call, so the table may stay above 10.
    void trimInFlightSessionStates();
    // Which turn owns a conversation key (none: the key is free).
    void setStreamingToken(const QString &key, const std::optional<QUuid> &token);

    // ---- Result marks and sidebar preferences (per account).
    // Marks a finished session unread (unless viewed) and partial (when so),
    // newest first, keeping 100 of each, and stores both lists.
    void recordSessionResult(const QString &sessionID, bool viewed, bool partial);
    // Removes the unread mark; stores the list only when it changed.
    void markSessionRead(const QString &sessionID);
    void restoreSessionResultMarks();
    void restoreSidebarPreferences();
    void persistSidebarPreferences();
    // The user-defaults key of a sidebar preference for the signed-in account.
    QString sidebarPreferenceKey(const QString &name) const;
    QString sessionResultMarksKey(const QString &suffix) const;
    // "userEmail" lower-cased (untrimmed; "" stays ""), or "anonymous".
    QString accountKey() const;
    // base + "." + accountKey().
    QString accountScopedDefaultsKey(const QString &base) const;

    // ---- Derived state and small operations.
    SessionListOrganization effectiveSessionListOrganization() const;
    OptionalString activeSidebarProjectFilterID() const;
    bool isSidebarAgentFilterEmpty() const { return !m_sidebarAgentFilter.has_value(); }
    QString sidebarFilterSignature() const;
    void replaceSidebarSessions(const QList<DaemonSession> &sessions);
    OptionalString sessionTitle(const QString &sessionID) const;
    OptionalString currentSessionScopeKey() const;
    // The composer draft's key: the session's, else the one new-task key;
    // none without a selected agent. A pending local id plays no part.
    OptionalString currentDraftKey() const;
    void applyWorkPlanUpdate(const DaemonWorkPlan &plan, const QString &sessionID);
    void clearWorkPlan(const QString &sessionID);
    void markWorkPlanLocallyClosed(const OptionalString &sessionID);
    void setWorkPlanCollapsed(bool collapsed, const QString &planID);
    bool isWorkPlanCollapsed(const DaemonWorkPlan &plan) const;
    void applySessionAgentName(const OptionalString &agentName);
    void applyAgentDefaultWorkFolder(const AgentItem &agent);
    void applyComposeProjectID(const OptionalString &projectID);
    void syncPendingSessionProjectID();
    void rememberResumedSessionProject(const QString &sessionID, const OptionalString &project);
    bool isForegroundStreamLive() const;
    static void appendToCachedSessionWindow(const QList<SessionMessage> &messages, qsizetype limit,
                                            CachedSessionWindow &window);
    void updateHasEarlierMessages();
    void requestScroll(const OptionalString &messageID);

    // The agent list is never left empty: a failed load leaves "Default" and
    // sets `error`. Never throws.
    QCoro::Task<> loadAgents();
    QCoro::Task<> loadAgentGuidePromptsIfNeeded();
    QCoro::Task<> refreshChromeStatus();
    QCoro::Task<> toggleBrowserVisibility();
    // The continuation of a successful agent load: the four capability flags
    // from the engine's status; a failed read keeps them.
    QCoro::Task<> applyEngineCapabilities();
    // Hands the first avatar image addresses of the list to the prefetcher.
    void prefetchAgentAvatars();
    // Resolves an agent name against the list, reloading the agents once when
    // it is not there (a failed load leaves only "Default").
    QCoro::Task<OptionalAgent> resolveAgent(QString name);

    // ---- Shared rules.
    // Publishes the engine agents' name-keyed maps to the island (first name
    // wins; the default agent is left out), each only when it differs.
    void publishAgentsToIsland();
    // True when a message with this exact id is in the transcript.
    bool containsMessage(const QString &messageID) const;
    // The status row an engine tool event applies to, or -1.
    static qsizetype openToolEntryIndex(const StreamingStatus &status, const QString &toolName,
                                        const OptionalString &toolUseID);
    // A new run state, except that compacting survives idle notices.
    static void applyRunState(StreamingStatus &status, const RunState &state);
    // Keeps only the load errors of projects still listed.
    void pruneProjectLoadErrors();
    // The project key of a folder group.
    static QString projectKey(const DaemonSessionProject &project);
    // True for tools that drive the automation browser.
    static bool isBrowserTool(const QString &toolName);
    // Marks the streaming status and refreshes the browser status.
    void noteBrowserToolUsed(const QString &toolName);
    // Sends a starter prompt resolved for the current locale; blank sends nothing.
    QCoro::Task<> sendLocalizedPrompt(LocalizedString prompt);

    // Background tasks with their delays and guards.
    // Runs `refresh` 0.5 s later unless another call came meanwhile, or the
    // session on screen or its load generation changed.
    void scheduleCurrentSessionRefresh(std::function<void()> refresh);
    // Reloads the head of the sidebar list 0.2 s later for the generation of now.
    void scheduleSidebarHeadReconcile(std::function<void()> reload);
    // Once the engine started an automatic credit refill: runs `retry` after
    // the delay it asked for (at least 1 s). At most one retry is pending;
    // true when this call scheduled it.
    using RetryAction = std::function<QCoro::Task<>()>;
    bool scheduleRetryAfterRefill(const CreditsError &credits, RetryAction retry);
    bool isRetryingAfterRefill() const { return m_isRetryingAfterRefill; }
    // After publishing a transcript: flags a load failure when no render is
    // reported within 10 s for the same load.
    void startContentRenderWatchdog();
    // Pre-parses a streaming reply in the markdown cache.
    void preparseStreamingText(const QString &sessionKey, const QUuid &token, const QString &text);
    // Restores the working folder, project and work plan of an opened session,
    // unless the load generation moved past `generation`. Never throws.
    QCoro::Task<> restoreSessionContext(QString sessionID, OptionalString agentName,
                                        qint64 generation);
    // Retracts drafts already injected into the running turn, all at once
    // (each on its injection route, else on `sessionID`); answers the ids the
    // engine had already committed to the turn.
    QCoro::Task<StringSet> retractInjectedDrafts(QList<QueuedDraftMessage> drafts,
                                                 OptionalString sessionID);

    // ---- Running tasks, dashboard snapshot and default folder.
    QString canonicalSessionID(const QString &id) const;
    StringSet runningTaskSessionIDs() const;
    StringSet runningWorkSessionIDs() const;
    // The size of runningWorkSessionIDs, announced by runningWorkCountChanged
    // whenever a change of any of its inputs changes it.
    int runningWorkCount() const { return m_runningWorkCount; }
    QList<DashboardActiveTaskSnapshot> dashboardActiveTaskSnapshots() const;
    QString defaultWorkFolderPath() const;

    // ==== Composer-facing state, derived state of the conversation on screen,
    // the queued-draft force send, edit and resend, and the tool, cloud,
    // approval and question events of a turn.

    // ---- Composer-facing state.
    // The draft key used when the composer has none.
    static constexpr auto transientDraftKey = "transient:_no-session";
    // Stores the composer text under `key` (the transient key without one),
    // in memory and in the draft store; an empty text removes the draft from
    // both. Nothing happens when the draft already holds this text.
    void setDraftText(const QString &text, const OptionalString &key);
    // True once for the pair a new task authorized to carry its draft to its
    // session; the authorization is then used up.
    bool consumeAuthorizedComposerDraftCarry(const OptionalString &from, const OptionalString &to);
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
    QList<GuidePrompt> selectedAgentGuidePrompts() const;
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
    // Sends every queued draft of the conversation on screen with the
    // composer's content as one new turn, in place of the running one; drafts
    // the engine already took into that turn are left out. Answers the
    // outcome of the new turn (success when the engine had taken everything).
    QCoro::Task<SendOutcome>
    forceSendQueuedDrafts(QString text, QList<Attachment> attachments,
                          std::optional<QList<ContentBlockPayload>> contentBlocks);

    // ---- Edit and resend.
    // Replaces the text of one of the user's stored messages of the
    // conversation on screen and regenerates the conversation from it.
    // Refused without any change unless the message is the user's own,
    // numbered "<current session>-<n>", and no turn of the conversation
    // streams. Reports through the model's state; never throws.
    QCoro::Task<> editMessageAndResend(Message message, QString newText);
    // The same; false when the guards refused the edit.
    QCoro::Task<bool> startEditAndResend(Message message, QString newText);
    // What an edit fixes when it starts, for its whole stream.
    struct EditStream
    {
        Message message;
        QString newText;
        QString sessionID;
        qint64 messageIndex = 0;
        QString streamKey;
        QUuid token;
        OptionalString agentName;
        QString agentDisplayName;
        std::optional<QUrl> agentAvatar;
        // The transcript before the edit cut it.
        QList<Message> savedMessages;
        QHash<QString, QList<ParsedCitation>> savedCitations;
    };
    // One event of the edit's stream; `done` is applyEditDone.
    void applyEditEvent(EditStream &edit, const SSEEvent &event);
    QCoro::Task<> applyEditDone(EditStream &edit, MessageReply reply);
    // The request or the stream failed (a failure event included).
    void failEdit(EditStream &edit, std::exception_ptr error);
    // Frees the key, stops the streaming shown for it and forgets the
    // stream's cancel handle and stop marks.
    void endEdit(EditStream &edit);
    // Puts the transcript saved before the edit back, on screen when
    // `current` and in the conversation's saved state.
    void restoreEditTranscript(const EditStream &edit, bool current);
    // The rows an edit streams are authored "agent-" + the agent, else
    // "agent-edit".
    TurnRowAuthor editRowAuthor(const EditStream &edit) const;
    // The conversation a refused edit belongs to, fixed when its retry is
    // scheduled.
    struct EditRetryTarget
    {
        QString sessionID;
        QString key;
        OptionalString draftKey;
        CreditsError credits;
    };
    // The retry a credits refusal of an edit schedules: the same edit again,
    // but only while its conversation is still on screen. Otherwise, or when
    // the edit cannot start, the refusal stays with that conversation and
    // the edited text goes into its composer draft.
    static QCoro::Task<> retryEditAfterRefill(QPointer<DaemonChatViewModel> model, Message message,
                                              QString newText, EditRetryTarget target);
    void keepRefusedEdit(const QString &newText, const EditRetryTarget &target);
    // The edit's conversation is the one on screen.
    bool showsEditTarget(const EditRetryTarget &target) const
    {
        return m_currentSessionID == target.sessionID && currentSessionScopeKey() == target.key;
    }
    // The in-flight forms of a streamed text (a turn's or an edit's) and of the final reply.
    static void appendCappedDelta(InFlightSessionState &state, const QString &text);
    static void applyFinalReply(InFlightSessionState &state, const QString &messageID,
                                const Message &finalMessage, const QList<ParsedCitation> &citations,
                                const QDateTime &now);
    // Both turn loops: the kinds a turn being stopped drops unseen, and the
    // error text of a stopped turn, never shown.
    static bool isDroppedWhileStopping(SSEEvent::Kind kind);
    static bool isCancellationErrorText(const QString &message);

    // ---- Messages pane: the empty conversation's greeting and starter
    // prompts (DaemonChatViewModelGuidePrompts.cpp).
    // "%@, Welcome to Vantor" with the stored "userDisplayName", or
    // "Welcome to Vantor" when there is none.
    QString welcomeGreeting() const;
    // A guide prompt's text for the model's locale.
    QString resolvedGuideText(const LocalizedString &text) const;
    // Sends the prompt's text for the locale, trimmed; a blank one sends
    // nothing.
    QCoro::Task<> sendGuidePrompt(GuidePrompt prompt);

private:
    // Owner and session pairs of blocked statuses, with the monotonic time
    // of their last log line.
    mutable QHash<QString, qint64> m_sessionIsolationLoggedAt;

public:
    // ==== Turn streaming core: keys, the stream registry, saved live states,
    // request rows, background tables, result bookkeeping, notifications and
    // the island row of a turn.

    // ---- Keys and the stream registry.
    enum class RequestTable { approvals, questions };

    // The key per-conversation stores file a conversation under: the pending
    // local id first, then the session, else the agent's new-task slot
    // ("pending:default" without an agent).
    static QString sessionScopeKey(const OptionalString &sessionID, const OptionalString &agentName,
                                   const OptionalString &pendingLocalID);
    // The engine session id a stream key stands for (a bound pending id gives
    // its real id); no key: the conversation on screen.
    OptionalString resolveSessionID(const OptionalString &streamKey) const;
    bool isCurrentStreamToken(const QString &key, const QUuid &token) const;
    bool matchesPreparseStreamToken(const QUuid &token) const;
    bool hasActiveStream(const QString &key) const;
    bool isStreamForCurrentSession(const QString &key, const QUuid &token) const;
    // Frees the key only while this token still owns it; true when it did.
    bool releaseStreamToken(const QString &key, const QUuid &token);
    // The end of a turn: drops its cancel handle and marks, frees the keys it
    // still owns and their saved states (a state that waits for the user
    // stays, reset), then recomputes the flags of the conversation on screen.
    // Keys a newer turn took are left alone; a second call only recomputes.
    void finalizeStream(const QUuid &token, const QStringList &candidateKeys);
    // The sending, streaming and cancelling flags of the conversation on
    // screen from the tables; `cancelled` resets them to idle instead.
    void refreshStreamingState(bool cancelled);
    // runningSessionIDs and runningPendingSessionIDs from the token table.
    void refreshRunningSessionIDs();
    void refreshIsCancelling();
    // Whether a send asks the engine for a new session.
    bool shouldRequestNewSession(const QString &agentID, const OptionalString &localID) const;
    // Binds the local id of a "pending-local:" key to the real session id.
    void bindPendingStreamKey(const QString &key, const QString &realSessionID);
    // Points the requests of the old key's conversation at the new one's.
    void rebindRequestRows(const QString &oldKey, const QString &newKey, RequestTable table);
    // Promotes a pending conversation whose local id got its real id.
    void reconcilePendingSessionIfResolved(const QString &key);
    // Runs `operation(value, bare id)` for a "session:" or "pending-local:"
    // key with a non-empty id; does nothing for any other key.
    template<typename Value, typename Operation>
    static void withSessionKeyID(const Value &value, const QString &key, Operation &&operation)
    {
        if (const OptionalString id = bareSessionKeyID(key); id && !id->isEmpty())
            operation(value, *id);
    }
    // The text after "session:" or "pending-local:"; none for other keys.
    static OptionalString bareSessionKeyID(const QString &key);
    OptionalString pendingSessionTitle(const QString &localID) const;
    OptionalString pendingSessionCWD(const QString &localID) const;
    // Lets the new-task composer draft follow the task into its session.
    void authorizeNewTaskDraftCarry(const QString &sessionID);
    const std::optional<DraftCarry> &authorizedComposerDraftCarry() const
    {
        return m_authorizedComposerDraftCarry;
    }
    // How to stop a registered turn's engine stream; a stop asked for before
    // runs it at once.
    void registerStreamCancelHandle(const QUuid &token, std::function<void()> cancel);
    // The user stops a turn: marks it cancelling and stops its stream, or
    // remembers the stop until the stream registers.
    void markStreamCancelling(const QUuid &token);
    bool hasStreamCancelHandle(const QUuid &token) const
    {
        return m_streamCancelHandles.contains(token);
    }
    const QSet<QUuid> &pendingStreamCancellations() const { return m_pendingStreamCancellations; }
    const StreamCancellationTracker<QUuid> &streamCancellationTracker() const
    {
        return m_streamCancellationTracker;
    }
    const std::optional<QUuid> &preparseStreamToken() const { return m_preparseStreamToken; }
    const QString &deltaBuffer() const { return m_deltaBuffer; }
    void setDeltaBuffer(QString text) { m_deltaBuffer = std::move(text); }
    // The row the transcript draws the delta buffer in while the reply
    // streams: the streaming turn's author (the selected agent's before its
    // first delta), the buffer's text, now. The buffer itself stays a plain
    // field; streamedTextChanged tells the transcript that a turn on screen
    // added to it, and the transcript reads it at its own pace.
    Message streamedTextRow() const;
    bool pendingNewSession() const { return m_pendingNewSession; }
    void setPendingNewSession(bool value) { m_pendingNewSession = value; }
    const StringSet &submittedPendingSessionIDs() const { return m_submittedPendingSessionIDs; }
    void noteSubmittedPendingSession(const QString &localID)
    {
        m_submittedPendingSessionIDs.insert(localID);
    }
    // The local echo of the engine's own report of our turn?
    bool isDadezizLocalEcho(const QString &sessionID, const QString &source,
                            const QString &agentName) const;

    // ---- Saved live states.
    // Whether the conversation on screen has state worth keeping when the
    // user leaves it.
    bool hasLiveStateToSave(const QString &key) const;
    bool hasUnresolvedApproval(const QList<Message> &messages) const;
    bool hasUnresolvedQuestion(const QList<Message> &messages) const;
    // The saved transcript laid over the stored one; a matched message keeps
    // the saved content and action, takes the stored time, and keeps the
    // tool block, usage, attachments and annotations either copy holds.
    static QList<Message> mergeInFlightTranscript(const QList<Message> &disk,
                                                  const QList<Message> &saved);
    // Saves the conversation on screen under `key` when it has live state
    // (always with `force`); otherwise forgets what the key had saved.
    void saveInFlightState(const QString &key, bool force);
    void removeInFlightState(const QString &key);
    // The key's saved state stops streaming; its transcript stays.
    void clearInFlightStreaming(const QString &key);
    // Frees the key for the token and stops the streaming shown for it.
    void releaseStream(const QString &key, const QUuid &token);
    // Adds a message to the saved state of a conversation not on screen.
    void appendMessageToInFlightState(const Message &message, const QString &scopeKey);

    // ---- Request rows: which conversation an approval or question waits in.
    const StringMap &approvalRequestRowIDs() const { return m_approvalRequestRowIDs; }
    const StringMap &questionRequestRowIDs() const { return m_questionRequestRowIDs; }
    void bindApprovalRequestRow(const QString &requestID, const QString &rowID);
    void bindQuestionRequestRow(const QString &requestID, const QString &rowID);
    bool isRowAwaitingInteraction(const QString &rowID) const;
    void setAwaitingApproval(const QString &rowID, bool awaiting);
    // Drops the requests of a conversation promoted from its pending id.
    void clearSessionRequests(const QString &sessionID, const OptionalString &otherID);
    bool isKnownPendingSession(const QString &localID) const;
    // Binds `first` as the pending id of `second` when `first` is ours.
    void bindPendingSessionIfNeeded(const QString &first, const QString &second);
    // Records the approval as decided and removes its card everywhere.
    void dropApprovalCard(const QString &requestID);
    void dropQuestionCard(const QString &requestID);

    // ---- Background sessions.
    void rememberTaskScope(const QString &sessionID, const OptionalString &agentName);
    void setBackgroundStatus(const QString &sessionID, const StreamingStatus &status);
    void syncBackgroundActivity(const QString &sessionID);
    bool hasBackgroundActivity(const QString &sessionID) const;
    void clearBackgroundState(const QString &sessionID);
    // A running tool, an unfinished cloud agent, or a run state other than active.
    static bool statusShowsLiveActivity(const StreamingStatus &status);
    // The model's tool state of an engine status word (exact).
    static ToolRunStatus toolRunStatus(const QString &word);

    // ---- Lookups and bookkeeping of a finished turn.
    // How a conversation is named in notifications and on the island.
    QString sessionDisplayTitle(const QString &sessionID, const OptionalString &agentName) const;
    // The conversation is not what the user is looking at.
    bool isSessionInBackground(const OptionalString &sessionID) const;
    OptionalString agentDisplayName(const QString &name) const;
    // The agent of the conversation on screen, else the selected agent's
    // name when it has an id (never the default agent's).
    OptionalString activeAgentName() const;
    void clearSidebarSessionInProgress(const QString &sessionID);
    // Ties the turn's files to the reply message that ends it.
    void attachLiveDeliverables(const QString &messageID, const QString &sessionID);
    // "<agent or _default>::<session id>".
    static QString cachedSessionWindowKey(const QString &sessionID,
                                          const OptionalString &agentName);
    // Adds a finished turn to the session's cached window, keeping 200.
    void appendToCachedSessionWindow(const QList<SessionMessage> &messages,
                                     const QString &sessionID, const OptionalString &agentName);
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
    void promotePendingSession(const QString &key);

    // ==== Opening a session and its history windows.

    // Puts a stored session on screen: saves the live state of the one left,
    // selects the session's agent, reads its newest 200 messages (the whole
    // session with a search text) through the window cache or the history
    // reader, and publishes them; the session's folder, project and plan come
    // in a task of their own. Returns when done or superseded; never throws.
    QCoro::Task<> resumeSession(QString sessionID, SessionScope scope,
                                OptionalString searchText = std::nullopt,
                                OptionalString title = std::nullopt);
    QCoro::Task<> resumeSessionForAgent(QString sessionID, OptionalString agentName);
    // Starts reading the newest window of a session an open request names,
    // before the request reaches resumeSession (the window is raised and
    // settles first), and files it in the window cache. One read at a time:
    // a newer request replaces the one before. The open waits for a read of
    // its own session and scope still under way, then finds the window in
    // the cache, where the file's fingerprint decides as for any cached
    // window. A failed read leaves nothing: the open reads as usual. A window
    // no open took leaves the cache after historyPrefetchLifetimeMs.
    //
    // The call also says that an open of the session follows: until that
    // open ends (or historyPrefetchLifetimeMs passed), isOpeningASession
    // answers true, and isOpeningAnotherSession too when the session is not
    // the one on screen.
    void prefetchSessionHistory(const QString &sessionID, const SessionScope &scope);
    // The same read, for an open that may follow (a press on the session's
    // row, whose release opens it): it says nothing of an open to come, so
    // a press that never becomes a click changes nothing but the cache.
    void readSessionHistoryAhead(const QString &sessionID, const SessionScope &scope);
    static constexpr qint64 historyPrefetchLifetimeMs = 5000;
    // An open was asked for and has not ended. The chat screen coming back
    // then does not re-read the conversation on screen: the open reads its
    // own session, or finds its window in the cache checked against the
    // file, even when that is the same conversation.
    bool isOpeningASession() const;
    // The same, for another session than the one on screen: the chat screen
    // coming back then does not redraw the conversation either, as it is
    // about to go.
    bool isOpeningAnotherSession() const;
    // The history part of an open.
    QCoro::Task<> loadSessionHistory(QString sessionID, qint64 generation, OptionalString title);
    // Replaces the transcript; a non-empty one waits for the page's render
    // report (10 s watchdog).
    void publishTranscript(QList<Message> messages, qint64 generation);
    // Lists the messages containing `text` (any case) and scrolls to the first.
    void applyPendingSearch(const QString &text, const QList<Message> &messages);
    void resetHistoryWindowState();
    void resetTranscriptRenderState();
    enum class ContentLoadFailure { webContent, document };
    void markContentLoadFailed(ContentLoadFailure failure);
    const OptionalString &pendingSearchText() const { return m_pendingSearchText; }
    const OptionalString &pendingJumpMessageID() const { return m_pendingJumpMessageID; }
    void setPendingJumpMessageID(OptionalString id) { m_pendingJumpMessageID = std::move(id); }
    qint64 optimisticLoadedMessageCount() const { return m_optimisticLoadedMessageCount; }
    bool isLoadingEarlierSessionMessages() const { return m_isLoadingEarlierSessionMessages; }
    bool isRefreshingCurrentSession() const { return m_isRefreshingCurrentSession; }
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

    // ---- Assistant identity and approval lookups.
    // The explicit name when non-empty; else the agent's (or the selected
    // one's) display name; "Vantor" for the default agent or none.
    QString assistantDisplayName(const OptionalString &explicitName,
                                 const OptionalAgent &agent) const;
    // The avatar of the first listed agent whose id, name or display name is
    // `id` (else `name`), else of `fallback` when it matches both.
    std::optional<QUrl> agentAvatarURL(const OptionalString &id, const OptionalString &name,
                                       const OptionalAgent &fallback) const;
    // An agent's avatar address: its remote image address when it has one.
    std::optional<QUrl> generatedAgentAvatarURL(const AgentItem &agent) const;
    void applySessionTitleIfCurrent(const OptionalString &title, const QString &sessionID);
    // The tool of the oldest approval card for the request.
    OptionalString approvalToolName(const QString &requestID) const;
    // Forgets the request's row; the row stops waiting once no approval or
    // question request maps to it any more.
    void releaseApprovalRequestRow(const QString &requestID);

    // ---- The window cache and the refresh of the session on screen.
    // Re-reads the session on screen from its first loaded message to the end
    // and replaces the transcript when still current and not shorter. Deferred
    // (0.5 s) while another window load runs. Never throws.
    QCoro::Task<> refreshCurrentSession();
    // The cached window when the file's fingerprint still matches; a stale
    // one leaves the cache.
    QCoro::Task<std::optional<CachedSessionWindow>> cachedWindowIfFresh(QString sessionID,
                                                                        OptionalString agentName);
    // The prefetch's own read; `done` opens when it ends, whatever happened.
    QCoro::Task<> runHistoryPrefetch(QString sessionID, OptionalString agentName, QString key,
                                     bool resolveFirst, std::shared_ptr<platform::AsyncGate> done);
    // Waits for a prefetch of `key` still under way (none too old); marks a
    // prefetched window of `key` as used.
    QCoro::Task<> awaitHistoryPrefetch(QString key);
    // The agent name an open of `scope` reads the history under, as
    // historyAgentName will give once the open selected the scope's agent.
    OptionalString historyAgentNameFor(const SessionScope &scope) const;
    // Adds reloaded deliverables to the session's live ones (or ties known
    // ones to their message); ticks only on a change.
    void applyReloadedDeliverables(const QList<ReloadedDeliverable> &deliverables,
                                   const QString &sessionID,
                                   const QHash<QString, QString> &anchors);

    // ---- Earlier messages and jumps; neither touches the window cache.
    // Prepends the 200 stored messages before the loaded ones.
    QCoro::Task<> loadEarlierSessionMessages();
    // Reads from the message with this transcript id up to the loaded part;
    // true when it is in the transcript afterwards.
    QCoro::Task<bool> loadJumpTarget(QString messageID);
    // Polls (0.05 s, at most 5 s) until no earlier load or refresh runs;
    // false when the generation moved on.
    QCoro::Task<bool> waitForSessionLoadIdle(qint64 generation);
    void finishEarlierLoad(qint64 generation);

    // ---- Live state and page reports around an open.
    void restoreInFlightState(const QString &key);
    void resetStreamingPresentation();
    void resumeQueuedDraftDrainIfReady();
    // The page rendered the transcript of load `generation`.
    void transcriptDidRender(std::optional<qint64> generation);
    void markDocumentLoadFailed();

    void clearDocumentLoadFailure();

    // ---- Conversation state: switching conversations, pending sessions,
    // lookups and the composer.
    // With no key does nothing; forgets the key's saved state.
    void forgetInFlightState(const OptionalString &key);
    // The start of every switch of the conversation on screen: a new load
    // generation (returned), empty window counters and page flags, and the
    // live state of the conversation being left saved under its key.
    qint64 beginConversationSwitch();
    // A new load generation (returned) with empty window counters and page
    // flags; the start of an open and of every switch.
    qint64 beginSessionLoad();
    // A fresh local id for a new task of the selected named agent.
    void prepareNewTaskCompose();
    // Makes the listed pending session the conversation on screen.
    void activatePendingSession(const QString &localID);
    void openPendingSession(const QString &localID);
    void movePendingSessionToFront(const QString &localID);
    // Forgets the pending session and everything filed under its keys; the
    // screen shows another conversation when it was the one on screen.
    void discardPendingSession(const QString &localID);
    // What a discard forgets: the saved state, queued drafts, ready marks,
    // suggestions and composer draft under its keys, its entry and marks.
    void discardPendingSessionState(const QString &localID);
    // Offers the key's queued drafts to the composer, joined before its text.
    void returnQueuedDraftsToComposer(const QString &key);
    void startNewSession();
    bool isPendingSessionUnused(const QString &localID) const;
    void applyFirstPromptToPendingSession(const QString &text);
    void syncPendingSessionFolder();
    OptionalString resolveSessionIDThroughRegistry(const QString &sessionID) const;
    bool isInConversation() const;
    // The composer text under a draft key (the transient key without one):
    // in memory first, then stored; none when there is no draft.
    OptionalString draftText(const OptionalString &key) const;
    void setSessionDraft(const QString &key, const QString &text);
    void appendToComposer(const QString &text);
    // A draft with more text after it, a blank line between.
    static QString draftWithAddition(const QString &existing, const QString &addition)
    {
        if (existing.isEmpty())
            return addition;
        return existing + (existing.endsWith(u'\n') ? QString() : QStringLiteral("\n\n"))
                + addition;
    }
    // The live deliverables of the session on screen.
    QList<SessionResource> currentSessionDeliverables() const;
    QHash<QString, QList<SessionResource>> resourcesByMessage() const;
    QList<SessionResource> allSessionResources() const;
    std::optional<DaemonWorkPlan> currentWorkPlan() const;
    std::optional<qint64> latestPersistedMessageIndex() const;
    bool isShareInProgress(const QString &sessionID) const;
    void stepSearchMatch(int step);

    // ---- Stream bookkeeping and the queued-draft drain.
    // The conversation a drain sends into, captured when it is decided.
    struct QueuedDraftDrainTarget
    {
        AgentItem agent;
        QString queueKey;
        OptionalString sessionID;
        OptionalString pendingLocalID;
        OptionalString sessionAgent;
        WorkFolderSelection workFolderSelection;
        bool resumedFromSidebar = false;
    };
    bool isCurrentScopeKey(const QString &key) const;
    static bool isCloudDelegationRunning(const QList<ToolStatusEntry> &rows);
    // The engine's cancel for a turn: the session when known, else the named
    // agent, else the default agent's desktop route. Touches no model state.
    static QCoro::Task<> sendCancel(OptionalString sessionID, DaemonClient client, AgentItem agent);
    // The desktop route of the default agent's turns without a session.
    static QString defaultDesktopRouteKey();
    // Injects a queued draft into the running turn; true when it failed (the
    // draft then stays queued for the drain).
    QCoro::Task<bool> injectQueuedDraft(QueuedDraftMessage draft, OptionalString agentName,
                                        OptionalString sessionID, OptionalString workFolder);
    std::optional<QueuedDraftDrainTarget> currentQueuedDraftDrainTarget() const;
    // A stream of `key` ended: drain its queue now, or mark it for later.
    void evaluateQueuedDraftDrain(const QString &key);
    void performQueuedDraftDrainAction(const QueuedDraftDrainAction &action);
    // Sends the whole queue of the target as one message.
    QCoro::Task<SendOutcome> drainQueuedDrafts(std::optional<QueuedDraftDrainTarget> target);

    // ---- Answers to approvals and questions, and the agent switch.
    // The outcome of a decision or answer posted to the engine: success, or
    // the engine client's typed error.
    struct AnswerOutcome
    {
        std::exception_ptr error;
        bool succeeded() const { return !error; }
        explicit operator bool() const { return succeeded(); }
    };
    QCoro::Task<AnswerOutcome> respondToApproval(QString requestID, QString decision);
    QCoro::Task<AnswerOutcome> answerQuestion(QString requestID, QString action,
                                              QList<std::pair<QString, QStringList>> answers);
    // The decision or answers the user gave to a request whose card stays in
    // the transcript, answered ("allow", "always_allow", "deny"; the answers
    // of each question, empty for a declined one).
    using QuestionAnswers = QList<std::pair<QString, QStringList>>;
    const QHash<QString, QString> &approvalDecisions() const { return m_approvalDecisions; }
    const QHash<QString, QuestionAnswers> &questionAnswers() const { return m_questionAnswers; }
    // The conversation on screen waits for the user: its turn shows an
    // approval or question card that is not answered, nor being answered.
    bool isAwaitingUserAnswer() const;
    void removeApprovalCard(const QString &requestID) { dropApprovalCard(requestID); }
    void removeQuestionCard(const QString &requestID) { dropQuestionCard(requestID); }
    void releaseQuestionRequestRow(const QString &requestID);
    const StringSet &pendingApprovalRequestIDs() const { return m_pendingApprovalRequestIDs; }
    const StringSet &pendingQuestionRequestIDs() const { return m_pendingQuestionRequestIDs; }
    const QStringList &resolvedQuestionRequestIDOrder() const
    {
        return m_resolvedQuestionRequestIDOrder;
    }
    void noteActiveQuestionRequest(const QString &requestID)
    {
        m_activeQuestionRequestIDs.insert(requestID);
    }
    const StringSet &activeQuestionRequestIDs() const { return m_activeQuestionRequestIDs; }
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

    // ---- Result marks and turn support.
    bool isSessionOnScreen(const QString &sessionID) const;
    void clearSessionResultMarks(const QString &sessionID);
    void clearInFlightSendingFlags(const QString &key);
    OptionalString lastAssistantTextMessageID() const;
    static bool allToolsFinished(const QList<ToolEntrySnapshot> &entries);
    // Waits max(1, delay) seconds on the model's clock, runs the retry and
    // clears isRetryingAfterRefill. Ends early when the model goes.
    QCoro::Task<> waitThenRetryAfterRefill(qint64 delaySeconds, RetryAction retry);

    // ---- Notifications and the island.
    void setSystemNotifier(SystemNotifier *notifier) { m_systemNotifier = notifier; }
    static platform::NotificationRequest::Sound defaultNotificationSound()
    {
        return platform::NotificationRequest::Sound::standard;
    }
    // The one way a system notification is posted; it raises the unread badge.
    void postSystemNotification(const QString &identifier, const QString &title,
                                const QString &body, platform::NotificationRequest::Sound sound,
                                const QVariantMap &userInfo);
    // The island row of a turn: what the session's own turn is doing.
    void updateIslandSession(const OptionalString &streamKey, const OptionalString &agent,
                             const OptionalString &line = std::nullopt,
                             const OptionalString &detail = std::nullopt,
                             const OptionalString &userPrompt = std::nullopt,
                             std::optional<qint64> taskCompleted = std::nullopt,
                             std::optional<qint64> taskTotal = std::nullopt);

    // Task bodies of the per-turn event loop.
    QCoro::Task<> preparseMarkdown(QString id, QString content);
    QCoro::Task<> refreshChromeStatusTask();

    // ==== Turn send path: the send, its per-turn event loop, the end of a
    // turn, stopping, queued drafts typed during a turn and the retry after a
    // credit refill (DaemonChatViewModelSend*.cpp).

    // Shows the local echo, opens the turn's stream and reads it to its end;
    // returns when the turn is over. Without a selected agent, or while
    // another send of this model is still preparing its echo, nothing
    // happens. `replacementNewSession` overrides whether the engine is asked
    // for a new session. Answers whether the message went out and its turn
    // ended without a failure.
    QCoro::Task<SendOutcome>
    sendMessage(QString text, QList<Attachment> attachments = {},
                std::optional<QList<ContentBlockPayload>> contentBlocks = {},
                std::optional<bool> replacementNewSession = std::nullopt);
    // A message typed while a turn may run: queued under the conversation's
    // key ("local-" + UUID) and injected into the running turn, or drained
    // at once when none runs. Answers success once the message is queued,
    // or the outcome of that drain's send.
    QCoro::Task<SendOutcome>
    enqueueDraftMessage(QString text, QList<Attachment> attachments = {},
                        std::optional<QList<ContentBlockPayload>> contentBlocks = {},
                        QList<MessageTextAnchor> replyAnchors = {});
    // Stops the turn of the conversation on screen (see the two callers'
    // flag sets in the composer and the force send).
    QCoro::Task<> stopCurrentTurn(bool awaitEngineCancel, bool reconcilePending,
                                  bool releaseStreamToken);
    // The provisional conversation a turn started in ("pending-local:" key):
    // its local id, and the listed pending session's title and folder.
    struct PendingTurnSession
    {
        QString localID;
        OptionalString title;
        OptionalString cwd;
    };
    // The end of a turn whose `done` was handled: the final reply into the
    // transcript or the saved state, history, sidebar and drain.
    void completeTurn(TurnContext &turn, const MessageReply &reply, bool visible,
                      const std::optional<PendingTurnSession> &pendingSession,
                      const QString &finalMessageID, const QString &body,
                      const QList<ParsedCitation> &citations, const QString &replyAgentName);
    // The turn cannot go on; ends with finalizeStream.
    void failTurn(TurnContext &turn, std::exception_ptr error);
    // A queued draft the engine took into the running turn becomes a user
    // message of the conversation (on screen or saved).
    void commitInjectedMessage(const QString &messageID, const QString &streamKey,
                               const QUuid &token);
    // The user message a committed queued draft becomes.
    Message injectedUserMessage(const QueuedDraftMessage &draft) const;
    // The local echo of a sent text.
    Message localEchoMessage(const QString &displayText, const QString &sentText,
                             const QList<Attachment> &attachments) const;
    // The reply's agent, else the agent at send (or the selected one) unless
    // it is the default agent, else "Vantor".
    QString replyAgentName(const QString &replyAgent, const OptionalAgent &agentAtSend) const;
    // The sidebar's agent filter lets a session of this agent in.
    bool sidebarAdmitsAgent(const OptionalString &agentName) const;
    static std::optional<qsizetype> firstIndexByID(const QList<DaemonSession> &sessions,
                                                   const QString &sessionID);
    // The sidebar row of the turn's session, when listed.
    OptionalString listedSessionTitle(const QString &sessionID) const;
    // The retry a credits failure schedules: the same message again, but only
    // into the conversation it was sent from: at once while that is still on
    // screen, otherwise once it is shown again.
    static QCoro::Task<> resendMessageTask(QPointer<DaemonChatViewModel> model, TurnContext turn);
    // The conversation a credits retry belongs to.
    struct RetryTarget
    {
        OptionalString sessionID;
        OptionalString pendingLocalID;
        QString agentID;
        QString key;
        CreditsError credits;
    };
    static QCoro::Task<> retryIntoConversation(QPointer<DaemonChatViewModel> model,
                                               TurnContext turn, RetryTarget target);
    // A retried message whose conversation is no longer on screen waits in
    // that conversation's queue until it is shown again.
    void queueForItsConversation(const TurnContext &turn, const RetryTarget &target);
    // The session's cached window already holds the turn these records
    // stand for (its user message, then its reply, if any).
    bool cachedWindowHoldsTurn(const QString &sessionID, const OptionalString &agentName,
                               const QList<SessionMessage> &records) const;
    // The turn's island row failed; used by every failure of an owner turn.
    // The island row of a turn that ended without its reply: failed, or, for
    // a turn the person stopped, finished with "Stopped" as its line.
    void markTurnIslandFailed(const QString &loopKey, bool stopped = false);
    // The UTF-8 length of the delta buffer; recounted when other code
    // replaced the buffer since the last count.
    qsizetype &countedDeltaBufferBytes();
    // After an append through countedDeltaBufferBytes.
    void noteDeltaBufferCounted();
    // Who speaks in the delta buffer, kept with its first delta (an emptied
    // buffer forgets it).
    bool hasDeltaBufferAuthor() const { return m_deltaBufferAuthor.has_value(); }
    void setDeltaBufferAuthor(TurnRowAuthor author) { m_deltaBufferAuthor = std::move(author); }
    void clearDeltaBuffer();
    // The engine cancel of a stop; a failure is only logged.
    static QCoro::Task<> sendCancelQuietly(OptionalString sessionID, DaemonClient client,
                                           AgentItem agent);

    // ---- Reply arrival and session start (DaemonChatViewModelSendReply.cpp).
    void handleTurnSessionStarted(TurnContext &turn, const QString &sessionID);
    // Drops the binding a turn kept since its conversation moved to the
    // engine's id; called where the turn's stream ends.
    void releaseMovedPendingBinding(TurnContext &turn);
    QCoro::Task<> handleTurnDone(TurnContext &turn, MessageReply reply);
    // Moves the turn and every table keyed by its conversation to `newKey`.
    void moveTurnToKey(TurnContext &turn, const QString &newKey, const QString &sessionID,
                       bool keepToken);
    // The reply notification of a finished turn whose session is not on screen.
    void postReplyNotification(const MessageReply &reply);

    // ---- The per-turn event loop (DaemonChatViewModelSendLoop.cpp).
    // Reads the turn's stream to its end; ends the turn on every path.
    QCoro::Task<> runTurnEventLoop(TurnContext &turn, std::shared_ptr<SSEEventStream> stream);
    // Applies one event; false when the loop must stop (the turn failed).
    QCoro::Task<bool> dispatchTurnEvent(TurnContext &turn, SSEEvent event);
    void applyTurnDelta(TurnContext &turn, const QString &text);
    void applyTurnAssistantText(TurnContext &turn, const QString &text);
    void applyTurnError(TurnContext &turn, const QString &message);
    // A new preamble message (interim agent text) of the turn's agent.
    Message preambleMessage(const TurnContext &turn, const QString &text) const;
    // How often the shown status follows streamed text, and how often the
    // growing text is pre-parsed (monotonic milliseconds).
    static constexpr qint64 streamingUIUpdateIntervalMs = 150;
    static constexpr qint64 preparseIntervalMs = 500;
    static constexpr qsizetype islandPreviewLimit = 100;
    static constexpr qsizetype replyNotificationBodyLimit = 100;
    static constexpr qsizetype islandDonePreviewLimit = 220;
    // How many times the observed status changed and pre-parses started
    // (read by the bench).
    qint64 streamingStatusUpdateCount() const { return m_streamingStatusUpdateCount; }
    qsizetype streamCancelHandleCount() const { return m_streamCancelHandles.size(); }
    qint64 preparseStartCount() const { return m_preparseStartCount; }

    // ---- Streamed rows on a saved in-flight state (DaemonChatViewModelTurnRows.cpp).
    // A fresh status when the state has none.
    static void ensureStreamingStatus(InFlightSessionState &state);
    void appendPreambleToInFlightState(InFlightSessionState &state, const QString &text,
                                       const QString &agentDisplayName, const AgentItem &agent);
    void applyToolEventToInFlightState(InFlightSessionState &state, const QString &name,
                                       ::vantor::ToolRunStatus status,
                                       std::optional<double> elapsed, bool isError,
                                       const OptionalString &args, const OptionalString &preview,
                                       const OptionalString &toolUseID,
                                       const QString &agentDisplayName, const AgentItem &agent,
                                       const std::optional<QUrl> &avatarURL);
    void applyCloudAgentToInFlightState(InFlightSessionState &state,
                                        const QString &agentDisplayName, const AgentItem &agent,
                                        const std::optional<QUrl> &avatarURL,
                                        const QString &agentID, const QString &status,
                                        const QString &message);
    void applyCloudProgressToInFlightState(InFlightSessionState &state,
                                           const QString &agentDisplayName, const AgentItem &agent,
                                           const std::optional<QUrl> &avatarURL, qint64 completed,
                                           qint64 total);
    void applyCloudPlanToInFlightState(InFlightSessionState &state, const QString &agentDisplayName,
                                       const AgentItem &agent, const std::optional<QUrl> &avatarURL,
                                       const QString &type, const QString &content,
                                       bool needsReview);
    // The running "cloud_delegate" call splits progress lines off the text.
    static void applyDeltaToInFlightState(InFlightSessionState &state, const QString &delta,
                                          const QString &plainText);
    void commitFinalReplyToInFlightState(InFlightSessionState &state, const QString &body,
                                         const MessageReply &reply,
                                         const QList<ParsedCitation> &citations,
                                         const Message &finalMessage,
                                         const QString &finalMessageID);
    void resetInFlightStreamState(InFlightSessionState &state, bool scrollToBottom);
    // The turn's user message (and reply, when there is text) as history records.
    static QList<SessionMessage> sessionMessagesForTurn(const QString &sentText,
                                                        const QDateTime &userTime,
                                                        const QString &replyText,
                                                        const QDateTime &replyTime);
    // The author of the rows a turn streams.
    TurnRowAuthor turnRowAuthor(const QString &agentDisplayName, const AgentItem &agent,
                                const std::optional<QUrl> &avatarURL) const;

    // ==== Turn events: tools, cloud sub-agents, approvals and questions
    // (DaemonChatViewModelTurnEvents.cpp). The loop calls each only while the
    // turn owns its conversation (turn.owner); turn.visible tells whether that
    // conversation is on screen.
    void handleTurnToolEvent(TurnContext &turn, const SSEEvent::Tool &event);
    void handleTurnCloudAgentEvent(TurnContext &turn, const SSEEvent::CloudAgent &event);
    void handleTurnCloudProgressEvent(TurnContext &turn, const SSEEvent::CloudProgress &event);
    void handleTurnCloudPlanEvent(TurnContext &turn, const SSEEvent::CloudPlan &event);
    void handleTurnApprovalEvent(TurnContext &turn, const SSEEvent::Approval &event);
    void handleTurnQuestionEvent(TurnContext &turn, const SSEEvent::Question &event);
    // Approval and question cards and their notifications (both turn loops).
    static User cardAuthor(const QString &authorID, const QString &displayName,
                           const std::optional<QUrl> &avatarURL);
    static Message approvalCard(const QString &requestID, const QString &tool, const QString &args,
                                const QStringList &flags, const QString &label, const User &author,
                                const QDateTime &now);
    // Labelled with the author's name.
    static Message questionCard(const QString &requestID, const QList<Question> &questions,
                                std::optional<qint64> autoResolutionMs, const User &author,
                                const QDateTime &now);
    // "agent" always (empty without one), "sessionID" when known.
    static QVariantMap requestNotificationUserInfo(const OptionalString &sessionID,
                                                   const OptionalString &agentName);
    void postApprovalNotification(const QString &requestID, const QString &agentDisplayName,
                                  const QString &tool, const OptionalString &sessionID,
                                  const OptionalString &agentName);
    void postQuestionNotification(const QString &requestID, const QString &agentDisplayName,
                                  const QList<Question> &questions, const OptionalString &sessionID,
                                  const OptionalString &agentName);
    // The saved state a tool or cloud event of a turn off screen goes into.
    // None for the conversation on screen.
    InFlightSessionState *savedStateOffScreen(const TurnContext &turn);
    // Cards of a turn are authored "agent-" + the display name of its agent.
    User turnCardAuthor(const TurnContext &turn) const;
    // The card goes into the shown transcript (once) and the saved state.
    void showTurnRequestCard(TurnContext &turn, const Message &card);
    // Puts a request card at the end of the turn's rows, in place of a copy
    // the engine's global stream placed first.
    static void placeRequestCard(MessageList &messages, const Message &card, const QDateTime &now);
    static void closeFinishedTrailingToolBlock(MessageList &messages, const QDateTime &now);
    // An answered card stays where it is, showing what was decided.
    void keepAnsweredApprovalCard(const QString &requestID, const OptionalString &decision);
    void keepAnsweredQuestionCard(const QString &requestID,
                                  const std::optional<QuestionAnswers> &answers);
    void republishIfShown(const QString &cardID);
    void rememberAnsweredApproval(const QString &requestID, const QString &decision);
    // The questions and approvals a stored conversation shows as answered
    // cards count as answered, with what was chosen.
    void adoptAnsweredQuestions(const ConvertedSessionHistory &history);
    // The line a stopped or cut-off turn ends with, after the text it had
    // streamed so far.
    static void appendTurnEndMarker(MessageList &messages, const QString &streamedText,
                                    const TurnRowAuthor &speaker, const QString &marker,
                                    const QDateTime &now);
    // The user cannot see the turn's conversation: another one is on screen,
    // or the transcript is not shown at all.
    bool isTurnOutOfSight(const TurnContext &turn) const;
    // ==== End of turn events.
    // ==== Conversation actions: queued-draft edits and take-back, draft
    // hydration, session rename, pin, favourite, move and delete, agents,
    // session search and branching (DaemonChatViewModelDrafts.cpp,
    // DaemonChatViewModelSessionActions.cpp, DaemonChatViewModelAgents.cpp,
    // DaemonChatViewModelSearch.cpp).

    // -- Queued drafts.
    // Puts the drafts' texts (reply blocks stripped) before the composer's
    // text, and their attachments and passages into the composer.
    void restoreQueuedDraftsToComposer(const QList<QueuedDraftMessage> &drafts);
    // Takes the draft out of the queue on screen and retracts it from the
    // running turn; none when it is not queued or the engine already took it.
    QCoro::Task<std::optional<QueuedDraftMessage>> takeQueuedDraftForEditing(QString draftID);
    enum class QueuedDraftRemoval { notQueued, removed, alreadySent };
    // Drops the draft from whichever queue holds it and retracts it. When the
    // engine had already delivered it, `error` says so.
    QCoro::Task<QueuedDraftRemoval> removeQueuedDraft(QString draftID);
    // The ids of the drafts the engine reports as already committed; all
    // retractions run at once; an empty list sends nothing.
    QCoro::Task<StringSet> retractQueuedDrafts(QList<QueuedDraftMessage> drafts);
    // Empties the queue on screen and returns the drafts the engine had not
    // committed yet, in queue order.
    QCoro::Task<QList<QueuedDraftMessage>> takeBackQueuedDrafts();
    // Once per model: the composer drafts from the draft store.
    void hydrateDraftsIfNeeded();
    bool didHydrateDrafts() const { return m_didHydrateDrafts; }
    const QHash<QString, QString> &sessionDrafts() const { return m_sessionDrafts; }
    QueuedDraftDrainCoordinator &queuedDraftDrainCoordinator()
    {
        return m_queuedDraftDrainCoordinator;
    }

    // -- Session actions. Each changes the sidebar row first where safe and
    // reverts only while the row still shows the optimistic value.
    // The agent sent with a session route for this row.
    OptionalString sessionAgentRoute(const DaemonSession &row) const;
    void applySessionTitleLocally(const QString &title, const QString &sessionID);
    bool isRenameInFlight(const QString &sessionID) const
    {
        return m_inFlightSessionRenameCounts.value(sessionID) > 0;
    }
    // Applies the title at once; the returned task runs on its own and ends
    // true once the engine holds the title (also when it was unchanged or
    // blank, as nothing was asked), false when the engine refused it.
    QCoro::Task<bool> renameSession(DaemonSession row, QString newTitle);
    QCoro::Task<bool> togglePinned(DaemonSession row);
    QCoro::Task<bool> toggleFavorite(DaemonSession row);
    // Why the last move or delete of a conversation failed, in a person's
    // words; empty after one that succeeded. Kept apart from `error`, which
    // the chat screen shows and clears at once, for the sheet that made it.
    const QString &sessionActionFailure() const { return m_sessionActionFailure; }
    QCoro::Task<bool> moveSessionToProject(DaemonSession row, QString projectID);
    QCoro::Task<bool> deleteSession(DaemonSession row);
    // After the caller deleted the project on the engine.
    void removeProjectSessionsLocally(const QString &projectID);
    QCoro::Task<> acceptSuggestion(QString sessionID, OptionalString agent = std::nullopt);

    // -- Agents.
    void closeAgentEditor();
    struct CreateAgentResult
    {
        bool succeeded = false;
        OptionalString name;
        OptionalString message;
    };
    QCoro::Task<CreateAgentResult> createAgent(QString displayName, QString prompt);
    QCoro::Task<> deleteAgent(QString name);
    const QHash<QString, QUrl> &generatedAgentAvatarDataURLCache() const
    {
        return m_generatedAgentAvatarDataURLCache;
    }

    // -- The skill recommendation card: the recommendation of the session on
    // screen, hidden while its continued turn awaits completion.
    std::optional<SkillRecommendation> currentSkillRecommendation() const;

    // -- Search and branching.
    QCoro::Task<> searchSessions();
    bool searchResultPassesStatusFilter(const SearchResult &result,
                                        const StringSet &inProgressSessionIDs) const;
    bool canBranchConversation(const QString &messageID) const;
    // Success once the engine forked the session and the branch is open;
    // else the engine's error, or BranchUnavailableError when there was
    // nothing to ask the engine.
    QCoro::Task<AnswerOutcome> branchConversation(QString messageID,
                                                  OptionalString targetAgent = std::nullopt);

    // ==== Chat screen actions: what the screen's transcript and composer
    // actions need of the model beyond its operations.
    // A branch the model did not ask the engine for: the engine lacks
    // conversation context actions, no session is on screen, or the
    // message cannot be branched at.
    class BranchUnavailableError : public Error
    {
    public:
        BranchUnavailableError();
    };
    // Forgets the composer draft kept under `key`, in memory and in storage.
    void forgetComposerDraft(const QString &key);

private:
    // What deleting a session clears besides its transcript.
    void forgetDeletedSession(const QString &sessionID);
    // The transcript of a deleted session leaves the screen.
    void leaveDeletedConversation(bool clearComposeProject);
    void resetPagerCursor(SidebarSessionPager::Cursor &cursor);
    QCoro::Task<bool> toggleSessionMark(DaemonSession row, bool pinned);
    QCoro::Task<bool> runRename(QString sessionID, QString title, OptionalString agent,
                                QString previousTitle);
    std::optional<qint64> branchPosition(const QString &messageID) const;
    // Awaits the engine request of a user action; its failure goes to
    // `error` while the model exists, worded for a person when the call was
    // a change to a conversation (`action`), else the failure's own text.
    // True on success.
    QCoro::Task<bool> reportingFailure(QCoro::Task<> request,
                                       std::optional<SessionAction> action = std::nullopt);
    QString m_sessionActionFailure;

public:
    // ==== Global engine events: the subscription and its dispatch, live
    // status and the island feed, approvals and questions from the engine,
    // run results, skill recommendations, share tasks and prompt suggestions.

    // ---- The subscription. One at a time; a new one replaces the old. The
    // model owns it, so it ends (and leaves the client) with the model.
    void subscribeToEngineEvents(EventStreamClient *client);
    // Ends the subscription at once; buffered events are dropped.
    void cancelEngineEventSubscription();
    bool hasEngineEventSubscription() const { return !m_engineEventSubscription.isNull(); }
    // Main thread; synchronous. Only a heartbeat's session resume runs later.
    void handleDaemonEvent(const DaemonEvent &event);
    QList<SessionResource> currentLiveDeliverables() const;

    // ---- Live status of a session and the island feed.
    static constexpr qsizetype maxToolStatusEntries = 500;
    static constexpr qsizetype maxCloudAgentEntries = 500;
    using StatusMutation = std::function<void(StreamingStatus &)>;
    // The app's own turn stream for the session on screen holds a token or
    // delivered an event less than 2 s ago.
    bool isForegroundStreamLive(const QString &sessionID) const;
    static bool isRunningToolMatch(const ToolStatusEntry &entry, const OptionalString &toolUseId,
                                   const QString &name);
    void updateSessionStatus(const QString &sessionID, const OptionalString &agentName,
                             const StatusMutation &mutation);
    void applyTaskProgress(const QString &sessionID, const OptionalString &agentName,
                           qint64 completed, qint64 total);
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
    void applyCloudAgentEvent(const QString &sessionID, const OptionalString &agentName,
                              const QString &agentID, const QString &statusWord,
                              const QString &activityText);
    void applyCloudPlanEvent(const QString &sessionID, const OptionalString &agentName,
                             const QString &planType, const QString &content, bool needsReview);
    void applyAssistantTextEvent(const QString &sessionID, const OptionalString &agentName,
                                 const QString &text);
    void applyUsageEvent(const QString &sessionID, const OptionalString &agentName,
                         const UsageSnapshot &usage);
    enum class RunStatusCategory { compactionStarted, compactionFinished, other };
    static RunStatusCategory runStatusCategory(const QString &code);
    // The run state a run-status event asks for.
    RunState runStateForEvent(const QString &code, const QString &detail) const;

    // ---- Approvals and questions from the engine.
    static OptionalString approvalNoticeText(const OptionalString &code,
                                             const OptionalString &tool);
    const StringSet &activeRequestIDs() const { return m_activeRequestIDs; }

    // ---- Skill recommendations, keyed by recommendation id.
    static bool isStaleSkillRecommendationError(const std::exception_ptr &error);
    bool beginSkillRecommendationContinue(const SkillRecommendation &r);
    void markSkillRecommendationAwaitingCompletion(const SkillRecommendation &r);
    void handleSkillRecommendationAccepted(const SkillRecommendation &r);
    void finishSkillRecommendation(const SkillRecommendation &r, bool refresh);
    void failSkillRecommendation(const SkillRecommendation &r);
    void updateSkillRecommendationPhase(const std::exception_ptr &error,
                                        const SkillRecommendation &r,
                                        SkillRecommendationPhase phase);
    void discardSkillRecommendation(const SkillRecommendation &r);
    void removeSkillRecommendation(const SkillRecommendation &r);
    void scheduleSkillRecommendationExpiry(const SkillRecommendation &r);
    void expireSkillRecommendationIfDue(const SkillRecommendation &r, const QDateTime &now);
    // Timers do not count suspend: the wake check looks at every held one.
    void recheckSkillRecommendationExpiries();
    void noteSkillRecommendationAgentReply(const QString &sessionID, const QString &source,
                                           const QString &text);
    void noteSkillRecommendationAgentError(const OptionalString &sessionID);
    void resetSkillRecommendations();
    void markSessionBackgroundProcessing(const QString &sessionID);
    // The card's two actions; neither throws.
    QCoro::Task<> continueSkillRecommendation(SkillRecommendation r);
    QCoro::Task<> dismissSkillRecommendation(SkillRecommendation r);
    // Reads a continuation stream into the dispatch; returns after the done
    // event of r's session, throws otherwise. Always cancels the handle.
    QCoro::Task<> consumeSkillRecommendationStream(DaemonClient::StreamHandle handle,
                                                   SkillRecommendation r);
    bool hasSkillRecommendationExpiryTask(const QString &recommendationID) const
    {
        return m_skillRecommendationExpiryTasks.value(recommendationID).isActive();
    }
    const OptionalString &skillRecommendationAccountID() const
    {
        return m_skillRecommendationAccountID;
    }
    bool backgroundProcessing() const { return m_backgroundProcessing; }

    // ---- Share tasks, prompt suggestions and project counts.
    // Never throws: a failure becomes a failed state with the user's text.
    QCoro::Task<> startSessionShare(QString sessionID, OptionalString agent);
    void removeShareTaskState(const QString &sessionID);
    // The supervisor restarted the engine: shares still running become
    // cancelled, which the share sheet offers to retry.
    void cancelRunningShareTasks();
    // The share sheet's view of the share tasks.
    const ShareTaskRecords &shareTaskRecords() const override { return m_shareTaskStates; }
    QCoro::Task<> startShareTask(QString sessionID, OptionalString agent) override
    {
        return startSessionShare(std::move(sessionID), std::move(agent));
    }
    void clearShareTaskRecord(const QString &sessionID) override
    {
        removeShareTaskState(sessionID);
    }
    void setShareSheetOpen(const QString &sessionID, bool open) override;
    QMetaObject::Connection observeShareTaskRecords(QObject *context,
                                                    std::function<void()> changed) override
    {
        return connect(this, &DaemonChatViewModel::shareTaskStatesChanged, context,
                       std::move(changed));
    }
    QObject *shareTaskHostObject() override { return this; }
    void applyShareProgress(const QString &taskID, const QString &sessionID, const QString &phase,
                            const OptionalString &url, const OptionalString &uploadId,
                            const OptionalString &error);
    QCoro::Task<OptionalString> acceptPromptSuggestion();
    void dismissPromptSuggestion();

Q_SIGNALS:
    void agentsChanged();
    void sidebarSessionPagerChanged();
    void selectedAgentChanged();
    void supportsGlobalScopeChanged();
    void supportsAgentDefaultCWDChanged();
    void supportsFolderGroupingChanged();
    void supportsConversationContextActionsChanged();
    void availableSessionProjectsChanged();
    void sessionListOrganizationChanged();
    void sidebarProjectFilterIDChanged();
    void sidebarStatusFilterChanged();
    void pinnedProjectIDsChanged();
    void expandedProjectIDChanged();
    void expandedProjectEntityIDChanged();
    void expandedTimeBucketChanged();
    void sessionProjectOptionsChanged();
    void isLoadingMoreSessionsChanged();
    void loadingProjectIDsChanged();
    void projectLoadErrorsChanged();
    void loadingProjectEntityIDsChanged();
    void projectEntityLoadErrorsChanged();
    void sidebarAgentFilterChanged();
    void currentSessionIDChanged();
    void currentSessionTitleChanged();
    void skillRecommendationsBySessionChanged();
    void skillRecommendationPhasesChanged();
    void workPlansBySessionChanged();
    void workPlanCollapseOverridesChanged();
    void workPlanLocallyClosedPlanIDsChanged();
    void liveDeliverablesChanged();
    void deliverableTickChanged();
    void currentPendingSessionLocalIDChanged();
    void pendingSessionsChanged();
    void workFolderSelectionChanged();
    void composeProjectIDChanged();
    void resumedSessionProjectChanged();
    void resumedFromSidebarChanged();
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
    void searchQueryChanged();
    void searchResultsChanged();
    void isSearchingChanged();
    void searchMatchIDsChanged();
    void searchMatchIndexChanged();
    void activeSearchQueryChanged();
    void editingAgentChanged();
    void showCreateAgentChanged();
    void streamingStatusChanged();
    // A delta of the turn on screen went into the delta buffer.
    void streamedTextChanged();
    void streamingActiveChanged();
    void shareTaskStatesChanged();
    void sessionsWithActiveShareSheetChanged();
    void shareCompletedNoticeChanged();
    void composerInjectionChanged();
    void attachmentInjectionChanged();
    void replyAnchorInjectionChanged();
    void pendingComposerSeedChanged();
    void agentGuidePromptsByNameChanged();
    void sessionPromptSuggestionsChanged();
    void isBrowserVisibleChanged();
    void isChromeRunningChanged();
    void isMessagesViewVisibleChanged();
    void completedUnreadSessionIDsChanged();
    void partialSessionIDsChanged();
    void browserToggleErrorChanged();
    void backgroundStreamingStatusesChanged();
    void backgroundActivitySessionIDsChanged();
    void backgroundTaskScopesChanged();
    void isLoadingEarlierMessagesChanged();
    void hasEarlierMessagesChanged();
    void runningSessionIDsChanged();
    void runningPendingSessionIDsChanged();
    void awaitingApprovalRowIDsChanged();
    void runningWorkCountChanged();

private:
    // Recounts the sessions with work in progress after one of its inputs
    // changed.
    void recountRunningWork();
    template<typename T>
    void assignObserved(T &field, T value, void (DaemonChatViewModel::*changed)())
    {
        if (field == value)
            return;
        field = std::move(value);
        Q_EMIT(this->*changed)();
    }

    void rebuildSessionProjectOptions();
    QCoro::Task<bool> loadSidebarPage(qint64 generation, bool firstPage);
    enum class SidebarGroup { folder, project };
    QCoro::Task<> loadMoreGroupSessions(SidebarGroup group, QString key);
    void setGroupLoading(SidebarGroup group, const QString &key, bool loading);
    // None removes the group's message.
    void setGroupLoadError(SidebarGroup group, const QString &key, const OptionalString &message);
    QCoro::Task<bool> loadAgentFilteredSidebarSessions(qint64 generation);
    QCoro::Task<> reconcileSidebarHead(qint64 generation, qint64 token);
    // The agent sent for the agent filter: none for the default agent.
    OptionalString sidebarFilterAgentName() const;
    bool projectsSupported() const;
    // Folder cursors may offer more: folder support and no agent filter.
    bool folderPagingAllowed() const;
    void currentSessionIDDidChange(const OptionalString &previous);
    // Opening, refreshing, paging and jumping.
    OptionalString historyAgentName() const;
    SessionHistoryPresentation historyPresentation() const;
    // A window of the history, or none after a failure, logged with
    // `failureLog` (%1 the session, %2 the reason) unless it is empty.
    QCoro::Task<std::optional<SessionHistory::LoadResult>>
    readHistory(QString sessionID, OptionalString agentName, SessionHistory::WindowArguments window,
                QString failureLog);
    QCoro::Task<> showSessionHistory(QString sessionID, qint64 generation, OptionalString title,
                                     QList<SessionMessage> window, qint64 total,
                                     std::optional<QDateTime> createdAt);
    void showHistoryLoadFailure(const QString &sessionID, const OptionalString &title);
    void showSessionTitle(const QString &sessionID, const OptionalString &title);
    // Prepends the converted messages not on screen yet; their citations win.
    void prependEarlierMessages(ConvertedSessionHistory earlier);
    static QList<MessageCacheEntry> markdownEntries(const QList<Message> &messages);
    void syncStreamingActive();
    platform::Defaults &defaults() const;
    platform::Clock &clock() const;
    QStringList storedList(const QString &key) const;
    void bindRequestRow(StringMap &table, const QString &requestID, const QString &rowID);
    // Forgets the request's row; the row stops waiting once no approval or
    // question request maps to it any more.
    void releaseRequestRow(StringMap &table, const QString &requestID);
    QStringList rememberRecentID(const QString &id, StringSet &set, QStringList &order,
                                 qsizetype cap)
    {
        return rememberInBoundedSet(id, set, order, cap);
    }

    // Collaborators.
    AgentConfigCoordinator *m_agentConfigCoordinator = nullptr;
    SessionHistory *m_history = nullptr;
    DraftStorage *m_draftStorage = nullptr;
    std::unique_ptr<DaemonClient> m_client;
    MarkdownCache *m_markdownCache = nullptr;
    SessionIdentityRegistry *m_sessionIdentityRegistry = nullptr;
    IslandAgentSink *m_islandAgentSink = nullptr;
    ProjectsStore *m_projectsStore = nullptr;
    AgentAvatarPrefetcher *m_agentAvatarPrefetcher = nullptr;
    SystemNotifier *m_systemNotifier = nullptr;
    SessionListOperations m_sessionListOperations;
    Environment m_environment;
    QDateTime m_runtimeStartedAt;

    // Observable state with hand-written setters.
    SidebarSessionPager m_sidebarSessionPager;
    ProjectList m_availableSessionProjects;
    StringSet m_pinnedProjectIDs;
    OptionalString m_currentSessionID;
    OptionalString m_composeProjectID;
    std::optional<ResumedSessionProject> m_resumedSessionProject;
    SearchResultList m_searchResults;
    OptionalStreamingStatus m_streamingStatus;
    bool m_streamingActive = false;
    int m_runningWorkCount = 0;

    // Plain state: never announced; only the operations read it.
    qint64 m_sidebarLoadGeneration = 0;
    TaskHandle m_sidebarHeadReconcileTask;
    qint64 m_sidebarHeadReconcileToken = 0;
    OptionalString m_rehydratedSessionBrowseScope;
    bool m_didInitialSidebarLoad = false;
    StringSet m_skillRecommendationTerminalEventsDuringContinue;
    OptionalString m_currentSessionAgent;
    QueuedDraftDrainCoordinator m_queuedDraftDrainCoordinator;
    QHash<QString, qint64> m_inFlightSessionRenameCounts;
    OptionalString m_scrollAnchorID;
    bool m_isRetryingAfterRefill = false;
    qint64 m_searchGeneration = 0;
    QStringList m_shareTaskStateOrder;
    StringSet m_guidePromptsFetchInFlight;
    QHash<QString, QDateTime> m_guidePromptsLastFailedAt;
    QHash<QString, QString> m_sessionDrafts;
    bool m_backgroundProcessing = false;
    QStringList m_backgroundTaskScopeOrder;
    QStringList m_backgroundStatusOrder;
    QHash<QString, UsageInfo> m_pendingAssistantUsageBySession;
    std::optional<qint64> m_lastForegroundSSEEventAt;
    OptionalString m_lastForegroundSSESessionKey;
    OptionalString m_skillRecommendationAccountID;
    QHash<QString, TaskHandle> m_skillRecommendationExpiryTasks;
    QHash<QString, QList<ParsedCitation>> m_messageCitations;
    // The text of the failure presented, with its presentation.
    design::KeptFailure m_errorPresentation;
    qint64 m_selectAgentGeneration = 0;
    qint64 m_sessionLoadGeneration = 0;
    std::optional<DraftCarry> m_authorizedComposerDraftCarry;
    TaskHandle m_refreshSessionTask;
    QHash<QString, CachedSessionWindow> m_cachedSessionWindows;
    QStringList m_sessionCacheOrder;
    // The read started by prefetchSessionHistory, until it ends.
    struct HistoryPrefetch
    {
        QString key;
        qint64 startedAtMs = 0;
        std::shared_ptr<platform::AsyncGate> done;
    };
    std::optional<HistoryPrefetch> m_historyPrefetch;
    // The session an open request named (prefetchSessionHistory), and when.
    struct ExpectedOpen
    {
        QString sessionID;
        qint64 askedAtMs = 0;
    };
    std::optional<ExpectedOpen> m_expectedOpen;
    // The cache key a prefetch filled that no open has used yet, and the
    // number of the fill (a later fill's drop is not an earlier one's).
    QString m_prefetchedWindowKey;
    quint64 m_prefetchFill = 0;
    qint64 m_loadedSessionMessageCount = 0;
    qint64 m_totalSessionMessageCount = 0;
    qint64 m_optimisticLoadedMessageCount = 0;
    OptionalString m_pendingJumpMessageID;
    bool m_isLoadingEarlierSessionMessages = false;
    bool m_isRefreshingCurrentSession = false;
    // A stopped turn's read-back: the engine may keep the turn a moment after
    // the stream has ended, so a read that finds it missing is tried again
    // (as many more times as are left) while its session stays on screen.
    QString m_stoppedTurnSessionID;
    int m_stoppedTurnReadBacksLeft = 0;
    QString m_deltaBuffer;
    // Who speaks in the delta buffer: the author of its turn's rows.
    std::optional<TurnRowAuthor> m_deltaBufferAuthor;
    qint64 m_lastStreamingUIUpdate = 0;
    std::optional<qint64> m_lastPreparseTick;
    OptionalString m_preparseStreamKey;
    std::optional<QUuid> m_preparseStreamToken;
    StringSet m_activeRequestIDs;
    QHash<QString, InFlightSessionState> m_inFlightSessionStates;
    QStringList m_inFlightSessionOrder;
    QStringList m_resolvedRequestIDOrder;
    StringSet m_resolvedRequestIDs;
    StringSet m_pendingApprovalRequestIDs;
    StringMap m_approvalRequestRowIDs;
    StringSet m_activeQuestionRequestIDs;
    QStringList m_resolvedQuestionRequestIDOrder;
    QHash<QString, QString> m_approvalDecisions;
    QHash<QString, QuestionAnswers> m_questionAnswers;
    StringSet m_resolvedQuestionRequestIDs;
    StringSet m_pendingQuestionRequestIDs;
    StringMap m_questionRequestRowIDs;
    bool m_isStreamActive = false;
    StringSet m_submittedPendingSessionIDs;
    QHash<QString, QUuid> m_streamingTokensBySession;
    QHash<QUuid, std::function<void()>> m_streamCancelHandles;
    StreamCancellationTracker<QUuid> m_streamCancellationTracker;
    QSet<QUuid> m_pendingStreamCancellations;
    TaskHandle m_eventSubscriptionTask;
    // Grows only; filled from const lookups.
    mutable QHash<QString, QUrl> m_generatedAgentAvatarDataURLCache;
    // The last agent list load failed; its message is in `error`.
    bool m_lastAgentLoadFailed = false;
    OptionalString m_pendingSearchText;
    std::optional<ForegroundHint> m_pendingForegroundHint;
    bool m_pendingNewSession = false;
    QStringList m_recentSSEDoneSessionOrder;
    StringSet m_recentSSEDoneSessions;
    QStringList m_handledMessageReceivedIDs;
    QStringList m_scheduleRunAgentNotifiedOrder;
    StringSet m_scheduleRunAgentNotified;
    bool m_didHydrateDrafts = false;

    // ==== Turn send path: plain state.
    // The send whose echo is being prepared: a second press waits for it.
    bool m_isPreparingSend = false;
    // The UTF-8 length of m_deltaBuffer, kept with it.
    qsizetype m_deltaBufferBytes = 0;
    qsizetype m_deltaBufferCountedLength = 0;
    const QChar *m_deltaBufferCountedData = nullptr;
    qint64 m_streamingStatusUpdateCount = 0;
    qint64 m_preparseStartCount = 0;

    // ==== Global engine events.
    void drainEngineEvents();
    void handleApprovalRequest(const DaemonEvent::ApprovalRequest &event);
    void handleQuestionRequest(const DaemonEvent::QuestionRequest &event);
    void handleApprovalResolved(const DaemonEvent::ApprovalResolved &event);
    void handleQuestionResolved(const DaemonEvent::QuestionResolved &event);
    void handleApprovalNotice(const DaemonEvent::ApprovalNotice &event);
    void cleanUpResolvedRow(const OptionalString &row);
    // The request already has a row; with a session id, the row and the
    // session are bound as a pending id and its real id.
    bool isKnownRequest(const StringMap &rows, const QString &requestID,
                        const OptionalString &sessionID);
    platform::NotificationRequest::Sound requestNotificationSound() const;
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
    OptionalString forgetResolvedRequest(StringMap &rows, StringSet &active,
                                         const QString &requestID);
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
    void handleSkillRecommendationEvent(const SkillRecommendation &r);
    void handleAuthStateChanged(const AuthSnapshot &snapshot);
    // With no status and not sending: background processing and a fresh status.
    void ensureLiveStatusOnScreen(const OptionalString &owner = std::nullopt);
    // The session's processing ends: its status on screen and background state.
    void clearSessionProcessing(const QString &sessionID);
    bool storedSkillRecommendationMatches(const SkillRecommendation &r) const;
    SkillRecommendationPhase skillRecommendationPhase(const QString &recommendationID) const;
    void setSkillRecommendationPhase(const QString &recommendationID,
                                     SkillRecommendationPhase phase);
    void connectWakeSignal();

    QPointer<EventStreamSubscription> m_engineEventSubscription;
    bool m_wakeSignalConnected = false;

public:
    // ==== Task-window requests: what the task surface store needs to prepare
    // the conversation behind a request (DaemonChatViewModelTaskRequests.cpp).
    const std::optional<ForegroundHint> &pendingForegroundHint() const
    {
        return m_pendingForegroundHint;
    }
    // The next send takes it and leaves it absent.
    void setPendingForegroundHint(std::optional<ForegroundHint> hint)
    {
        m_pendingForegroundHint = std::move(hint);
    }
    // resumeSession, answering whether the session ended up on screen: false
    // when its scope could not be resolved, its history could not be read,
    // a later open superseded it or the model went away.
    QCoro::Task<bool> resumeSessionAnswering(QString sessionID, SessionScope scope,
                                             OptionalString searchText = std::nullopt,
                                             OptionalString title = std::nullopt);
};

#undef VD_CHAT_OBSERVED

} // namespace vantor
