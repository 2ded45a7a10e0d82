/*
 * Builds the chat model out of its many parts, wires them together and holds the state they share.
 * The parts get a reference to the model and reach the clock, the stored settings and the projects
 * through it, so an environment given at construction replaces the system's clock and settings for
 * all of them. Setters store the value first, announce it next and run their follow-up work last.
 * Changes that bear on running work lead to a single recount, which is announced only when the
 * number differs. On destruction the tasks and running turns are cancelled while the parts still
 * exist.
 */
#include "chat/model/DaemonChatViewModel.h"

#include "core/DraftStorage.h"
#include "design/markdown/MarkdownCache.h"
#include "engine/agents/AgentConfigCoordinator.h"
#include "engine/client/DaemonClient.h"
#include "engine/history/SessionHistory.h"
#include "engine/history/SessionIdentityRegistry.h"
#include "engine/projects/ProjectsStore.h"
#include "platform/Defaults.h"

#include <algorithm>

namespace vantor {

DaemonChatViewModel::DaemonChatViewModel(AgentConfigCoordinator *agentConfigCoordinator,
                                         SessionHistory *history, DraftStorage *draftStorage,
                                         QObject *parent, Environment environment)
    : QObject(parent)
    , m_environment(std::move(environment))
{
    m_sessionIdentityRegistry = new SessionIdentityRegistry(this);
    // clock() reads m_environment, which the initializer list has already filled, so an injected
    // clock applies from this first reading on.
    m_runtimeStartedAt = clock().now();
    // Created ahead of the parts because ChatShareTasks is handed a reference to it below.
    m_client = std::make_unique<DaemonClient>();
    m_markdownCache = new MarkdownCache(this);
    m_agentConfigCoordinator = agentConfigCoordinator;
    m_history = history;
    m_draftStorage = draftStorage;
    // The parts announce their properties; the model's signals of the same
    // names follow at once, so a view or test sees one order of changes.
    m_sidebarSessions = std::make_unique<ChatSidebarSessions>(*this);
    m_sessionWindows = std::make_unique<ChatSessionWindows>(
            *this, static_cast<ChatSessionWindowsHost &>(*this));
    m_skillRecommendations = std::make_unique<ChatSkillRecommendations>(*this);
    m_sessionSearch = std::make_unique<ChatSessionSearch>(*this);
    m_composerDrafts = std::make_unique<ChatComposerDrafts>(*this);
    m_chatAgents = std::make_unique<ChatAgents>(*this);
    m_taskRequests = std::make_unique<ChatTaskRequests>(*this);
    m_branching = std::make_unique<ChatBranching>(*this);
    m_requestReplies = std::make_unique<ChatRequestReplies>(*this);
    m_browserStatus = std::make_unique<ChatBrowserStatus>(*this);
    m_queuedDrafts = std::make_unique<ChatQueuedDrafts>(*this);
    m_starterPrompts = std::make_unique<ChatStarterPrompts>(*this, m_environment.localeName);
    m_notifications = std::make_unique<ChatNotifications>(*this);
    m_sessionResultMarks = std::make_unique<ChatSessionResultMarks>(*this);
    m_deliverables = std::make_unique<ChatDeliverables>(*this);
    m_sessionActions = std::make_unique<ChatSessionActions>(
            *this, static_cast<ChatSessionActionsHost &>(*this));
    m_shareTasks = std::make_unique<ChatShareTasks>(*m_client);
    m_workPlans = std::make_unique<ChatWorkPlans>();
    m_requestAnswers = std::make_unique<ChatRequestAnswers>();
    // The order of these matters: the saved live states and the turn runner take references to the
    // stream registry, and the former also to the request answers, so both have to exist by then.
    m_streams = std::make_unique<ChatStreamRegistry>(clock().monotonicMs());
    m_savedLiveStates = std::make_unique<ChatSavedLiveStates>(*m_streams, *m_requestAnswers);
    m_turnRunner = std::make_unique<ChatTurnRunner>(*this, static_cast<ChatTurnRunnerHost &>(*this),
                                                    *m_streams);
    m_engineEvents =
            std::make_unique<ChatEngineEvents>(*this, static_cast<ChatEngineEventsHost &>(*this));
    // Every input of the count of sessions with work in progress: the
    // update banner asks before a relaunch only while it is above zero.
    for (auto changed :
         {&DaemonChatViewModel::runningSessionIDsChanged,
          &DaemonChatViewModel::runningPendingSessionIDsChanged,
          &DaemonChatViewModel::streamingActiveChanged, &DaemonChatViewModel::isSendingChanged,
          &DaemonChatViewModel::currentSessionIDChanged,
          &DaemonChatViewModel::currentPendingSessionLocalIDChanged})
        connect(this, changed, this, &DaemonChatViewModel::recountRunningWork);
    // These sources belong to parts, so they can be connected only after the parts have been
    // created above.
    connect(m_engineEvents.get(), &ChatEngineEvents::backgroundActivitySessionIDsChanged, this,
            &DaemonChatViewModel::recountRunningWork);
    connect(m_sidebarSessions.get(), &ChatSidebarSessions::sidebarSessionPagerChanged, this,
            &DaemonChatViewModel::recountRunningWork);
    connect(m_engineEvents.get(), &ChatEngineEvents::awaitingApprovalRowIDsChanged, this,
            &DaemonChatViewModel::recountRunningWork);
    connect(m_sessionIdentityRegistry, &SessionIdentityRegistry::mappingChanged, this,
            &DaemonChatViewModel::recountRunningWork);
}

void DaemonChatViewModel::recountRunningWork()
{
    // Counted afresh on each signal instead of being adjusted up and down, so overlapping signals
    // for one change cannot make it drift.
    const int count = int(runningWorkSessionIDs().size());
    // Only the number matters here: if one session finishes as another starts, 2 stays 2 and
    // nothing is announced.
    if (count == m_runningWorkCount)
        return;
    m_runningWorkCount = count;
    Q_EMIT runningWorkCountChanged();
}

DaemonChatViewModel::~DaemonChatViewModel()
{
    // The body of the destructor runs before any member is destroyed, so these tasks and the
    // stream registry can still be used here.
    m_refreshSessionTask.cancel();
    m_eventSubscriptionTask.cancel();
    // Running turns end with the model; their tasks find it gone.
    m_streams->cancelAllStreams();
}

platform::Defaults &DaemonChatViewModel::defaults() const
{
    // Without injected settings the shared standard ones are used. The injected object is only
    // pointed to, so it has to outlive the model.
    return m_environment.defaults ? *m_environment.defaults : platform::Defaults::standard();
}

platform::Clock &DaemonChatViewModel::clock() const
{
    return m_environment.clock ? *m_environment.clock : platform::Clock::system();
}

void DaemonChatViewModel::setIslandAgentSink(IslandAgentSink *sink)
{
    m_islandAgentSink = sink;
    // Published at once, so a sink set late does not have to wait for the next change of the
    // agents to learn of them.
    m_chatAgents->publishAgentsToIsland();
}

// ---- Properties with side effects.

void DaemonChatViewModel::setCurrentSessionID(OptionalString id)
{
    // Setting the same id again must not repeat the switch of conversation that follows below.
    if (m_currentSessionID == id)
        return;
    // The old id is kept for currentSessionIDDidChange, which runs after the signal: listeners
    // already see the new id, but the work of the switch is not done yet.
    const OptionalString previous = std::exchange(m_currentSessionID, std::move(id));
    Q_EMIT currentSessionIDChanged();
    currentSessionIDDidChange(previous);
}

void DaemonChatViewModel::setComposeProjectID(OptionalString id)
{
    if (m_composeProjectID == id)
        return;
    m_composeProjectID = std::move(id);
    Q_EMIT composeProjectIDChanged();
    syncPendingSessionProjectID();
}

void DaemonChatViewModel::setResumedSessionProject(std::optional<ResumedSessionProject> value)
{
    // There is no comparison here, so setting an equal value announces the change again.
    m_resumedSessionProject = std::move(value);
    Q_EMIT resumedSessionProjectChanged();
}

void DaemonChatViewModel::setStreamingStatus(OptionalStreamingStatus status)
{
    ::vantor::assignObserved(*this, m_streamingStatus, std::move(status),
                             &DaemonChatViewModel::streamingStatusChanged);
    // Runs after the status is stored, as it derives the flag from it.
    syncStreamingActive();
}

void DaemonChatViewModel::syncStreamingActive()
{
    const bool active = m_streamingStatus.has_value();
    // The flag changes only when a status appears or goes. Of the sequence none, A, B, none, the
    // step from A to B announces nothing, so a stream's many status updates do not each cause a
    // recount of running work.
    if (m_streamingActive == active)
        return;
    m_streamingActive = active;
    Q_EMIT streamingActiveChanged();
}

DaemonChatViewModel::OptionalString DaemonChatViewModel::takeScrollAnchor()
{
    // The bottom anchor stays in place and is returned on every call; any other anchor is handed
    // out once and then cleared.
    if (m_scrollAnchorID == QLatin1StringView(scrollToBottomAnchor))
        return m_scrollAnchorID;
    return std::exchange(m_scrollAnchorID, std::nullopt);
}

void DaemonChatViewModel::noteForegroundStreamEvent(const OptionalString &sessionKey)
{
    // Time and key are written together, so the time can be matched to the conversation the event
    // came from.
    m_lastForegroundSSEEventAt = clock().monotonicMs();
    m_lastForegroundSSESessionKey = sessionKey;
}

// ---- Result marks and sidebar preferences.

QString DaemonChatViewModel::accountKey() const
{
    const std::optional<QString> email = defaults().string(QStringLiteral("userEmail"));
    // Lower case makes two spellings of one address share their stored values; without a stored
    // address the key is "anonymous".
    return email ? email->toLower() : QStringLiteral("anonymous");
}

QString DaemonChatViewModel::accountScopedDefaultsKey(const QString &base) const
{
    // A base of "marks" gives "marks.anonymous" while no address is stored, so accounts do not
    // read each other's lists.
    return base + u'.' + accountKey();
}

QStringList DaemonChatViewModel::storedList(const QString &key) const
{
    // The stored type varies, so each form is read by its own branch; a missing value or any other
    // type gives an empty list.
    const QVariant value = defaults().value(key);
    QStringList list;
    if (value.typeId() == QMetaType::QStringList) {
        list = value.toStringList();
    } else if (value.typeId() == QMetaType::QVariantList) {
        for (const QVariant &item : value.toList()) {
            // Other elements are skipped, not converted: a stored list of "a", 3 and "b" gives "a"
            // and "b".
            if (item.typeId() == QMetaType::QString)
                list.append(item.toString());
        }
    } else if (value.typeId() == QMetaType::QString) {
        // QSettings stores a one-element list as a plain string.
        list.append(value.toString());
    }
    return list;
}

ProjectsStore &DaemonChatViewModel::projectsStore() const
{
    // A store set on this model wins over the shared one.
    return m_projectsStore ? *m_projectsStore : ProjectsStore::shared();
}

} // namespace vantor
