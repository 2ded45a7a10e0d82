#pragma once

#include "chat/model/ChatModelTypes.h"
#include "chat/model/ObservedProperty.h"
#include "chat/sidebar/SessionListOrganization.h"
#include "chat/sidebar/SessionProjectGrouping.h"
#include "chat/sidebar/SidebarSessionPager.h"
#include "engine/records/DaemonSession.h"
#include "platform/Clock.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <qcorotask.h>

#include <functional>
#include <optional>

namespace vantor {

class DaemonChatViewModel;

// The sidebar's conversation list, one per chat session model, which owns
// it: the pages read from the engine and their cursors, the folder and
// project groups with their loads and failures, the organisation, the
// filters and the pinned folders (stored per account). It decides which
// answer of the engine still counts: every load remembers the sidebar
// generation it started under and drops its answer once a reload took a
// newer one, or the filters it was made for changed.
//
// Who calls it: the sidebar's views, the model's other operations and parts
// and tests, through the model's sidebarSessions(), following its
// properties here. It reads the
// engine client, the capabilities, the agents, the search text and the
// environment from the model; of the model's state it changes only `error`
// (a first page that could not be read).
class ChatSidebarSessions : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isLoadingMoreSessions READ isLoadingMoreSessions NOTIFY
                       isLoadingMoreSessionsChanged)

public:
    using OptionalString = std::optional<QString>;
    using StringSet = QSet<QString>;
    using StringMap = QHash<QString, QString>;
    using AgentItem = DaemonChatViewModelTypes::AgentItem;
    using OptionalAgent = std::optional<AgentItem>;
    using ProjectList = QList<DaemonSessionProject>;
    using ProjectOptionList = QList<SessionProjectOption>;

    explicit ChatSidebarSessions(DaemonChatViewModel &model);
    ~ChatSidebarSessions() override;

    // ---- The list and its groups.
    // Announced on every assignment: the pager has no equality.
    const SidebarSessionPager &sidebarSessionPager() const { return m_sidebarSessionPager; }
    void setSidebarSessionPager(SidebarSessionPager pager);
    template<typename Change>
    void updateSidebarSessionPager(Change &&change)
    {
        change(m_sidebarSessionPager);
        Q_EMIT sidebarSessionPagerChanged();
    }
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

    VD_OBSERVED(ChatSidebarSessions, SessionListOrganization, sessionListOrganization,
                SessionListOrganization) = SessionListOrganization::byDate;
    VD_OBSERVED(ChatSidebarSessions, OptionalString, sidebarProjectFilterID,
                SidebarProjectFilterID);
    VD_OBSERVED(ChatSidebarSessions, SidebarSessionStatusFilter, sidebarStatusFilter,
                SidebarStatusFilter) = SidebarSessionStatusFilter::all;
    VD_OBSERVED(ChatSidebarSessions, OptionalString, expandedProjectID, ExpandedProjectID);
    VD_OBSERVED(ChatSidebarSessions, OptionalString, expandedProjectEntityID,
                ExpandedProjectEntityID);
    VD_OBSERVED(ChatSidebarSessions, OptionalString, expandedTimeBucket, ExpandedTimeBucket);
    VD_OBSERVED(ChatSidebarSessions, ProjectOptionList, sessionProjectOptions,
                SessionProjectOptions);
    VD_OBSERVED(ChatSidebarSessions, bool, isLoadingMoreSessions, IsLoadingMoreSessions) = false;
    VD_OBSERVED(ChatSidebarSessions, StringSet, loadingProjectIDs, LoadingProjectIDs);
    VD_OBSERVED(ChatSidebarSessions, StringMap, projectLoadErrors, ProjectLoadErrors);
    VD_OBSERVED(ChatSidebarSessions, StringSet, loadingProjectEntityIDs, LoadingProjectEntityIDs);
    VD_OBSERVED(ChatSidebarSessions, StringMap, projectEntityLoadErrors, ProjectEntityLoadErrors);
    VD_OBSERVED(ChatSidebarSessions, OptionalAgent, sidebarAgentFilter, SidebarAgentFilter);
    // The list's first page could not be read (after its last attempt) and
    // nothing is listed: the sidebar says so, with a way to try again. Any
    // page applied afterwards, a head refresh's among them, clears it.
    VD_OBSERVED(ChatSidebarSessions, bool, sessionListFailed, SessionListFailed) = false;

