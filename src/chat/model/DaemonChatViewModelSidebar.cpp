// The sidebar's session list as the chat session model fills it from the
// engine: first pages, next pages of the whole list and of single groups, the
// quiet refresh of its head, and the organisation and filter operations.

#include "chat/model/DaemonChatViewModel.h"

#include "chat/sidebar/ProjectEntityGrouping.h"
#include "engine/client/DaemonClient.h"
#include "engine/projects/ProjectsStore.h"
#include "platform/ClockSleep.h"
#include "platform/Log.h"

#include <QPointer>

namespace vantor {

VANTOR_DECLARE_LOG(lcChatModel)

namespace {

// Markers never go to the engine as filters: the empty value asks for the
// sessions without a folder or project.
QString engineFilterValue(const QString &key, const QString &marker)
{
    return key == marker ? QString() : key;
}

bool isDefaultAgentName(const std::optional<QString> &name)
{
    return !name || name->isEmpty() || *name == u"default";
}

// The group has a cursor and it offers a further page.
bool offersMorePages(const QHash<QString, SidebarSessionPager::Cursor> &cursors, const QString &key)
{
    const auto cursor = cursors.constFind(key);
    return cursor != cursors.cend() && cursor->hasMore;
}

void logSidebarFailure(const QString &what, const std::exception &error)
{
    qCInfo(lcChatModel).noquote() << platform::LogLine(QStringLiteral("chat"), what)
                                             .kv(u"reason", describeError(error))
                                             .text();
}

} // namespace

// ---- Loading.

QCoro::Task<bool> DaemonChatViewModel::reloadSidebarSessions()
{
    const qint64 generation = bumpSidebarLoadGeneration();
    if (m_sidebarAgentFilter)
        co_return co_await loadAgentFilteredSidebarSessions(generation);
    co_return co_await loadSidebarPage(generation, true);
}

QCoro::Task<bool> DaemonChatViewModel::loadAgentFilteredSidebarSessions(qint64 generation)
{
    QPointer<DaemonChatViewModel> self(this);
    const OptionalString agent = sidebarFilterAgentName();
    const OptionalString folder = activeSidebarProjectFilterID();
    for (int attempt = 1;; ++attempt) {
        std::optional<SessionPage> page;
        try {
            page = co_await m_client->listSessionsFiltered(agent, folder, std::nullopt,
                                                           std::nullopt);
        } catch (const std::exception &error) {
            logSidebarFailure(QStringLiteral("agent session list failed"), error);
        }
        if (!self || generation != m_sidebarLoadGeneration)
            co_return false;
        if (page) {
            // No load-more under an agent filter: every cursor is off.
            updateSidebarSessionPager([&](SidebarSessionPager &pager) {
                pager.resetWithFirstPage(page->sessions, page->projects, page->total, page->hasMore,
                                         false, false, false, {});
            });
            applySessionProjects(page->projects);
            co_return true;
        }
        if (attempt >= sidebarPageAttempts)
            break;
        co_await platform::ClockSleep(clock(), sidebarRetryDelayMs);
        if (!self)
            co_return false;
    }
    if (m_sidebarSessionPager.sessions.isEmpty())
        setError(qtTrId("Could not load sessions"));
    co_return false;
}

QCoro::Task<bool> DaemonChatViewModel::loadSidebarPage(qint64 generation, bool firstPage)
{
    QPointer<DaemonChatViewModel> self(this);
    const qint64 offset = firstPage ? 0 : m_sidebarSessionPager.globalCursor.nextOffset;
    const OptionalString folder = activeSidebarProjectFilterID();
    for (int attempt = 1;; ++attempt) {
        std::optional<SessionPage> page;
        try {
            page = co_await m_client->listSessionsPage(sidebarPageSize, offset, folder,
                                                       std::nullopt);
        } catch (const std::exception &error) {
            logSidebarFailure(QStringLiteral("session page failed"), error);
        }
        if (!self || generation != m_sidebarLoadGeneration)
            co_return false;
        if (page) {
            // An answer for filters no longer in force belongs to nobody.
            if (m_sidebarAgentFilter || activeSidebarProjectFilterID() != folder)
                co_return false;
            if (firstPage) {
                const bool projects = projectsSupported();
                const QHash<QString, qint64> counts =
                        projects ? projectEntitySessionCounts() : QHash<QString, qint64>();
                updateSidebarSessionPager([&](SidebarSessionPager &pager) {
                    pager.resetWithFirstPage(page->sessions, page->projects, page->total,
                                             page->hasMore, true, m_supportsFolderGrouping,
                                             projects, counts);
                });
            } else {
                // The list moved on since the request: the page is stale.
                if (offset != m_sidebarSessionPager.globalCursor.nextOffset)
                    co_return false;
                const bool folderPaging = folderPagingAllowed();
                updateSidebarSessionPager([&](SidebarSessionPager &pager) {
                    pager.applyGlobalPage(page->sessions, page->projects, page->total,
                                          page->hasMore, offset, folderPaging);
                });
            }
            applySessionProjects(page->projects);
            co_return true;
        }
        if (attempt >= sidebarPageAttempts)
            break;
        co_await platform::ClockSleep(clock(), sidebarRetryDelayMs);
        if (!self)
            co_return false;
    }
    // A list that still shows sessions keeps them without a message.
    if (firstPage && m_sidebarSessionPager.sessions.isEmpty())
        setError(qtTrId("Could not load sessions"));
    co_return false;
}

QCoro::Task<> DaemonChatViewModel::refreshSidebarSessions()
{
    if (!m_supportsFolderGrouping) {
        setSidebarProjectFilterID(std::nullopt);
        setAvailableSessionProjects({});
        setProjectLoadErrors({});
        updateSidebarSessionPager([](SidebarSessionPager &pager) { pager.stopPaging(); });
    }
    co_await reloadSidebarSessions();
}

QCoro::Task<> DaemonChatViewModel::loadMoreSidebarSessions()
{
    if (m_sidebarAgentFilter || !m_sidebarSessionPager.globalCursor.hasMore
        || m_isLoadingMoreSessions)
        co_return;
    QPointer<DaemonChatViewModel> self(this);
    setIsLoadingMoreSessions(true);
    co_await loadSidebarPage(m_sidebarLoadGeneration, false);
    if (self)
        setIsLoadingMoreSessions(false);
}

QCoro::Task<> DaemonChatViewModel::loadMoreProjectSessions(QString folderID)
{
    co_await loadMoreGroupSessions(SidebarGroup::folder, std::move(folderID));
}

QCoro::Task<> DaemonChatViewModel::loadMoreProjectEntitySessions(QString projectID)
{
    co_await loadMoreGroupSessions(SidebarGroup::project, std::move(projectID));
}

QCoro::Task<> DaemonChatViewModel::loadMoreGroupSessions(SidebarGroup group, QString key)
{
    const bool folder = group == SidebarGroup::folder;
    const bool allowed =
            folder ? canLoadMoreProjectSessions(key) : canLoadMoreProjectEntitySessions(key);
    if (!allowed || (folder ? m_loadingProjectIDs : m_loadingProjectEntityIDs).contains(key))
        co_return;
    QPointer<DaemonChatViewModel> self(this);
    const qint64 generation = m_sidebarLoadGeneration;
    const auto &cursors =
            folder ? m_sidebarSessionPager.projectCursors : m_sidebarSessionPager.entityCursors;
    const qint64 offset = cursors.value(key).nextOffset;
    setGroupLoadError(group, key, std::nullopt);
    setGroupLoading(group, key, true);
    std::optional<SessionPage> page;
    OptionalString failure;
    try {
        if (folder)
            page = co_await m_client->listSessionsPage(
                    sidebarPageSize, offset,
                    engineFilterValue(key, SessionProjectGrouping::unlinkedProjectKey),
                    std::nullopt);
        else
            page = co_await m_client->listSessionsPage(
                    sidebarPageSize, offset, std::nullopt,
                    engineFilterValue(key, ProjectEntityGrouping::unfiledProjectKey));
    } catch (const std::exception &error) {
        failure = describeError(error);
    }
    if (!self)
        co_return;
    const bool current = generation == m_sidebarLoadGeneration;
    const bool supported = folder ? m_supportsFolderGrouping : projectsSupported();
    if (page && current && !m_sidebarAgentFilter && supported) {
        bool applied = false;
        if (folder) {
            const bool folderPaging = folderPagingAllowed();
            // One change: the folder totals are refreshed even for a stale page.
            updateSidebarSessionPager([&](SidebarSessionPager &pager) {
                applied = pager.applyFolderPage(page->sessions, page->projects, page->total,
                                                page->hasMore, key, offset, folderPaging);
            });
        } else if (offset == m_sidebarSessionPager.entityCursors.value(key).nextOffset) {
            // A page for an offset the cursor has left is dropped unseen.
            updateSidebarSessionPager([&](SidebarSessionPager &pager) {
                applied = pager.applyProjectPage(page->sessions, page->total, page->hasMore, key,
                                                 offset);
            });
        }
        if (applied)
            applySessionProjects(page->projects);
    } else if (failure && current) {
        setGroupLoadError(group, key, failure);
    }
    setGroupLoading(group, key, false);
}

void DaemonChatViewModel::setGroupLoading(SidebarGroup group, const QString &key, bool loading)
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

void DaemonChatViewModel::setGroupLoadError(SidebarGroup group, const QString &key,
                                            const OptionalString &message)
{
    const bool folder = group == SidebarGroup::folder;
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

bool DaemonChatViewModel::canLoadMoreProjectSessions(const QString &folderID) const
{
    return !m_sidebarAgentFilter && m_supportsFolderGrouping
            && offersMorePages(m_sidebarSessionPager.projectCursors, folderID);
}

bool DaemonChatViewModel::isProjectAwaitingFirstPage(const QString &folderID) const
{
    return canLoadMoreProjectSessions(folderID)
            && m_sidebarSessionPager.projectCursors.value(folderID).nextOffset == 0;
}

bool DaemonChatViewModel::canLoadMoreProjectEntitySessions(const QString &projectID) const
{
    return !m_sidebarAgentFilter && projectsSupported()
            && offersMorePages(m_sidebarSessionPager.entityCursors, projectID);
}

bool DaemonChatViewModel::isProjectEntityAwaitingFirstPage(const QString &projectID) const
{
    return canLoadMoreProjectEntitySessions(projectID)
            && m_sidebarSessionPager.entityCursors.value(projectID).nextOffset == 0;
}

void DaemonChatViewModel::applySessionProjects(const ProjectList &projects)
{
    if (!m_supportsFolderGrouping)
        return;
    setAvailableSessionProjects(projects);
    pruneProjectLoadErrors();
}

QHash<QString, qint64> DaemonChatViewModel::projectEntitySessionCounts() const
{
    const ProjectsStore &store = projectsStore();
    QHash<QString, qint64> counts;
    if (!store.isSupported())
        return counts;
    // Of two projects with one id, the first listed keeps its count.
    for (const ProjectEntity &project : store.projects()) {
        if (!counts.contains(project.id))
            counts.insert(project.id, project.sessionCount);
    }
    return counts;
}

// ---- Promotion and the head refresh.

void DaemonChatViewModel::promoteSessionInSidebar(const QString &sessionID,
                                                  const OptionalString &agentName)
{
    const QList<DaemonSession> &sessions = m_sidebarSessionPager.sessions;
    const bool listed = std::any_of(sessions.cbegin(), sessions.cend(),
                                    [&](const DaemonSession &s) { return s.id == sessionID; });
    if (listed) {
        updateSidebarSessionPager(
                [&](SidebarSessionPager &pager) { pager.moveToFront(sessionID); });
        scheduleSidebarHeadReconcile();
    } else if (sidebarShowsSessionOfAgent(agentName)) {
        scheduleSidebarHeadReconcile();
    }
}

void DaemonChatViewModel::scheduleSidebarHeadReconcile()
{
    // A refresh already on its way for an older call is dropped when it answers.
    const qint64 token = ++m_sidebarHeadReconcileToken;
    QPointer<DaemonChatViewModel> self(this);
    scheduleSidebarHeadReconcile([self, token] {
        if (self)
            self->reconcileSidebarHead(self->m_sidebarLoadGeneration, token);
    });
}

QCoro::Task<> DaemonChatViewModel::reconcileSidebarHead(qint64 generation, qint64 token)
{
    QPointer<DaemonChatViewModel> self(this);
    const OptionalString agentFilterID =
            m_sidebarAgentFilter ? OptionalString(m_sidebarAgentFilter->id) : std::nullopt;
    const OptionalString folder = activeSidebarProjectFilterID();
    SessionPage page;
    try {
        if (agentFilterID)
            page = co_await m_client->listSessionsFiltered(sidebarFilterAgentName(), folder,
                                                           std::nullopt, std::nullopt);
        else
            page = co_await m_client->listSessionsPage(sidebarPageSize, 0, folder, std::nullopt);
    } catch (const std::exception &error) {
        // Quiet: the next promotion or reload tries again.
        logSidebarFailure(QStringLiteral("sidebar head refresh failed"), error);
        co_return;
    }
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
        pager.globalCursor.total = page.total;
        // The offset stays: the head's sessions were counted or will be.
        pager.globalCursor.hasMore = unfiltered && pager.globalCursor.nextOffset < page.total;
        pager.applyFolderTotals(page.projects, folderPaging);
    });
    applySessionProjects(page.projects);
}

