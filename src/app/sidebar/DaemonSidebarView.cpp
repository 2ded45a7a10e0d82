/*
 * Keeps the task sidebar in step with the chat view model: model signals are gathered into one
 * queued pass that rebuilds the inputs of the session list, and row actions travel back through
 * callbacks into the model. Coroutines load the agents and the first sessions on appearance,
 * refresh the projects or watch for a new day depending on how the list is organised, and report
 * edits that succeeded. appear() starts the long-running tasks and disappear() cancels their
 * tokens. The view or the model can go away during an await, so coroutines hold guarded pointers
 * and test them before using either again.
 */
#include "app/sidebar/DaemonSidebarView.h"

#include "core/Text.h"

#include "chat/avatars/AgentAvatarImages.h"
#include "chat/model/ChatSessionWindows.h"
#include "design/feedback/ToastManager.h"
#include "engine/history/MessagesInboxViewModel.h"
#include "engine/projects/ProjectsStore.h"

#include <QMetaObject>
#include <QTimeZone>

#include <coroutine>

namespace vantor {

// Two buckets carry fixed names that are not translated; the others go through the translation
// catalogue. The switch has no default case, so a compiler that checks switches can point out a
// new bucket without a title, and a value outside the enumeration ends in the empty string.
QString localizedTitle(ChannelBucket bucket)
{
    switch (bucket) {
    case ChannelBucket::all:
        return qtTrId("Channel.All");
    case ChannelBucket::favorite:
        return qtTrId("Channel.Favorites");
    case ChannelBucket::slack:
        return QStringLiteral("Slack");
    case ChannelBucket::wecom:
        return QStringLiteral("WeCom");
    case ChannelBucket::scheduled:
        return qtTrId("Channel.Scheduled");
    case ChannelBucket::direct:
        return qtTrId("Channel.Direct");
    case ChannelBucket::other:
        return qtTrId("Channel.Other");
    }
    return {};
}

namespace {

using TokenSleep = SidebarTokenSleep;

// Gives the first valid moment of the calendar day that holds `moment` in the given zone, or in
// the system zone when the id is not a valid one. Going through the date instead of cutting off
// 24-hour blocks keeps days with a clock change right. Example: 23:30 UTC on 4 March is already 5
// March in a zone one hour ahead, so the result there is 5 March, 00:00 local time.
QDateTime startOfDayIn(const QDateTime &moment, const QByteArray &zoneID)
{
    const QTimeZone zone(zoneID);
    const QTimeZone effective = zone.isValid() ? zone : QTimeZone::systemTimeZone();
    return moment.toTimeZone(effective).date().startOfDay(effective);
}

} // namespace

// The pause doubles from 2 s and is capped at 15 s: attempts 0, 1, 2 and 3 give 2, 4, 8 and 15 s,
// the last one cut down from 16. From attempt 4 on the shift is skipped, so a large number cannot
// overflow it. The attempt must not be negative, as a shift by a negative amount is undefined.
qint64 DaemonSidebarView::agentRetryPauseMs(int attempt)
{
    const qint64 seconds = attempt >= 4 ? 15 : std::min<qint64>(15, qint64(2) << attempt);
    return seconds * 1000;
}

DaemonSidebarView::DaemonSidebarView(Environment environment, QObject *parent)
    : QObject(parent)
    , m_model(environment.model)
    , m_inbox(environment.inbox)
    , m_projects(environment.projects ? environment.projects : &ProjectsStore::shared())
    , m_clock(environment.clock ? *environment.clock : platform::Clock::system())
    , m_onNavigateToChat(std::move(environment.onNavigateToChat))
    , m_systemTimeZoneID(std::move(environment.systemTimeZoneID))
{
    // The rest of the constructor dereferences the model without a check, so one has to be given.
    Q_ASSERT(m_model);
    // The clock is read once and the same moment goes to the deriver, so the view and the date
    // groups start from one reference date.
    m_referenceDate = m_clock.now();
    m_deriver = new SidebarListDeriver(*m_model, m_inbox.data(), m_projects.data(), this);
    m_deriver->setTimeGroupingReferenceDate(m_referenceDate);
    m_list = new SessionGroupList(this);

    using M = DaemonChatViewModel;
    // The list's inputs beyond the derivation.
    connect(m_deriver, &SidebarListDeriver::derivationChanged, this,
            &DaemonSidebarView::scheduleListPass);
    using S = ChatSidebarSessions;
    ChatSidebarSessions *sidebar = m_model->sidebarSessions();
    // Each signal only schedules a pass, so several of them changing together, such as an open
    // group and its loading state, cost one rebuild. A new list input that is not part of the
    // derivation needs its signal connected here, or the list keeps showing the old value.
    for (auto signal : {&S::expandedProjectIDChanged, &S::expandedProjectEntityIDChanged,
                        &S::expandedTimeBucketChanged, &S::loadingProjectIDsChanged,
                        &S::projectLoadErrorsChanged, &S::loadingProjectEntityIDsChanged,
                        &S::projectEntityLoadErrorsChanged, &S::isLoadingMoreSessionsChanged,
                        &S::sidebarSessionPagerChanged, &S::sidebarAgentFilterChanged})
        connect(sidebar, signal, this, &DaemonSidebarView::scheduleListPass);
    for (auto signal : {&M::agentsChanged, &M::supportsFolderGroupingChanged})
        connect(m_model, signal, this, &DaemonSidebarView::scheduleListPass);
    connect(m_projects, &ProjectsStore::isSupportedChanged, this,
            &DaemonSidebarView::scheduleListPass);
    connect(m_model->sessionWindows(), &ChatSessionWindows::unreadableSessionsChanged, this,
            &DaemonSidebarView::scheduleListPass);
    // The environment may bring a store other than the model's own. Then both are watched; when
    // they are the same object, the connection made above is enough.
    if (&m_model->projectsStore() != m_projects.data())
        connect(&m_model->projectsStore(), &ProjectsStore::isSupportedChanged, this,
                &DaemonSidebarView::scheduleListPass);

    // The four states.
    const auto stateMaybeChanged = [this] {
        const ListState now = listState();
        // An error is announced again even when the state was already error, because errorText()
        // is worked out on demand and its message may have changed meanwhile. The other states are
        // announced only when they are new.
        if (now != m_lastState || now == ListState::error) {
            m_lastState = now;
            Q_EMIT listStateChanged();
        }
    };
    for (auto signal : {&M::agentsChanged, &M::isInitialAgentLoadCompleteChanged, &M::errorChanged})
        connect(m_model, signal, this, stateMaybeChanged);
    connect(sidebar, &S::sidebarSessionPagerChanged, this, stateMaybeChanged);
    connect(sidebar, &S::sessionListFailedChanged, this, stateMaybeChanged);
    connect(m_model->sessionSearch(), &ChatSessionSearch::searchQueryChanged, this,
            stateMaybeChanged);
    // Recorded without a signal, so that the first change afterwards is compared with the state
    // the list starts in.
    m_lastState = listState();
    connect(m_model->sessionSearch(), &ChatSessionSearch::searchQueryChanged, this,
            &DaemonSidebarView::searchQueryChanged);
    // Filled once by hand, since the signal connected next reports only later changes.
    m_agentRows.setAgents(m_model->agents());
    connect(m_model, &M::agentsChanged, this, [this] { m_agentRows.setAgents(m_model->agents()); });
    connect(sidebar, &S::sidebarAgentFilterChanged, this, &DaemonSidebarView::agentFilterChanged);

    // A change of folder support, whatever its direction, reloads the list
    // for it.
    connect(m_model, &M::supportsFolderGroupingChanged, this, [this] {
        if (m_model)
            m_model->sidebarSessions()->refreshSidebarSessions();
    });
    // Either signal can arrive while the effective organisation stays the same;
    // restartOrganizationTask() compares it and then leaves the running task alone.
    connect(sidebar, &S::sessionListOrganizationChanged, this,
            &DaemonSidebarView::restartOrganizationTask);
    connect(&m_model->projectsStore(), &ProjectsStore::isSupportedChanged, this,
            &DaemonSidebarView::restartOrganizationTask);
    // Called directly and not queued, so the list has its rows and callbacks before the
    // constructor returns.
    passList();
}

// The tokens are remembered weakly: those of finished tasks no longer lock and are skipped, and
// only tokens still held by someone are released.
DaemonSidebarView::~DaemonSidebarView()
{
    for (const std::weak_ptr<TaskToken> &weak : m_tokens) {
        if (const std::shared_ptr<TaskToken> token = weak.lock())
            token->release();
    }
}

// Makes the token by which a task is cancelled and remembers it for the destructor. Expired
// entries are removed first, so the list grows with the live tasks and not with the number of
// appearances.
std::shared_ptr<DaemonSidebarView::TaskToken> DaemonSidebarView::newToken()
{
    std::erase_if(m_tokens, [](const std::weak_ptr<TaskToken> &weak) { return weak.expired(); });
    auto token = std::make_shared<TaskToken>();
    m_tokens.push_back(token);
    return token;
}

ProjectsStore &DaemonSidebarView::projects() const
{
    return *m_projects;
}

MessagesInboxViewModel *DaemonSidebarView::inbox() const
{
    return m_inbox.data();
}

// Picks the one state to show, and the order of the tests decides. A single agent without sessions
// does not count as content, so that case is loading until the first agent load is complete, and
// error after it if the model holds one. With two agents, no sessions and a failed session list
// the result is error, unless a search text is set, which is tested earlier.
DaemonSidebarView::ListState DaemonSidebarView::listState() const
{
    const DaemonChatViewModel &m = *m_model;
    const bool noSessions = m.sidebarSessions()->sidebarSessionPager().sessions.isEmpty();
    // startupTask() and tryAgainTask() use the same threshold, taking fewer than two agents
    // together with an error as a failed load. The three places have to change together.
    const bool hasContent = m.agents().size() > 1 || !noSessions;
    if (!hasContent && !m.isInitialAgentLoadComplete())
        return ListState::loading;
    if (!hasContent && m.error())
        return ListState::error;
    // The raw text: a single space already searches.
    if (!m.sessionSearch()->searchQuery().isEmpty())
        return ListState::searchResults;
    // A list that could not be loaded says so even beside the agents: an
    // empty list without a word reads as no tasks at all.
    if (noSessions && m.sidebarSessions()->sessionListFailed())
        return ListState::error;
    return ListState::list;
}

// The failure of the session list wins over the model's error, in line with tryAgain(), which in
// that case retries the list without loading the agents first. With neither present the text is
// empty.
QString DaemonSidebarView::errorText() const
{
    if (m_model->sidebarSessions()->sessionListFailed())
        return qtTrId("Could not load sessions");
    return m_model->error().value_or(QString());
}

void DaemonSidebarView::tryAgain()
{
    // Dropping the returned task does not stop it: a QCoro coroutine starts at once and runs on
    // after its handle is gone.
    tryAgainTask();
}

QCoro::Task<> DaemonSidebarView::tryAgainTask()
{
    // The coroutine may outlive the view, so after the await it works with this local guarded
    // pointer and touches no member.
    QPointer<DaemonChatViewModel> model = m_model;
    // The agents first when they could not be read either: the list is
    // asked for with the agent they give.
    if (model->agents().size() < 2 && model->error()
        && !model->sidebarSessions()->sessionListFailed()) {
        co_await model->chatAgents()->loadAgents();
        if (!model)
            co_return;
    }
    // Also reached when the agents failed to load once more; the sessions are asked for in either
    // case.
    co_await model->sidebarSessions()->retrySidebarSessions();
}

// Switching search on changes only the flag. Switching it off also empties the search state kept
// in the model, so listState() leaves the search results and the next search starts from nothing.
void DaemonSidebarView::setSearchEnabled(bool enabled)
{
    if (m_isSearchEnabled == enabled)
        return;
    m_isSearchEnabled = enabled;
    Q_EMIT isSearchEnabledChanged();
    if (enabled)
        return;
    DaemonChatViewModel &m = *m_model;
    m.sessionSearch()->setSearchQuery(QString());
    m.sessionSearch()->setSearchResults({});
    m.sessionSearch()->setSearchMatchIDs({});
    // The match index and the active query are written only when they hold something, which spares
    // a search that is already reset two needless writes.
    if (m.sessionSearch()->searchMatchIndex() != 0)
        m.sessionSearch()->setSearchMatchIndex(0);
    if (m.sessionSearch()->activeSearchQuery())
        m.sessionSearch()->setActiveSearchQuery(std::nullopt);
}

// No pass is scheduled here, unlike in setQuickSwitchEnabled(): the selection reaches the list as
// part of the derivation, whose change signal schedules one.
void DaemonSidebarView::setHighlightsSelection(bool highlights)
{
    if (m_highlightsSelection == highlights)
        return;
    m_highlightsSelection = highlights;
    m_deriver->setHighlightsSelection(highlights);
    Q_EMIT highlightsSelectionChanged();
}

void DaemonSidebarView::setQuickSwitchEnabled(bool enabled)
{
    if (m_isQuickSwitchEnabled == enabled)
        return;
    m_isQuickSwitchEnabled = enabled;
    Q_EMIT isQuickSwitchEnabledChanged();
    // This flag is not part of the derivation, so no other signal would bring it to the list.
    scheduleListPass();
}

void DaemonSidebarView::setToastManager(design::ToastManager *toast)
{
    m_toast = toast;
}

// Serves callers that hold the manager as a plain QObject. An object of another type becomes null,
// and toggleMark() then shows no notice.
void DaemonSidebarView::setToastManagerObject(QObject *toast)
{
    m_toast = qobject_cast<design::ToastManager *>(toast);
}

void DaemonSidebarView::setOnNavigateToChat(std::function<void()> navigate)
{
    m_onNavigateToChat = std::move(navigate);
}

// ---- The list's pass.

void DaemonSidebarView::scheduleListPass()
{
    // Folds the requests that arrive before the queued call runs into a single passList(). The
    // call is bound to this object, so Qt discards it if the view is destroyed first.
    if (m_passScheduled)
        return;
    m_passScheduled = true;
    QMetaObject::invokeMethod(this, &DaemonSidebarView::passList, Qt::QueuedConnection);
}

void DaemonSidebarView::passList()
{
    // Cleared before the inputs are built, so a change signalled while the list takes them
    // schedules another pass and is not lost.
    m_passScheduled = false;
    m_list->setInputs(listInputs());
}

// Copies the derivation and the model's state into one value and adds the callbacks the list uses
// later. The rows and groups are a snapshot, while questions such as projectHasMore ask the model
// at the moment of the call. Callbacks that reach the model or the view hold guarded pointers:
// once the target is gone, actions do nothing and questions answer false or empty.
SessionGroupList::Inputs DaemonSidebarView::listInputs()
{
    const SidebarDerivation &d = m_deriver->derivation();
    const DaemonChatViewModel &m = *m_model;
    SessionGroupList::Inputs in;
    in.isQuickSwitchEnabled = m_isQuickSwitchEnabled;
    in.drafts = d.rows.drafts;
    in.inProgress = d.rows.inProgress;
    in.recent = d.rows.recent;
    in.awaitingApprovalIDs = d.rows.awaitingApprovalIDs;
    in.awaitingAnswerIDs = d.rows.awaitingAnswerIDs;
    const QStringList unreadable = m.sessionWindows()->unreadableSessionIDs();
    in.unreadableIDs = QSet<QString>(unreadable.cbegin(), unreadable.cend());
    in.projectGroups = d.folderGroups;
    in.entityGroups = d.projectGroups;
    in.timeGroups = d.timeGroups;
    in.organization = d.organization;
    in.expandedProjectID = m.sidebarSessions()->expandedProjectID();
    in.expandedEntityID = m.sidebarSessions()->expandedProjectEntityID();
    in.expandedTimeBucket = m.sidebarSessions()->expandedTimeBucket();
    in.selectedSessionID = d.selectedSessionID;
    in.selectedDraftID = d.selectedDraftID;

    QPointer<DaemonChatViewModel> model = m_model;
    // Open-group setters write only a new value; "" replaces an absent one.
    in.onSetExpandedProject = [model](const QString &id) {
        if (model && model->sidebarSessions()->expandedProjectID() != std::optional(id))
            model->sidebarSessions()->setExpandedProjectID(id);
    };
    in.onSetExpandedEntity = [model](const QString &id) {
        if (model && model->sidebarSessions()->expandedProjectEntityID() != std::optional(id))
            model->sidebarSessions()->setExpandedProjectEntityID(id);
    };
    in.onSetExpandedTimeBucket = [model](const QString &id) {
        if (model && model->sidebarSessions()->expandedTimeBucket() != std::optional(id))
            model->sidebarSessions()->setExpandedTimeBucket(id);
    };
    in.onToggleProjectPin = [model](const QString &id) {
        if (model)
            model->sidebarSessions()->togglePinnedProject(id);
    };
    in.projectHasMore = [model](const QString &id) {
        return model && model->sidebarSessions()->canLoadMoreProjectSessions(id);
    };
    in.projectNeedsInitialLoad = [model](const QString &id) {
        return model && model->sidebarSessions()->isProjectAwaitingFirstPage(id);
    };
    in.projectIsLoading = [model](const QString &id) {
        return model && model->sidebarSessions()->loadingProjectIDs().contains(id);
    };
    in.projectLoadError = [model](const QString &id) -> std::optional<QString> {
        // A missing entry means no error and is kept apart from an entry whose message is empty,
        // which value() alone could not do.
        if (!model || !model->sidebarSessions()->projectLoadErrors().contains(id))
            return std::nullopt;
        return model->sidebarSessions()->projectLoadErrors().value(id);
    };
    in.onLoadMoreProject = [model](const QString &id) {
        if (model)
            model->sidebarSessions()->loadMoreProjectSessions(id);
    };
    in.entityHasMore = [model](const QString &id) {
        return model && model->sidebarSessions()->canLoadMoreProjectEntitySessions(id);
    };
    in.entityNeedsInitialLoad = [model](const QString &id) {
        return model && model->sidebarSessions()->isProjectEntityAwaitingFirstPage(id);
    };
    in.entityIsLoading = [model](const QString &id) {
        return model && model->sidebarSessions()->loadingProjectEntityIDs().contains(id);
    };
    in.entityLoadError = [model](const QString &id) -> std::optional<QString> {
        if (!model || !model->sidebarSessions()->projectEntityLoadErrors().contains(id))
            return std::nullopt;
        return model->sidebarSessions()->projectEntityLoadErrors().value(id);
    };
    in.onLoadMoreEntity = [model](const QString &id) {
        if (model)
            model->sidebarSessions()->loadMoreProjectEntitySessions(id);
    };
    // The global cursor counts only while no agent filter is set. With a filter the button stays
    // away even if the cursor reports more.
    in.showLoadMore = m.sidebarSessions()->isSidebarAgentFilterEmpty()
            && m.sidebarSessions()->sidebarSessionPager().globalCursor.hasMore;
    in.isLoadingMore = m.sidebarSessions()->isLoadingMoreSessions();
    in.onLoadMore = [model] {
        if (model)
            model->sidebarSessions()->loadMoreSidebarSessions();
    };

    QPointer<DaemonSidebarView> self(this);
    in.onNewSessionInProject = [self](const SessionProjectGroup &g) {
        if (self)
            self->newSessionInFolder(g);
    };
    in.onNewSessionInEntityProject = [self](const ProjectEntityGroup &g) {
        if (self)
            self->newSessionInProject(g);
    };
    // The listed ids of this pass decide what may be deleted.
    const QSet<QString> listed = d.rows.listedSessionIDs;
    // The set is captured by value, so the answer stays that of this pass even after the
    // derivation has moved on. The view's own canDelete() asks the current derivation instead.
    in.canDelete = [listed](const SessionRow &row) { return listed.contains(row.displayTarget); };
    // Turns a member function into a row callback that tests the view first, so the actions bound
    // below need no such test themselves.
    const auto rowAction = [self](void (DaemonSidebarView::*action)(const SessionRow &)) {
        return [self, action](const SessionRow &row) {
            if (self)
                (self.data()->*action)(row);
        };
    };
    in.onSelectDraft = rowAction(&DaemonSidebarView::openDraft);
    in.onSelect = rowAction(&DaemonSidebarView::openRow);
    in.onPress = rowAction(&DaemonSidebarView::readRowAhead);
    in.onDelete = rowAction(&DaemonSidebarView::requestDelete);
    in.onRename = [self](const SessionRow &row, const QString &title) {
        if (self)
            self->rename(row, title);
    };
    in.onTogglePin = rowAction(&DaemonSidebarView::togglePin);
    in.onToggleFavorite = rowAction(&DaemonSidebarView::toggleFavorite);
    in.canMoveToProject = m_projects->isSupported();
    in.onMoveToProject = rowAction(&DaemonSidebarView::requestMove);
    in.agentIcon = [self](const SessionRow &row) -> AvatarAgent {
        return self ? AvatarAgent::of(self->agentIconAgent(row)) : AvatarAgent();
    };
    return in;
}

// ---- Appearance and its tasks.

void DaemonSidebarView::appear()
{
    if (m_appeared)
        return;
    // Set before anything is started, because restartOrganizationTask() returns at once while it
    // is false.
    m_appeared = true;
    m_list->shown();
    restartOrganizationTask();
    // Each appearance gets its own token, so cancelling an earlier run cannot stop this one.
    m_startupToken = newToken();
    startupTask(m_startupToken);
}

void DaemonSidebarView::disappear()
{
    // Both token members are emptied before cancel() runs, so whatever the cancellation resumes
    // finds them already cleared. An empty organisation token also makes the next appear() start
    // that task again, even if the organisation has not changed.
    if (!m_appeared)
        return;
    m_appeared = false;
    m_list->hidden();
    if (m_organizationToken)
        std::exchange(m_organizationToken, {})->cancel();
    if (m_startupToken)
        std::exchange(m_startupToken, {})->cancel();
}

// Replaces the running task when the effective organisation has changed. While the view is hidden
// nothing is started; appear() calls this again and picks up a change made in the meantime.
void DaemonSidebarView::restartOrganizationTask()
{
    if (!m_appeared || !m_model)
        return;
    const SessionListOrganization now =
            m_model->sidebarSessions()->effectiveSessionListOrganization();
    // Keyed by the organisation: the same one keeps its running task.
    if (m_organizationToken && now == m_organizationOfTask)
        return;
    if (m_organizationToken)
        m_organizationToken->cancel();
    // Stored before the coroutine is called, since it starts at once and chooses its branch by
    // this member.
    m_organizationOfTask = now;
    m_organizationToken = newToken();
    organizationTask(m_organizationToken);
}

// Asked anew on each call, which is how organizationTask() notices a time zone changed while it
// runs. A function given in the environment replaces the system's answer.
QByteArray DaemonSidebarView::systemZoneID() const
{
    return m_systemTimeZoneID ? m_systemTimeZoneID() : QTimeZone::systemTimeZoneId();
}

// Moves the view's date and the deriver's together. An equal date is dropped, so nothing is
// regrouped or signalled without need.
void DaemonSidebarView::setReferenceDate(const QDateTime &date)
{
    if (m_referenceDate == date)
        return;
    m_referenceDate = date;
    m_deriver->setTimeGroupingReferenceDate(date);
    Q_EMIT timeGroupingReferenceDateChanged();
}

// Does the background work the organisation calls for: one refresh of the projects, or a check for
// a new day repeated until the token is cancelled, or nothing for the two remaining kinds.
QCoro::Task<> DaemonSidebarView::organizationTask(std::shared_ptr<TaskToken> token)
{
    QPointer<DaemonSidebarView> self(this);
    switch (m_organizationOfTask) {
    case SessionListOrganization::byProject:
        // The catalogue the project groups are built from; its failures are
        // the store's.
        co_await m_projects->refresh();
        co_return;
    case SessionListOrganization::byDate: {
        // The view may have been hidden past midnight, so the date is brought up to now before the
        // first wait.
        setReferenceDate(m_clock.now());
        QByteArray zone = systemZoneID();
        QDateTime dayStart = startOfDayIn(m_referenceDate, zone);
        m_deriver->setTimeZone(QTimeZone(zone).isValid() ? QTimeZone(zone)
                                                         : QTimeZone::systemTimeZone());
        while (!token->cancelled) {
            // The order of the tests matters: after the sleep no member may be read until `self`
            // is known to be alive. The token is owned by the coroutine itself and stays valid
            // either way.
            if (!co_await TokenSleep(m_clock, dayCheckIntervalMs, token, this) || !self
                || token->cancelled)
                co_return;
            const QDateTime now = m_clock.now();
            const QByteArray zoneNow = systemZoneID();
            const QDateTime startNow = startOfDayIn(now, zoneNow);
            // Two checks on the same day in the same zone give equal starts and change nothing;
            // the first check after midnight finds a start one day later and moves the reference
            // date. Different zones can share a day start, so the zone id is compared as well.
            if (startNow != dayStart || zoneNow != zone) {
                // The deriver gets the new zone before the new date, so the groups for that date
                // are not cut by the old zone.
                if (zoneNow != zone)
                    m_deriver->setTimeZone(QTimeZone(zoneNow).isValid()
                                                   ? QTimeZone(zoneNow)
                                                   : QTimeZone::systemTimeZone());
                setReferenceDate(now);
                dayStart = startNow;
            }
            zone = zoneNow;
        }
        co_return;
    }
    case SessionListOrganization::byFolder:
    case SessionListOrganization::singleList:
        co_return;
    }
}

// Gets the sidebar ready on appearance: an agent is selected if there is none, the agents are
// loaded with retries, the load is marked complete, and the first sessions are fetched. Cancelling
// the token cuts the retries short and leaves the completion mark unset by this run, but the
// closing steps below the loop do not look at the token.
QCoro::Task<> DaemonSidebarView::startupTask(std::shared_ptr<TaskToken> token)
{
    QPointer<DaemonSidebarView> self(this);
    QPointer<DaemonChatViewModel> model = m_model;
    if (!model->selectedAgent()) {
        // The first agent without an id, else the synthetic default one.
        co_await model->selectAgent(model->chatAgents()->sidebarAgentItem(std::nullopt));
        if (!self || !model)
            co_return;
    }
    // Runs beside the load, so that one that never answers does not hold the list in its loading
    // state. The token is separate from the startup token: disappear() does not cancel it, the
    // last line of this task does.
    auto watchdog = newToken();
    agentLoadWatchdog(watchdog);

    if (!token->cancelled) {
        // Attempts count from 0, so attempt + 1 loads have been made at the test below. If
        // maxAgentLoads were 3, there would be at most three loads, with pauses of 2 s and 4 s
        // between them.
        for (int attempt = 0;; ++attempt) {
            co_await model->chatAgents()->loadAgents();
            if (!self || !model)
                co_return;
            // An error beside two or more agents is no reason to load again.
            const bool failed = model->agents().size() < 2 && model->error().has_value();
            // The last load is not followed by a pause: nothing waits for it.
            if (!failed || attempt + 1 >= maxAgentLoads || token->cancelled)
                break;
            if (!co_await TokenSleep(m_clock, agentRetryPauseMs(attempt), token, this) || !self
                || !model)
                co_return;
            // Leaves only the loop, because the closing steps are still due for a cancelled run.
            if (token->cancelled)
                break;
        }
    }
    // Also reached after the last load has failed, which lets listState() go from loading to
    // error.
    if (!token->cancelled)
        model->setIsInitialAgentLoadComplete(true);

    // These run also after a cancellation.
    if (!model->selectedAgent()) {
        // A second chance to select an agent, now that the list is loaded. The break straight
        // after the await means the list is not walked any further once other code has run.
        for (const DaemonChatViewModel::AgentItem &agent : model->agents()) {
            if (agent.id.isEmpty()) {
                co_await model->selectAgent(agent);
                break;
            }
        }
        if (!self || !model)
            co_return;
    }
    // A load another appearance started is not repeated: it marks the list
    // loaded when it succeeds.
    if (!model->sidebarSessions()->didInitialSidebarLoad() && !m_initialLoadRunning) {
        // Marks a load in flight, which didInitialSidebarLoad() cannot show, as it is set only on
        // success. Without it, hiding and showing the sidebar during the load would start a second
        // one. It is reset after a failure too, so a later appearance tries again.
        m_initialLoadRunning = true;
        const bool loaded = co_await model->sidebarSessions()->reloadSidebarSessions();
        // The flag below belongs to the view, so the view is tested first. The model is tested
        // apart, as it can go while the view stays.
        if (!self)
            co_return;
        m_initialLoadRunning = false;
        if (loaded && model)
            model->sidebarSessions()->setDidInitialSidebarLoad(true);
    }
    watchdog->cancel();
}

// Ends the loading state after agentLoadWatchdogMs even if loadAgents() has not answered. It does
// not stop that load; agents arriving later still reach the list through agentsChanged.
QCoro::Task<> DaemonSidebarView::agentLoadWatchdog(std::shared_ptr<TaskToken> token)
{
    QPointer<DaemonSidebarView> self(this);
    if (!co_await TokenSleep(m_clock, agentLoadWatchdogMs, token, this) || !self || token->cancelled
        || !m_model)
        co_return;
    if (!m_model->isInitialAgentLoadComplete())
        m_model->setIsInitialAgentLoadComplete(true);
}

// ---- Row actions.

std::optional<DaemonSession> DaemonSidebarView::lookUpSession(const SessionRow &row) const
{
    // A row carries just the id of its session, so actions that need the whole record search the
    // loaded sessions for it. The result is a copy and stays usable when the list is reloaded; an
    // id that is not loaded gives nullopt.
    for (const DaemonSession &session :
         m_model->sidebarSessions()->sidebarSessionPager().sessions) {
        if (session.id == row.displayTarget)
            return session;
    }
    return std::nullopt;
}

void DaemonSidebarView::openRow(const SessionRow &row)
{
    openSession(row.displayTarget, SessionScope::fromAgent(row.agent), row.title);
}

bool DaemonSidebarView::isPending(const QString &sessionID) const
{
    return m_deriver->derivation().rows.pendingSessionIDs.contains(sessionID);
}

void DaemonSidebarView::readRowAhead(const SessionRow &row)
{
    // Only reads ahead for a press: nothing is navigated to or marked as read until openRow()
    // runs.
    readSessionAhead(row.displayTarget, SessionScope::fromAgent(row.agent));
}

void DaemonSidebarView::readSessionAhead(const QString &sessionID, const SessionScope &scope)
{
    // A pending session (one the engine has not confirmed yet) opens from
    // memory: there is no file to read.
    if (m_model && !isPending(sessionID))
        m_model->sessionWindows()->readSessionHistoryAhead(sessionID, scope);
}

void DaemonSidebarView::openSession(const QString &sessionID, const SessionScope &scope,
                                    const std::optional<QString> &title)
{
    // A stored conversation's file is read on a worker while the chat screen
    // is brought up, which takes the GUI thread several milliseconds; the
    // open below then takes the read's result.
    const bool pending = m_model && isPending(sessionID);
    // The answer is kept in `pending` because the navigation below may change the derivation.
    // Asking again afterwards could prepare the session as one kind and open it as the other.
    if (m_model && !pending)
        m_model->sessionWindows()->prefetchSessionHistory(sessionID, scope);
    if (m_onNavigateToChat)
        m_onNavigateToChat();
    // Tested after the callback, which runs code from outside that may end the model.
    if (!m_model)
        return;
    if (pending) {
        m_model->openPendingSession(sessionID);
        return;
    }
    // Only stored sessions get this far. The empty third argument of the call below is where
    // openSearchResult() passes its search text.
    m_model->sessionResultMarks()->markSessionRead(sessionID);
    m_model->sessionWindows()->resumeSession(sessionID, scope, std::nullopt, title);
}

// Drafts are opened as pending sessions, so there is no history to prefetch and no read mark to
// set.
void DaemonSidebarView::openDraft(const SessionRow &row)
{
    if (m_onNavigateToChat)
        m_onNavigateToChat();
    if (m_model)
        m_model->openPendingSession(row.displayTarget);
}

void DaemonSidebarView::newSessionInFolder(const SessionProjectGroup &group)
{
    if (m_onNavigateToChat)
        m_onNavigateToChat();
    if (!m_model)
        return;
    m_model->startNewSession();
    // The folder is set after startNewSession(), so it applies to the new session and not to the
    // one open before. A group without a folder path gives a plain new session.
    if (group.cwd && !group.cwd->isEmpty()) {
        m_model->setWorkFolderSelection({*group.cwd, DaemonChatViewModel::WorkFolderOrigin::adHoc});
        m_model->syncPendingSessionFolder();
    }
}

void DaemonSidebarView::newSessionInProject(const ProjectEntityGroup &group)
{
    if (m_onNavigateToChat)
        m_onNavigateToChat();
    if (!m_model)
        return;
    m_model->startNewSession();
    // The group of unfiled sessions has a key but stands for no project, so a session started from
    // it gets no project id.
    if (!group.id.isEmpty() && group.id != ProjectEntityGrouping::unfiledProjectKey)
        m_model->setComposeProjectID(group.id);
}

bool DaemonSidebarView::canDelete(const SessionRow &row) const
{
    return m_deriver->derivation().rows.listedSessionIDs.contains(row.displayTarget);
}

// Only notes which session is meant; nothing is deleted until confirmDelete(), and
// dismissDeleteAlert() drops the request. A row that is no longer loaded clears an earlier
// request.
void DaemonSidebarView::requestDelete(const SessionRow &row)
{
    const std::optional<DaemonSession> found = lookUpSession(row);
    // A change means that a session was noted or cleared, or that its id differs. Asking twice for
    // the same row emits nothing, though the stored copy is still renewed.
    const bool changed = found.has_value() != m_sessionToDelete.has_value()
            || (found && m_sessionToDelete && found->id != m_sessionToDelete->id);
    m_sessionToDelete = found;
    if (changed)
        Q_EMIT sessionToDeleteChanged();
}

void DaemonSidebarView::confirmDelete()
{
    if (!m_sessionToDelete)
        return;
    // Cleared before the deletion starts: one request deletes once.
    const DaemonSession session = *std::exchange(m_sessionToDelete, std::nullopt);
    Q_EMIT sessionToDeleteChanged();
    // deleteAndTell() uses the model without testing it first, so the test belongs here.
    if (m_model)
        deleteAndTell(session);
}

// The session is taken by value because its title is needed after the await, when the caller's
// copy is gone. A deletion that fails is not announced.
QCoro::Task<> DaemonSidebarView::deleteAndTell(DaemonSession session)
{
    QPointer<DaemonSidebarView> self(this);
    QPointer<DaemonChatViewModel> model = m_model;
    const bool ok = co_await model->sessionActions()->deleteSession(session);
    if (self && ok)
        //: Told to a screen reader once a task is deleted; %1 is its title.
        //% "Deleted “%1”"
        Q_EMIT announced(qtTrId("Sessions.DeletedNotice").arg(session.title));
}

QCoro::Task<> DaemonSidebarView::renameAndTell(DaemonSession session, QString title)
{
    QPointer<DaemonSidebarView> self(this);
    QPointer<DaemonChatViewModel> model = m_model;
    // The title as the rename keeps it; one left as it was changes nothing
    // to tell.
    const QString kept = text::oneLineText(title).trimmed();
    // Worked out before the call, because the session is moved into it. Example: with the title
    // "Plan", entering " Plan " keeps "Plan", so the rename is still sent but nothing is
    // announced.
    const bool changes = !kept.isEmpty() && kept != session.title;
    const bool ok = co_await model->sessionActions()->renameSession(std::move(session), title);
    if (self && ok && changes)
        //: Told to a screen reader once a task is renamed; %1 is its new title.
        //% "Renamed to “%1”"
        Q_EMIT announced(qtTrId("Sessions.RenamedNotice").arg(kept));
}

void DaemonSidebarView::dismissDeleteAlert()
{
    if (!m_sessionToDelete)
        return;
    m_sessionToDelete.reset();
    Q_EMIT sessionToDeleteChanged();
}

void DaemonSidebarView::rename(const SessionRow &row, const QString &title)
{
    if (const std::optional<DaemonSession> found = lookUpSession(row))
        renameAndTell(*found, title);
}

// The flag handed to toggleMark() chooses the mark: true for the pin, false for the favourite.
void DaemonSidebarView::togglePin(const SessionRow &row)
{
    if (const std::optional<DaemonSession> found = lookUpSession(row))
        toggleMark(*found, true);
}

void DaemonSidebarView::toggleFavorite(const SessionRow &row)
{
    if (const std::optional<DaemonSession> found = lookUpSession(row))
        toggleMark(*found, false);
}

SidebarAgentFilterState DaemonSidebarView::agentFilterForViews() const
{
    // The default-built state stands for no filter; the leading true in the other result tells the
    // views that one is set.
    if (!m_model || !m_model->sidebarSessions()->sidebarAgentFilter())
        return {};
    const DaemonChatViewModel::AgentItem &agent = *m_model->sidebarSessions()->sidebarAgentFilter();
    return {true, agent.id, agent.displayName, AvatarAgent::of(agent)};
}

void DaemonSidebarView::selectAgentFilter(const QVariant &agent)
{
    if (!m_model)
        return;
    // The pick returns at once; the filter change and the reload run on.
    m_model->sidebarSessions()->setSidebarAgentFilterAndReload(
            AgentAvatarImages::agentFromVariant(agent));
}

// Switches one mark through the model and shows a notice if that succeeded. Anything but true
// counts as off, so a session whose pinned flag is not true gets the pinned notice, and one where
// it is true the unpinned notice.
QCoro::Task<> DaemonSidebarView::toggleMark(DaemonSession session, bool pin)
{
    QPointer<DaemonSidebarView> self(this);
    QPointer<DaemonChatViewModel> model = m_model;
    // The notice tells the state chosen now, not the one the engine answers with.
    const bool newState = pin ? !(session.pinned == true) : !(session.favorite == true);
    const bool ok = pin ? co_await model->sessionActions()->togglePinned(session)
                        : co_await model->sessionActions()->toggleFavorite(session);
    if (!self || !ok || !m_toast)
        co_return;
    const char *key = pin ? (newState ? "Sessions.PinnedToast" : "Sessions.UnpinnedToast")
                          : (newState ? "Sessions.FavoritedToast" : "Sessions.UnfavoritedToast");
    m_toast->show(qtTrId(key));
}

void DaemonSidebarView::requestMove(const SessionRow &row)
{
    // An earlier sheet is discarded before a new one is built, so the view holds one at most.
    if (m_moveSheet)
        m_moveSheet->deleteLater();
    m_moveSheet = nullptr;
    m_sessionToMove = lookUpSession(row);
    // If the row's session is not loaded, no sheet is built. The signal below still goes out, as
    // the earlier session and sheet may just have been dropped.
    if (m_sessionToMove) {
        // The sidebar follows the chat model's own list; a move needs no
        // answer here.
        QPointer<DaemonSidebarView> self(this);
        app::MoveToProjectSheet::Environment env;
        env.store = m_projects.data();
        env.toast = m_toast.data();
        env.dismiss = [self] {
            if (self)
                self->closeMoveSheet();
        };
        m_moveSheet = new app::MoveToProjectSheet(*m_sessionToMove, m_model, std::move(env), this);
    }
    Q_EMIT sessionToMoveChanged();
}

QString DaemonSidebarView::sessionToMoveID() const
{
    return m_sessionToMove ? m_sessionToMove->id : QString();
}

QString DaemonSidebarView::sessionToMoveTitle() const
{
    return m_sessionToMove ? m_sessionToMove->title : QString();
}

// The sheet gets here through its own dismiss callback, so it is deleted later, once its code has
// returned. The early return keeps a second dismissal from signalling again.
void DaemonSidebarView::closeMoveSheet()
{
    if (!m_sessionToMove && !m_moveSheet)
        return;
    m_sessionToMove.reset();
    if (m_moveSheet)
        m_moveSheet->deleteLater();
    m_moveSheet = nullptr;
    Q_EMIT sessionToMoveChanged();
}

// The row's own agent comes first, with an empty id counting as none. Next is the agent the list
// is filtered by, and last the default agent.
DaemonChatViewModel::AgentItem DaemonSidebarView::agentIconAgent(const SessionRow &row) const
{
    if (row.agent && !row.agent->isEmpty())
        return m_model->chatAgents()->sidebarAgentItem(row.agent);
    if (const auto &filter = m_model->sidebarSessions()->sidebarAgentFilter())
        return *filter;
    return m_model->chatAgents()->sidebarAgentItem(std::nullopt);
}

QString DaemonSidebarView::searchQuery() const
{
    return m_model ? m_model->sessionSearch()->searchQuery() : QString();
}

void DaemonSidebarView::setSearchQuery(const QString &text)
{
    if (m_model)
        m_model->sessionSearch()->setSearchQuery(text);
}

void DaemonSidebarView::setSearchFocused(bool focused)
{
    if (m_isSearchFocused == focused)
        return;
    m_isSearchFocused = focused;
    Q_EMIT isSearchFocusedChanged();
}

void DaemonSidebarView::openSearchResult(const SearchResult &result)
{
    // The search text is read after this callback, so the callback must not switch search off:
    // setSearchEnabled(false) empties the text, and the transcript would open without its matches.
    if (m_onNavigateToChat)
        m_onNavigateToChat();
    if (!m_model)
        return;
    // The hit's message index is not handed on: the opened transcript finds
    // the matches from the search text.
    m_model->sessionWindows()->resumeSession(
            result.sessionId, SessionScope::fromAgent(result.agent),
            m_model->sessionSearch()->searchQuery(), result.sessionTitle);
}

// An empty optional removes the filter; the overload for QVariant ends in the same model call.
void DaemonSidebarView::selectAgentFilter(std::optional<DaemonChatViewModel::AgentItem> agent)
{
    if (m_model)
        m_model->sidebarSessions()->setSidebarAgentFilterAndReload(std::move(agent));
}

} // namespace vantor
