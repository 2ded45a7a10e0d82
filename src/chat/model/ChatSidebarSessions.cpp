// The sidebar's session list as the chat session model fills it from the
// engine: first pages, next pages of the whole list and of single groups, the
// quiet refresh of its head, and the organisation and filter operations with
// their stored preferences.

#include "chat/model/ChatSidebarSessions.h"

#include "chat/model/ChatSessionWindows.h"
#include "chat/model/DaemonChatViewModel.h"

#include "chat/sidebar/ProjectEntityGrouping.h"
#include "engine/client/DaemonClient.h"
#include "engine/projects/ProjectsStore.h"
#include "platform/ClockSleep.h"
#include "platform/Defaults.h"
#include "platform/Log.h"
#include "platform/Paths.h"

#include <QPointer>

namespace vantor {

// Turns the engine's answers into one pager that the sidebar follows, and decides which answers
// still count. A reload takes a new generation number, while next pages, group pages and head
// refreshes borrow the current one, so a later reload makes their answers stale. Loads that touch
// members after an await hold a QPointer and test it first, because the list can be destroyed
// while they wait. An applied page goes into the pager first and then replaces the folder
// summaries, which rebuilds the project options and prunes old folder errors. Promotions reach the
// engine through one delayed head refresh. Preferences live under keys that contain the account,
// and are written as a set from memory.
VANTOR_DECLARE_LOG(lcChatModel)

namespace {

// Markers never go to the engine as filters: the empty value asks for the
// sessions without a folder or project.
QString engineFilterValue(const QString &key, const QString &marker)
{
    // The result is a present but empty value, not a missing one. That difference matters to the
    // caller: nullopt in the same argument would mean no filter, and a group of unlinked sessions
    // would then be paged from the whole list.
    return key == marker ? QString() : key;
}

bool isDefaultAgentName(const std::optional<QString> &name)
{
    // Tests run from left to right, so the name is dereferenced only once it is known to be there.
    return !name || name->isEmpty() || *name == u"default";
}

const QString kSessionBrowseSuffix = QStringLiteral(".daemonChat.sessionBrowse");

// The group has a cursor and it offers a further page.
bool offersMorePages(const QHash<QString, SidebarSessionPager::Cursor> &cursors, const QString &key)
{
    // A group without a cursor offers nothing. Callers rely on this to refuse a key they do not
    // know instead of asking for it from offset 0. The lookup with constFind adds no entry.
    const auto cursor = cursors.constFind(key);
    return cursor != cursors.cend() && cursor->hasMore;
}

void logSidebarFailure(const QString &what, const std::exception &error)
{
    // Only the log hears of a failure here. Whether the person sees a message is decided by the
    // caller, which knows if it was the last attempt and if older sessions are still listed.
    qCInfo(lcChatModel).noquote() << platform::LogLine(QStringLiteral("chat"), what)
                                             .kv(u"reason", describeError(error))
                                             .text();
}

} // namespace

ChatSidebarSessions::ChatSidebarSessions(DaemonChatViewModel &model)
    : m_model(model)
{
}

ChatSidebarSessions::~ChatSidebarSessions()
{
    // Drops a head refresh that is still waiting for its delay. Requests already under way are not
    // cancelled here; they notice the end of the list through their QPointer.
    m_sidebarHeadReconcileTask.cancel();
}

// ---- Loading.

QCoro::Task<bool> ChatSidebarSessions::reloadSidebarSessions()
{
    // The number is taken before the first request leaves, so a load that is still waiting under
    // an older number fails its comparison when it answers, even if it answers after this one.
    const qint64 generation = bumpSidebarLoadGeneration();
    if (m_sidebarAgentFilter)
        co_return co_await loadAgentFilteredSidebarSessions(generation);
    co_return co_await loadSidebarPage(generation, true);
}

// Runs the same attempts as loadSidebarPage, but through the filtered call, which gets no page
// size or offset. The filters are read once before the loop, so a repeated attempt asks for the
// same agent and folder as the first.
QCoro::Task<bool> ChatSidebarSessions::loadAgentFilteredSidebarSessions(qint64 generation)
{
    QPointer<ChatSidebarSessions> self(this);
    const OptionalString agent = sidebarFilterAgentName();
    const OptionalString folder = activeSidebarProjectFilterID();
    for (int attempt = 1;; ++attempt) {
        std::optional<SessionPage> page;
        try {
            page = co_await m_model.client().listSessionsFiltered(agent, folder, std::nullopt,
                                                                  std::nullopt);
        } catch (const std::exception &error) {
            logSidebarFailure(QStringLiteral("agent session list failed"), error);
        }
        // Tested right after the await and before the failure handling, so a load that a newer
        // reload replaced neither fills the list nor reports an error. The QPointer comes first
        // because reading the generation needs a living object.
        if (!self || generation != m_sidebarLoadGeneration)
            co_return false;
        if (page) {
            // No load-more under an agent filter: every cursor is off.
            updateSidebarSessionPager([&](SidebarSessionPager &pager) {
                pager.resetWithFirstPage(page->sessions, page->projects, page->total, page->hasMore,
                                         false, false, false, {}, page->receivedCount());
            });
            listRefreshed();
            applySessionProjects(page->projects);
            co_return true;
        }
        // With three attempts the sequence is request, 1000 ms, request, 1000 ms, request. The
        // third failure leaves the loop without a further pause.
        if (attempt >= sidebarPageAttempts)
            break;
        // The pause ends with the list: one torn down meanwhile (a closing
        // window) must not leave the load waiting for a timer that never fires.
        co_await platform::ClockSleep(m_model.clock(), sidebarRetryDelayMs, this,
                                      platform::ClockSleep::EndsWithContext);
        if (!self)
            co_return false;
    }
    noteFirstPageFailed();
    co_return false;
}

// Loads either the first page, which resets the pager, or the page at the global cursor, which is
// added to it. The caller supplies the generation: a reload passes a new one, a next page the
// current one, so that paging does not make running group loads stale.
QCoro::Task<bool> ChatSidebarSessions::loadSidebarPage(qint64 generation, bool firstPage)
{
    QPointer<ChatSidebarSessions> self(this);
    // Copied before the request because the cursor may move while it runs. The copy is compared
    // with the cursor again before a next page is applied.
    const qint64 offset = firstPage ? 0 : m_sidebarSessionPager.globalCursor.nextOffset;
    const OptionalString folder = activeSidebarProjectFilterID();
    for (int attempt = 1;; ++attempt) {
        std::optional<SessionPage> page;
        try {
            page = co_await m_model.client().listSessionsPage(sidebarPageSize, offset, folder,
                                                              std::nullopt);
        } catch (const std::exception &error) {
            logSidebarFailure(QStringLiteral("session page failed"), error);
        }
        // True for superseded loads and for a list that is gone. Returning here also skips the
        // retries, so an outdated load stops asking.
        if (!self || generation != m_sidebarLoadGeneration)
            co_return false;
        if (page) {
            // An answer for filters no longer in force belongs to nobody.
            if (m_sidebarAgentFilter || activeSidebarProjectFilterID() != folder)
                co_return false;
            if (firstPage) {
                // Project support and counts are gathered before the pager is changed, since the
                // reset creates the project groups' state from them in a single change and the
                // views get one signal for it.
                const bool projects = projectsSupported();
                const QHash<QString, qint64> counts =
                        projects ? projectEntitySessionCounts() : QHash<QString, qint64>();
                updateSidebarSessionPager([&](SidebarSessionPager &pager) {
                    pager.resetWithFirstPage(page->sessions, page->projects, page->total,
                                             page->hasMore, true, m_model.supportsFolderGrouping(),
                                             projects, counts, page->receivedCount());
                });
                // Has to follow the pager update, because it hands the sessions now in the pager
                // to the check for unreadable conversations.
                listRefreshed();
            } else {
                // The list moved on since the request: the page is stale.
                if (offset != m_sidebarSessionPager.globalCursor.nextOffset)
                    co_return false;
                const bool folderPaging = folderPagingAllowed();
                updateSidebarSessionPager([&](SidebarSessionPager &pager) {
                    pager.applyGlobalPage(page->sessions, page->projects, page->total,
                                          page->hasMore, offset, folderPaging,
                                          page->receivedCount());
                });
            }
            // Later pages do this too: the summaries in the newest applied answer replace the
            // earlier ones, they are not merged.
            applySessionProjects(page->projects);
            co_return true;
        }
        if (attempt >= sidebarPageAttempts)
            break;
        co_await platform::ClockSleep(m_model.clock(), sidebarRetryDelayMs, this,
                                      platform::ClockSleep::EndsWithContext);
        if (!self)
            co_return false;
    }
    // A failed next page leaves the list and its cursor as they were, so only a failed first page
    // may raise the message.
    if (firstPage)
        noteFirstPageFailed();
    co_return false;
}

void ChatSidebarSessions::listRefreshed()
{
    // Clears only the list's own failure flag. The text in the model's error line is not touched
    // here.
    setSessionListFailed(false);
    // A conversation marked unreadable whose file was mended since reads
    // again now, without its row being opened.
    m_model.sessionWindows()->recheckUnreadableSessions(m_sidebarSessionPager.sessions);
}

void ChatSidebarSessions::noteFirstPageFailed()
{
    // A list that still shows sessions keeps them without a message.
    if (!m_sidebarSessionPager.sessions.isEmpty())
        return;
    // Two separate places learn of the failure: the model's error line gets the text, and the flag
    // set next makes the following head refresh load the whole list instead of merging into an
    // empty one.
    m_model.setError(qtTrId("Could not load sessions"));
    setSessionListFailed(true);
}

QCoro::Task<> ChatSidebarSessions::retrySidebarSessions()
{
    QPointer<ChatSidebarSessions> self(this);
    // False also comes back when a newer reload took over. The first-load flag then stays as it
    // is, and this call makes no claim about the outcome of the other load.
    const bool loaded = co_await reloadSidebarSessions();
    if (self && loaded)
        m_didInitialSidebarLoad = true;
}

QCoro::Task<> ChatSidebarSessions::refreshSidebarSessions()
{
    // Runs before the reload so that the request no longer carries a folder filter the engine
    // cannot serve. The filter is cleared in memory only; the stored preference is not written
    // here.
    if (!m_model.supportsFolderGrouping()) {
        setSidebarProjectFilterID(std::nullopt);
        setAvailableSessionProjects({});
        setProjectLoadErrors({});
        updateSidebarSessionPager([](SidebarSessionPager &pager) { pager.stopPaging(); });
    }
    co_await reloadSidebarSessions();
}

QCoro::Task<> ChatSidebarSessions::loadMoreSidebarSessions()
{
    // The loading flag keeps a second call from asking for the same offset while the first is
    // still out. Under an agent filter the cursors are off anyway, but the filter may have been
    // set before its reload has answered.
    if (m_sidebarAgentFilter || !m_sidebarSessionPager.globalCursor.hasMore
        || m_isLoadingMoreSessions)
        co_return;
    QPointer<ChatSidebarSessions> self(this);
    setIsLoadingMoreSessions(true);
    co_await loadSidebarPage(m_sidebarLoadGeneration, false);
    // Cleared after success, failure and a stale answer alike; left set, it would block further
    // paging for good.
    if (self)
        setIsLoadingMoreSessions(false);
}

QCoro::Task<> ChatSidebarSessions::loadMoreProjectSessions(QString folderID)
{
    co_await loadMoreGroupSessions(SidebarGroup::folder, std::move(folderID));
}

QCoro::Task<> ChatSidebarSessions::loadMoreProjectEntitySessions(QString projectID)
{
    co_await loadMoreGroupSessions(SidebarGroup::project, std::move(projectID));
}

// Shared by folder and project groups, which differ in their cursors, their loading sets, their
// errors and the engine argument that carries the key. The whole-list cursor is not consulted, so
// several groups can load side by side, each with one request at a time.
QCoro::Task<> ChatSidebarSessions::loadMoreGroupSessions(SidebarGroup group, QString key)
{
    const bool folder = group == SidebarGroup::folder;
    const bool allowed =
            folder ? canLoadMoreProjectSessions(key) : canLoadMoreProjectEntitySessions(key);
    if (!allowed || (folder ? m_loadingProjectIDs : m_loadingProjectEntityIDs).contains(key))
        co_return;
    QPointer<ChatSidebarSessions> self(this);
    const qint64 generation = m_sidebarLoadGeneration;
    // A reference into the pager, meant for use before the await only. The offset is copied out of
    // it at once; after the await the cursor is looked up again through the member.
    const auto &cursors =
            folder ? m_sidebarSessionPager.projectCursors : m_sidebarSessionPager.entityCursors;
    const qint64 offset = cursors.value(key).nextOffset;
    // The old message goes before the new attempt starts, so a group does not show loading and a
    // past failure together.
    setGroupLoadError(group, key, std::nullopt);
    setGroupLoading(group, key, true);
    std::optional<SessionPage> page;
    OptionalString failure;
    try {
        if (folder)
            page = co_await m_model.client().listSessionsPage(
                    sidebarPageSize, offset,
                    engineFilterValue(key, SessionProjectGrouping::unlinkedProjectKey),
                    std::nullopt);
        else
            page = co_await m_model.client().listSessionsPage(
                    sidebarPageSize, offset, std::nullopt,
                    engineFilterValue(key, ProjectEntityGrouping::unfiledProjectKey));
    } catch (const std::exception &error) {
        failure = describeError(error);
    }
    if (!self)
        co_return;
    // A stale answer is ignored whether it brought a page or an error: the reload has rebuilt the
    // groups, and an error of the former list would land on a fresh group.
    const bool current = generation == m_sidebarLoadGeneration;
    const bool supported = folder ? m_model.supportsFolderGrouping() : projectsSupported();
    // Filter and support are tested again because both can change during the request without this
    // load hearing of it.
    if (page && current && !m_sidebarAgentFilter && supported) {
        bool applied = false;
        if (folder) {
            const bool folderPaging = folderPagingAllowed();
            // One change: the folder totals are refreshed even for a stale page.
            updateSidebarSessionPager([&](SidebarSessionPager &pager) {
                applied = pager.applyFolderPage(page->sessions, page->projects, page->total,
                                                page->hasMore, key, offset, folderPaging,
                                                page->receivedCount());
            });
        } else if (offset == m_sidebarSessionPager.entityCursors.value(key).nextOffset) {
            // A page for an offset the cursor has left is dropped unseen.
            updateSidebarSessionPager([&](SidebarSessionPager &pager) {
                applied = pager.applyProjectPage(page->sessions, page->total, page->hasMore, key,
                                                 offset, page->receivedCount());
            });
        }
        // Summaries are taken only with a page the pager accepted, so a rejected page does not
        // replace newer summaries with older ones.
        if (applied)
            applySessionProjects(page->projects);
    } else if (failure && current) {
        setGroupLoadError(group, key, failure);
    }
    // Reached with a stale answer as well. Otherwise the key would stay in the loading set, and
    // the check at the top would refuse this group from then on.
    setGroupLoading(group, key, false);
}

void ChatSidebarSessions::setGroupLoading(SidebarGroup group, const QString &key, bool loading)
{
    const auto change = [&](StringSet &ids) {
        if (loading)
            ids.insert(key);
        else
            ids.remove(key);
    };
    if (group == SidebarGroup::folder)
        updateLoadingProjectIDs(change);
    else
        updateLoadingProjectEntityIDs(change);
}

void ChatSidebarSessions::setGroupLoadError(SidebarGroup group, const QString &key,
                                            const OptionalString &message)
{
    const bool folder = group == SidebarGroup::folder;
    // Removing a message that is not there would change nothing, yet still run the update of the
    // error map, so it ends here.
    if (!message && !(folder ? m_projectLoadErrors : m_projectEntityLoadErrors).contains(key))
        return;
    const auto change = [&](StringMap &errors) {
        if (message)
            errors.insert(key, *message);
        else
            errors.remove(key);
    };
    if (folder)
        updateProjectLoadErrors(change);
    else
        updateProjectEntityLoadErrors(change);
}

bool ChatSidebarSessions::canLoadMoreProjectSessions(const QString &folderID) const
{
    return !m_sidebarAgentFilter && m_model.supportsFolderGrouping()
            && offersMorePages(m_sidebarSessionPager.projectCursors, folderID);
}

bool ChatSidebarSessions::isProjectAwaitingFirstPage(const QString &folderID) const
{
    // A group can be known from the totals alone: its cursor then says there is more while its
    // offset is still 0. The first test also covers an unknown folder, so the default cursor that
    // value() returns for a missing key does not decide the result.
    return canLoadMoreProjectSessions(folderID)
            && m_sidebarSessionPager.projectCursors.value(folderID).nextOffset == 0;
}

bool ChatSidebarSessions::canLoadMoreProjectEntitySessions(const QString &projectID) const
{
    return !m_sidebarAgentFilter && projectsSupported()
            && offersMorePages(m_sidebarSessionPager.entityCursors, projectID);
}

bool ChatSidebarSessions::isProjectEntityAwaitingFirstPage(const QString &projectID) const
{
    return canLoadMoreProjectEntitySessions(projectID)
            && m_sidebarSessionPager.entityCursors.value(projectID).nextOffset == 0;
}

void ChatSidebarSessions::applySessionProjects(const ProjectList &projects)
{
    if (!m_model.supportsFolderGrouping())
        return;
    // Must come before the pruning, which compares the errors with the list stored here. In the
    // reverse order, an error of a folder that has just vanished would survive until the next
    // page.
    setAvailableSessionProjects(projects);
    pruneProjectLoadErrors();
}

QHash<QString, qint64> ChatSidebarSessions::projectEntitySessionCounts() const
{
    const ProjectsStore &store = m_model.projectsStore();
    QHash<QString, qint64> counts;
    if (!store.isSupported())
        return counts;
    // Of two projects with one id, the first listed keeps its count.
    for (const ProjectEntity &project : store.projects()) {
        // QHash::insert overwrites, so without this test the last project would win. For two
        // entries with the same id and counts 3 and 7, the result is 3.
        if (!counts.contains(project.id))
            counts.insert(project.id, project.sessionCount);
    }
    return counts;
}

// ---- Promotion and the head refresh.

void ChatSidebarSessions::promoteSessionInSidebar(const QString &sessionID,
                                                  const OptionalString &agentName)
{
    const QList<DaemonSession> &sessions = m_sidebarSessionPager.sessions;
    const bool listed = std::any_of(sessions.cbegin(), sessions.cend(),
                                    [&](const DaemonSession &s) { return s.id == sessionID; });
    // A listed session moves at once, without waiting for the engine. An unlisted one cannot be
    // inserted, as only its id and agent are known, so the head refresh has to bring it; if the
    // agent filter excludes it, no refresh is needed.
    if (listed) {
        updateSidebarSessionPager(
                [&](SidebarSessionPager &pager) { pager.moveToFront(sessionID); });
        scheduleSidebarHeadReconcile();
    } else if (sidebarShowsSessionOfAgent(agentName)) {
        scheduleSidebarHeadReconcile();
    }
}

void ChatSidebarSessions::scheduleSidebarHeadReconcile()
{
    // A refresh already on its way for an older call is dropped when it answers.
    const qint64 token = ++m_sidebarHeadReconcileToken;
    QPointer<ChatSidebarSessions> self(this);
    scheduleSidebarHeadReconcile([self, token] {
        if (!self)
            return;
        // A list whose first page never came is loaded whole, with its
        // cursors, rather than merged into.
        if (self->m_sessionListFailed)
            self->retrySidebarSessions();
        else
            self->reconcileSidebarHead(self->m_sidebarLoadGeneration, token);
    });
}

// Fetches the newest sessions and merges them into the list, keeping the pages already loaded
// below. A reset would throw those pages away and send the cursors back to the start.
QCoro::Task<> ChatSidebarSessions::reconcileSidebarHead(qint64 generation, qint64 token)
{
    QPointer<ChatSidebarSessions> self(this);
    // The filter is remembered by id, since the name sent to the engine is missing both for no
    // filter and for the default agent and could not tell the two apart.
    const OptionalString agentFilterID =
            m_sidebarAgentFilter ? OptionalString(m_sidebarAgentFilter->id) : std::nullopt;
    const OptionalString folder = activeSidebarProjectFilterID();
    SessionPage page;
    try {
        if (agentFilterID)
            page = co_await m_model.client().listSessionsFiltered(sidebarFilterAgentName(), folder,
                                                                  std::nullopt, std::nullopt);
        else
            page = co_await m_model.client().listSessionsPage(sidebarPageSize, 0, folder,
                                                              std::nullopt);
    } catch (const std::exception &error) {
        // Quiet: the next promotion or reload tries again.
        logSidebarFailure(QStringLiteral("sidebar head refresh failed"), error);
        co_return;
    }
    // The await may have outlived the list, a later schedule or a reload. Each of these makes the
    // answer obsolete, and nothing has been changed up to here.
    if (!self || token != m_sidebarHeadReconcileToken || generation != m_sidebarLoadGeneration)
        co_return;
    const OptionalString agentNow =
            m_sidebarAgentFilter ? OptionalString(m_sidebarAgentFilter->id) : std::nullopt;
    if (agentNow != agentFilterID || activeSidebarProjectFilterID() != folder)
        co_return;
    const bool unfiltered = !agentFilterID;
    const bool folderPaging = folderPagingAllowed();
    updateSidebarSessionPager([&](SidebarSessionPager &pager) {
        pager.mergeSessions(page.sessions);
        // Both limits below are needed. With offset 40, total 40 and a head of 20 sessions, the
        // engine says there is more, but 40 is not below 40, so nothing is offered. With offset 20
        // and total 45, and the engine reporting more, paging stays on.
        pager.globalCursor.total = page.total;
        // The offset stays: the head's sessions were counted or will be.
        // Sessions made since the first page raise the total above the
        // offset, yet a head page that holds the whole list leaves nothing
        // earlier to load: only the engine's word that there is more counts.
        pager.globalCursor.hasMore =
                unfiltered && page.hasMore && pager.globalCursor.nextOffset < page.total;
        pager.applyFolderTotals(page.projects, folderPaging);
    });
    listRefreshed();
    applySessionProjects(page.projects);
}

// ---- Organisation and filters.

QCoro::Task<> ChatSidebarSessions::setSidebarAgentFilterAndReload(OptionalAgent agent)
{
    // No filter is nullopt, while the default agent is a filter with an empty id. They compare as
    // different, so switching between them reloads.
    const OptionalString wanted = agent ? OptionalString(agent->id) : std::nullopt;
    const OptionalString current =
            m_sidebarAgentFilter ? OptionalString(m_sidebarAgentFilter->id) : std::nullopt;
    if (wanted == current)
        co_return;
    setSidebarAgentFilter(std::move(agent));
    co_await reloadSidebarSessions();
}

QCoro::Task<> ChatSidebarSessions::setSidebarProjectFilter(OptionalString folderID)
{
    if (!m_model.supportsFolderGrouping() || folderID == m_sidebarProjectFilterID)
        co_return;
    // Set before the reload, which reads the active filter when it builds its request, and saved
    // before it as well, so the choice is kept even if the load fails.
    setSidebarProjectFilterID(std::move(folderID));
    persistSidebarPreferences();
    co_await reloadSidebarSessions();
}

void ChatSidebarSessions::togglePinnedProject(const QString &folderID)
{
    updatePinnedProjectIDs([&](StringSet &ids) {
        // StringSet::remove reports whether the id was there, so one call both tests and unpins;
        // only an id that was absent is pinned.
        if (!ids.remove(folderID))
            ids.insert(folderID);
    });
    persistSidebarPreferences();
}

bool ChatSidebarSessions::sidebarShowsSessionOfAgent(const OptionalString &agentName) const
{
    if (!m_sidebarAgentFilter)
        return true;
    // Sessions may name the default agent in several ways, while the filter marks it by its empty
    // id. With a filter named "coder" that has an id, a session of "default" is refused and one of
    // "coder" admitted.
    if (isDefaultAgentName(agentName))
        return m_sidebarAgentFilter->id.isEmpty();
    return *agentName == m_sidebarAgentFilter->name;
}

QString ChatSidebarSessions::sessionProjectTitle(const OptionalString &cwd) const
{
    const QString key = SessionProjectGrouping::folderKey(cwd);
    // The set starts with the folder's own key and collects the option ids on the way. If no
    // option matches, it is complete by the end of the loop and the name is made from the key and
    // all these ids.
    QSet<QString> ids {key};
    for (const SessionProjectOption &option : m_sessionProjectOptions) {
        if (option.id == key)
            return option.title;
        ids.insert(option.id);
    }
    return SessionProjectGrouping::displayName(key, ids);
}

// ---- Shared rules.

ChatSidebarSessions::OptionalString ChatSidebarSessions::sidebarFilterAgentName() const
{
    // Nullopt has two sources here: no filter, and the default agent. Callers therefore choose the
    // filtered engine call by the filter itself, not by this result.
    if (!m_sidebarAgentFilter || m_sidebarAgentFilter->id.isEmpty())
        return std::nullopt;
    return m_sidebarAgentFilter->name;
}

bool ChatSidebarSessions::projectsSupported() const
{
    return m_model.projectsStore().isSupported();
}

bool ChatSidebarSessions::folderPagingAllowed() const
{
    return m_model.supportsFolderGrouping() && !m_sidebarAgentFilter;
}

// ---- Properties with side effects, preferences and derived filters.

void ChatSidebarSessions::setSidebarSessionPager(SidebarSessionPager pager)
{
    m_sidebarSessionPager = std::move(pager);
    Q_EMIT sidebarSessionPagerChanged();
}

void ChatSidebarSessions::setAvailableSessionProjects(ProjectList projects)
{
    assignObserved(*this, m_availableSessionProjects, std::move(projects),
                   &ChatSidebarSessions::availableSessionProjectsChanged);
    rebuildSessionProjectOptions();
}

void ChatSidebarSessions::setPinnedProjectIDs(StringSet ids)
{
    assignObserved(*this, m_pinnedProjectIDs, std::move(ids),
                   &ChatSidebarSessions::pinnedProjectIDsChanged);
    rebuildSessionProjectOptions();
}

QString ChatSidebarSessions::sidebarPreferenceKey(const QString &name) const
{
    // The prefix is computed once, but the account is read on each call, so keys follow a change
    // of account. They read as the prefix, the account and the name, joined by dots.
    static const QString prefix = platform::Paths::bundleIdentifier() + kSessionBrowseSuffix;
    return prefix + u'.' + m_model.accountKey() + u'.' + name;
}

void ChatSidebarSessions::restoreSidebarPreferences()
{
    const QString account = m_model.accountKey();
    // A repeated call for the same account keeps what is in memory. Only the last account is
    // remembered, so going from one account to another and back reads the first one's preferences
    // again.
    if (m_rehydratedSessionBrowseScope == account)
        return;
    m_rehydratedSessionBrowseScope = account;
    platform::Defaults &store = m_model.defaults();
    const auto stored = [&](const char *name) {
        return store.string(sidebarPreferenceKey(QLatin1StringView(name))).value_or(QString());
    };
    // A missing or unknown text reads as the default.
    setSessionListOrganization(sessionListOrganizationFromRawValue(stored("organization"))
                                       .value_or(SessionListOrganization::byDate));
    setSidebarStatusFilter(sidebarSessionStatusFilterFromRawValue(stored("status"))
                                   .value_or(SidebarSessionStatusFilter::all));
    setSidebarProjectFilterID(store.string(sidebarPreferenceKey(QStringLiteral("projectFilter"))));
    const QStringList pinned =
            m_model.storedList(sidebarPreferenceKey(QStringLiteral("pinnedProjects")));
    setPinnedProjectIDs(StringSet(pinned.cbegin(), pinned.cend()));
    store.remove(sidebarPreferenceKey(QStringLiteral("expandedProject")));
    store.remove(sidebarPreferenceKey(QStringLiteral("expandedTimeBucket")));
    // Closed for each newly read account, because an open group is named by an id that belongs to
    // the previous account's list.
    setExpandedProjectID(std::nullopt);
    setExpandedProjectEntityID(std::nullopt);
    setExpandedTimeBucket(std::nullopt);
}

// Writes the four values together from memory, whichever of them changed. They should have been
// restored for this account before, or the defaults in memory would replace the stored choices.
// The agent filter is not among them.
void ChatSidebarSessions::persistSidebarPreferences()
{
    platform::Defaults &store = m_model.defaults();
    store.setValue(sidebarPreferenceKey(QStringLiteral("organization")),
                   rawValue(m_sessionListOrganization));
    store.setValue(sidebarPreferenceKey(QStringLiteral("status")), rawValue(m_sidebarStatusFilter));
    const QString filterKey = sidebarPreferenceKey(QStringLiteral("projectFilter"));
    if (m_sidebarProjectFilterID)
        store.setValue(filterKey, *m_sidebarProjectFilterID);
    else
        store.remove(filterKey);
    QStringList pinned(m_pinnedProjectIDs.cbegin(), m_pinnedProjectIDs.cend());
    // QSet has no fixed order, so sorting gives the same stored list for the same pins.
    pinned.sort();
    store.setValue(sidebarPreferenceKey(QStringLiteral("pinnedProjects")), pinned);
}

SessionListOrganization ChatSidebarSessions::effectiveSessionListOrganization() const
{
    // A grouping the engine does not support falls back to dates for display only. The chosen
    // value stays in the member and in the preferences, so it takes effect again once support is
    // there.
    switch (m_sessionListOrganization) {
    case SessionListOrganization::byFolder:
        return m_model.supportsFolderGrouping() ? SessionListOrganization::byFolder
                                                : SessionListOrganization::byDate;
    case SessionListOrganization::byProject:
        return projectsSupported() ? SessionListOrganization::byProject
                                   : SessionListOrganization::byDate;
    case SessionListOrganization::byDate:
    case SessionListOrganization::singleList:
        break;
    }
    return m_sessionListOrganization;
}

ChatSidebarSessions::OptionalString ChatSidebarSessions::activeSidebarProjectFilterID() const
{
    // There are three results: nullopt for no folder filter, an empty string for sessions without
    // a folder, and otherwise the folder's key. Loads compare this value before and after a
    // request to see whether the filter changed.
    if (!m_model.supportsFolderGrouping() || !m_sidebarProjectFilterID)
        return std::nullopt;
    if (*m_sidebarProjectFilterID == SessionProjectGrouping::unlinkedProjectKey)
        return QString();
    return m_sidebarProjectFilterID;
}

QString ChatSidebarSessions::sidebarFilterSignature() const
{
    // Keeps neighbouring parts apart. Without it, the search text "ab" with no agent and the text
    // "a" with agent id "b" would join into the same signature.
    const QChar separator(0x0001);
    return m_model.sessionSearch()->searchQuery() + separator
            + (m_sidebarAgentFilter ? m_sidebarAgentFilter->id : QString()) + separator
            + m_sidebarProjectFilterID.value_or(QString()) + separator
            + rawValue(m_sidebarStatusFilter);
}

void ChatSidebarSessions::rebuildSessionProjectOptions()
{
    setSessionProjectOptions(
            SessionProjectGrouping::options(m_availableSessionProjects, m_pinnedProjectIDs));
}

QString ChatSidebarSessions::projectKey(const DaemonSessionProject &project)
{
    return SessionProjectGrouping::folderKey(project.cwd);
}

void ChatSidebarSessions::pruneProjectLoadErrors()
{
    if (!m_model.supportsFolderGrouping() || m_projectLoadErrors.isEmpty())
        return;
    // Collected through projectKey, since the errors are stored under folder keys and not under
    // the raw working directory.
    StringSet listed;
    for (const DaemonSessionProject &project : m_availableSessionProjects)
        listed.insert(projectKey(project));
    // The survivors go into a new map, so the member is not altered while it is being iterated and
    // is replaced in one assignment.
    StringMap kept;
    for (auto it = m_projectLoadErrors.cbegin(); it != m_projectLoadErrors.cend(); ++it) {
        if (listed.contains(it.key()))
            kept.insert(it.key(), it.value());
    }
    setProjectLoadErrors(kept);
}

void ChatSidebarSessions::scheduleSidebarHeadReconcile(std::function<void()> reload)
{
    // Each call restarts the delay. Calls at 0, 100 and 150 ms lead to a single run at 350 ms.
    m_sidebarHeadReconcileTask.cancel();
    const qint64 generation = m_sidebarLoadGeneration;
    QPointer<ChatSidebarSessions> self(this);
    m_sidebarHeadReconcileTask = m_model.clock().callAfter(200, this, [self, generation, reload]() {
        // A reload that started during the delay fetches the head itself, so the waiting run is
        // dropped.
        if (!self || self->m_sidebarLoadGeneration != generation)
            return;
        reload();
    });
}

} // namespace vantor