// ---- Organisation and filters.

QCoro::Task<> DaemonChatViewModel::setSidebarAgentFilterAndReload(OptionalAgent agent)
{
    const OptionalString wanted = agent ? OptionalString(agent->id) : std::nullopt;
    const OptionalString current =
            m_sidebarAgentFilter ? OptionalString(m_sidebarAgentFilter->id) : std::nullopt;
    if (wanted == current)
        co_return;
    setSidebarAgentFilter(std::move(agent));
    co_await reloadSidebarSessions();
}

QCoro::Task<> DaemonChatViewModel::setSidebarProjectFilter(OptionalString folderID)
{
    if (!m_supportsFolderGrouping || folderID == m_sidebarProjectFilterID)
        co_return;
    setSidebarProjectFilterID(std::move(folderID));
    persistSidebarPreferences();
    co_await reloadSidebarSessions();
}

void DaemonChatViewModel::togglePinnedProject(const QString &folderID)
{
    updatePinnedProjectIDs([&](StringSet &ids) {
        if (!ids.remove(folderID))
            ids.insert(folderID);
    });
    persistSidebarPreferences();
}

bool DaemonChatViewModel::sidebarShowsSessionOfAgent(const OptionalString &agentName) const
{
    if (!m_sidebarAgentFilter)
        return true;
    if (isDefaultAgentName(agentName))
        return m_sidebarAgentFilter->id.isEmpty();
    return *agentName == m_sidebarAgentFilter->name;
}