public:
    // ---- Loading and paging.
    // Takes a new generation and loads the first page for the filters in
    // force: the agent's sessions (without paging) under an agent filter,
    // else the first page of the whole list. Three attempts one second apart;
    // "Could not load sessions" only when the list stays empty. True when the
    // page was applied for the current generation.
    QCoro::Task<bool> reloadSidebarSessions();
    // Without folder support first drops the folder filter, the summaries,
    // their errors and every load-more; then reloads.
    QCoro::Task<> refreshSidebarSessions();
    // The person's "Try Again" on a list that could not be loaded: a reload
    // that, once it succeeds, counts as the sidebar's first load.
    QCoro::Task<> retrySidebarSessions();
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
    // Merges the newest page into the list 0.2 s after the last call.
    void scheduleSidebarHeadReconcile();
    // Runs `reload` 0.2 s later unless a reload took a new generation meanwhile.
    void scheduleSidebarHeadReconcile(std::function<void()> reload);
    // Keeps only the load errors of projects still listed.
    void pruneProjectLoadErrors();
    // Set by the sidebar view once its first reload succeeded.
    bool didInitialSidebarLoad() const { return m_didInitialSidebarLoad; }
    void setDidInitialSidebarLoad(bool loaded) { m_didInitialSidebarLoad = loaded; }
    // Project id to its session count from the projects store; empty when
    // the engine keeps no projects.
    QHash<QString, qint64> projectEntitySessionCounts() const;
    qint64 sidebarLoadGeneration() const { return m_sidebarLoadGeneration; }
    qint64 bumpSidebarLoadGeneration() { return ++m_sidebarLoadGeneration; }

    // ---- Organisation, filters and their preferences.
    // Compared by id; a change reloads the list. Not persisted.
    QCoro::Task<> setSidebarAgentFilterAndReload(OptionalAgent agent);
    // Only with folder support and a real change: stores, persists, reloads.
    QCoro::Task<> setSidebarProjectFilter(OptionalString folderID);
    void togglePinnedProject(const QString &folderID);
    // None, empty or "default" is the default agent's session.
    bool sidebarShowsSessionOfAgent(const OptionalString &agentName) const;
    QString sessionProjectTitle(const OptionalString &cwd) const;
    SessionListOrganization effectiveSessionListOrganization() const;
    OptionalString activeSidebarProjectFilterID() const;
    bool isSidebarAgentFilterEmpty() const { return !m_sidebarAgentFilter.has_value(); }
    // The search text and the filters, as one text that changes with any.
    QString sidebarFilterSignature() const;
    // Once per account: organisation, status filter, folder filter and
    // pinned folders from the user's defaults; the expanded groups start
    // closed.
    void restoreSidebarPreferences();
    void persistSidebarPreferences();
    // The user-defaults key of a sidebar preference for the signed-in account.
    QString sidebarPreferenceKey(const QString &name) const;
    // The project key of a folder group.
    static QString projectKey(const DaemonSessionProject &project);
    bool projectsSupported() const;

Q_SIGNALS:
    void sidebarSessionPagerChanged();
    void availableSessionProjectsChanged();
    void pinnedProjectIDsChanged();
    void sessionListOrganizationChanged();
    void sidebarProjectFilterIDChanged();
    void sidebarStatusFilterChanged();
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
    void sessionListFailedChanged();

private:
    static constexpr qint64 sidebarPageSize = 20;
    static constexpr int sidebarPageAttempts = 3;
    static constexpr qint64 sidebarRetryDelayMs = 1000;
    static constexpr qint64 sidebarHeadReconcileDelayMs = 200;

    void rebuildSessionProjectOptions();
    // The folder summaries of an applied page (only with folder support).
    void applySessionProjects(const ProjectList &projects);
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
    // Folder cursors may offer more: folder support and no agent filter.
    bool folderPagingAllowed() const;
    // After the last attempt at a first page: "Could not load sessions" in
    // the model's error line and the list's failure, when nothing is listed.
    void noteFirstPageFailed();
    // A first page or a head refresh was applied.
    void listRefreshed();

    DaemonChatViewModel &m_model;
    SidebarSessionPager m_sidebarSessionPager;
    ProjectList m_availableSessionProjects;
    StringSet m_pinnedProjectIDs;
    qint64 m_sidebarLoadGeneration = 0;
    platform::ScheduledCall m_sidebarHeadReconcileTask;
    qint64 m_sidebarHeadReconcileToken = 0;
    // The account whose preferences were read last.
    OptionalString m_rehydratedSessionBrowseScope;
    bool m_didInitialSidebarLoad = false;
};

} // namespace vantor