bool DaemonChatViewModel::sessionBelongsToSelectedAgent(const OptionalString &agentName) const
{
    if (isDefaultAgentName(agentName))
        return m_selectedAgent && m_selectedAgent->id.isEmpty();
    return m_selectedAgent && *agentName == m_selectedAgent->name;
}

QString DaemonChatViewModel::sidebarAgentTag(const OptionalString &agentName) const
{
    if (!agentName || agentName->isEmpty())
        return qtTrId("Sidebar.DefaultAgentTag");
    for (const AgentItem &agent : m_agents) {
        if (agent.name == *agentName)
            return agent.displayName;
    }
    return *agentName;
}

QString DaemonChatViewModel::sessionProjectTitle(const OptionalString &cwd) const
{
    const QString key = SessionProjectGrouping::folderKey(cwd);
    QSet<QString> ids {key};
    for (const SessionProjectOption &option : m_sessionProjectOptions) {
        if (option.id == key)
            return option.title;
        ids.insert(option.id);
    }
    return SessionProjectGrouping::displayName(key, ids);
}

DaemonChatViewModel::AgentItem
DaemonChatViewModel::sidebarAgentItem(const OptionalString &agentName) const
{
    if (agentName && !agentName->isEmpty()) {
        for (const AgentItem &agent : m_agents) {
            if (agent.name == *agentName)
                return agent;
        }
    }
    for (const AgentItem &agent : m_agents) {
        if (agent.id.isEmpty())
            return agent;
    }
    return AgentItem::defaultAgent();
}

// ---- Shared rules.

DaemonChatViewModel::OptionalString DaemonChatViewModel::sidebarFilterAgentName() const
{
    if (!m_sidebarAgentFilter || m_sidebarAgentFilter->id.isEmpty())
        return std::nullopt;
    return m_sidebarAgentFilter->name;
}

ProjectsStore &DaemonChatViewModel::projectsStore() const
{
    return m_projectsStore ? *m_projectsStore : ProjectsStore::shared();
}

bool DaemonChatViewModel::projectsSupported() const
{
    return projectsStore().isSupported();
}

bool DaemonChatViewModel::folderPagingAllowed() const
{
    return m_supportsFolderGrouping && !m_sidebarAgentFilter;
}

} // namespace vantor
