// What the sidebar and the project pages do to an existing session: rename,
// pin, favourite, move to a project and delete, the local clean-up after a
// project was deleted, and accepting a session suggestion. The sidebar row
// changes first where that is safe and is reverted on failure only while it
// still shows the optimistic value.

#include "chat/model/DaemonChatViewModel.h"

#include "chat/model/SessionActionFailure.h"
#include "core/DraftStorage.h"
#include "core/Text.h"
#include "engine/client/DaemonClient.h"
#include "platform/Error.h"

#include <QPointer>

namespace vantor {

namespace {

// Rename and the pin and favourite marks change the sidebar row before the daemon answers, while
// move and delete wait for success. Rows are looked up by id again after a wait, because the list
// may have been replaced meanwhile, and a row is edited in a copy of the list that
// replaceSidebarSessions takes. Single delete and project clean-up share forgetDeletedSession,
// which drops what is kept for a session, and leaveDeletedConversation, which follows it when that
// session is on screen. Members are touched after a request only once the QPointer was tested.
qsizetype indexOfSession(const QList<DaemonSession> &sessions, const QString &id)
{
    for (qsizetype i = 0; i < sessions.size(); ++i) {
        if (sessions.at(i).id == id)
            return i;
    }
    return -1;
}

} // namespace

DaemonChatViewModel::OptionalString
DaemonChatViewModel::sessionAgentRoute(const DaemonSession &row) const
{
    // A row that names its agent is addressed by it alone; an empty name
    // means the default agent and must not fall back to the selection.
    if (row.agent)
        return row.agent->isEmpty() ? OptionalString() : row.agent;
    // Reached only when the row carries no agent at all. A selected agent with an empty id is the
    // default one, which is addressed by no name.
    if (m_selectedAgent && !m_selectedAgent->id.isEmpty())
        return m_selectedAgent->name;
    return std::nullopt;
}

void DaemonChatViewModel::applySessionTitleLocally(const QString &title, const QString &sessionID)
{
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty())
        return;
    // The title of the open conversation takes only what meaningfulSessionTitle accepts, while the
    // sidebar row below takes any text that is not blank.
    if (m_currentSessionID == sessionID) {
        if (const OptionalString meaningful = meaningfulSessionTitle(trimmed))
            setCurrentSessionTitle(meaningful);
    }
    const qsizetype at =
            indexOfSession(m_sidebarSessions->sidebarSessionPager().sessions, sessionID);
    // An absent row or an equal title returns early, so the list is not replaced without a change.
    if (at < 0 || m_sidebarSessions->sidebarSessionPager().sessions.at(at).title == trimmed)
        return;
    QList<DaemonSession> sessions = m_sidebarSessions->sidebarSessionPager().sessions;
    sessions[at] = sessions.at(at).withTitle(trimmed);
    replaceSidebarSessions(sessions);
}

// A blank or unchanged title counts as success and sends no request. The agent is worked out
// before the first wait, since it can depend on the selection at the time of the call.
QCoro::Task<bool> DaemonChatViewModel::renameSession(DaemonSession row, QString newTitle)
{
    const QString title = text::oneLineText(newTitle).trimmed();
    if (title.isEmpty() || title == row.title)
        co_return true;
    const OptionalString agent = sessionAgentRoute(row);
    // Counted rather than flagged, because renames of one session can overlap. Two running renames
    // give 2; the first to finish leaves 1 and the second removes the key in runRename.
    m_inFlightSessionRenameCounts[row.id] += 1;
    applySessionTitleLocally(title, row.id);
    QCoro::Task<bool> renaming = runRename(row.id, title, agent, row.title);
    co_return co_await std::move(renaming);
}

QCoro::Task<bool> DaemonChatViewModel::runRename(QString sessionID, QString title,
                                                 OptionalString agent, QString previousTitle)
{
    QPointer<DaemonChatViewModel> self(this);
    // The copy lives in the coroutine frame, so the request does not depend on m_client once the
    // model may be gone.
    const DaemonClient client = *m_client;
    std::optional<QString> failure;
    try {
        co_await client.renameSession(sessionID, title, agent);
    } catch (const std::exception &error) {
        failure = sessionActionFailureText(SessionAction::rename, error);
    }
    // Without a model nothing can be shown or reverted, but the caller still learns how the
    // request ended.
    if (!self)
        co_return !failure;
    if (!failure) {
        setError(std::nullopt);
    } else {
        const qsizetype at =
                indexOfSession(m_sidebarSessions->sidebarSessionPager().sessions, sessionID);
        // A newer rename that already shows its title is left alone.
        if (at >= 0 && m_sidebarSessions->sidebarSessionPager().sessions.at(at).title == title)
            applySessionTitleLocally(previousTitle, sessionID);
        setError(failure);
    }
    // The entry is removed instead of being left at zero, so a key in the map means that a rename
    // is running.
    const auto count = m_inFlightSessionRenameCounts.constFind(sessionID);
    if (count != m_inFlightSessionRenameCounts.cend() && *count > 1)
        m_inFlightSessionRenameCounts[sessionID] -= 1;
    else
        m_inFlightSessionRenameCounts.remove(sessionID);
    co_return !failure;
}

QCoro::Task<bool> DaemonChatViewModel::togglePinned(DaemonSession row)
{
    return toggleSessionMark(std::move(row), true);
}

QCoro::Task<bool> DaemonChatViewModel::toggleFavorite(DaemonSession row)
{
    return toggleSessionMark(std::move(row), false);
}

// Paging starts again at the first row while the known total is kept: a total of 40 gives hasMore
// true, a total of 0 gives false. The consumed ids belong to the old offset and go with it.
void DaemonChatViewModel::resetPagerCursor(SidebarSessionPager::Cursor &cursor)
{
    cursor.nextOffset = 0;
    cursor.hasMore = cursor.total > 0;
    cursor.consumedIDs.clear();
}

// Carries both marks: pinned picks which field of the row is read and written and which flag is
// sent. A row without the mark counts as false, so its first toggle sets it.
QCoro::Task<bool> DaemonChatViewModel::toggleSessionMark(DaemonSession row, bool pinned)
{
    const auto markOf = [pinned](const DaemonSession &session) {
        return pinned ? session.pinned : session.favorite;
    };
    const auto withMark = [pinned](const DaemonSession &session, bool value) {
        return pinned ? session.withPinned(value) : session.withFavorite(value);
    };
    const auto setRowMark = [&](bool value) {
        const qsizetype at =
                indexOfSession(m_sidebarSessions->sidebarSessionPager().sessions, row.id);
        if (at < 0)
            return;
        QList<DaemonSession> sessions = m_sidebarSessions->sidebarSessionPager().sessions;
        sessions[at] = withMark(sessions.at(at), value);
        replaceSidebarSessions(sessions);
    };

    const OptionalString agent = sessionAgentRoute(row);
    const bool previous = markOf(row).value_or(false);
    setRowMark(!previous);

    QPointer<DaemonChatViewModel> self(this);
    const DaemonClient client = *m_client;
    std::optional<QString> failure;
    try {
        // The flag that is not being toggled is passed without a value, so that this request asks
        // for a change of one mark only.
        const std::optional<bool> mark = !previous;
        const std::optional<bool> unchanged;
        QCoro::Task<> request = pinned ? client.setSessionFlags(row.id, mark, unchanged, agent)
                                       : client.setSessionFlags(row.id, unchanged, mark, agent);
        co_await std::move(request);
    } catch (const std::exception &error) {
        // Names the action that was tried, not the state after it: a row that was pinned before
        // the call reports a failed unpin.
        const SessionAction action = pinned
                ? (previous ? SessionAction::unpin : SessionAction::pin)
                : (previous ? SessionAction::unfavorite : SessionAction::favorite);
        failure = sessionActionFailureText(action, error);
    }
    if (!self)
        co_return !failure;
    if (failure) {
        const qsizetype at =
                indexOfSession(m_sidebarSessions->sidebarSessionPager().sessions, row.id);
        if (at >= 0) {
            const std::optional<bool> shown =
                    markOf(m_sidebarSessions->sidebarSessionPager().sessions.at(at));
            // Reverts only while the row still shows the attempted value, with a missing mark read
            // as false. After a failed pin (previous false) a row showing true is reverted and one
            // showing false or nothing is left. After a failed unpin (previous true) a row showing
            // false or nothing is reverted.
            if ((shown && *shown != previous) || (!shown && previous))
                setRowMark(previous);
        }
        setError(failure);
        co_return false;
    }
    if (pinned) {
        // An unpinned session falls back among the others: paging of the
        // whole list and of its folder starts again.
        if (previous) {
            const QString folder = SidebarSessionPager::folderKey(row);
            m_sidebarSessions->updateSidebarSessionPager([&](SidebarSessionPager &pager) {
                resetPagerCursor(pager.globalCursor);
                if (const auto cursor = pager.projectCursors.find(folder);
                    cursor != pager.projectCursors.end())
                    resetPagerCursor(*cursor);
            });
        }
        m_sidebarSessions->scheduleSidebarHeadReconcile();
    }
    setError(std::nullopt);
    co_return true;
}

// The row changes only after the daemon agreed, so there is nothing to revert on failure. An empty
// projectID takes the session out of its project.
QCoro::Task<bool> DaemonChatViewModel::moveSessionToProject(DaemonSession row, QString projectID)
{
    const OptionalString agent = sessionAgentRoute(row);
    QPointer<DaemonChatViewModel> self(this);
    const DaemonClient client = *m_client;
    QCoro::Task<> call = client.setSessionProject(row.id, projectID, agent);
    QCoro::Task<bool> request = reportingFailure(std::move(call), SessionAction::move);
    if (!co_await std::move(request))
        co_return false;
    if (!self)
        co_return true;
    const qsizetype at = indexOfSession(m_sidebarSessions->sidebarSessionPager().sessions, row.id);
    if (at >= 0) {
        QList<DaemonSession> sessions = m_sidebarSessions->sidebarSessionPager().sessions;
        sessions[at] = sessions.at(at).withProjectId(projectID);
        replaceSidebarSessions(sessions);
    }
    // The row is the caller's copy from before the move, so it still gives the old project. One
    // list loses a session and the other gains one, so the offsets of both are out of date; only
    // cursors that already exist are reset.
    const QString oldKey = SidebarSessionPager::projectKey(row);
    const QString newKey = projectID.isEmpty() ? SidebarSessionPager::unfiledProjectKey : projectID;
    m_sidebarSessions->updateSidebarSessionPager([&](SidebarSessionPager &pager) {
        for (const QString &key : {oldKey, newKey}) {
            if (const auto cursor = pager.entityCursors.find(key);
                cursor != pager.entityCursors.end())
                resetPagerCursor(*cursor);
        }
    });
    co_return true;
}

// Drafts, queued messages and prompt suggestions are kept under "session:" plus the id, while the
// work plan, the sidebar row and the result marks use the bare id. Stores that notify are updated
// only when they hold something for the session.
void DaemonChatViewModel::forgetDeletedSession(const QString &sessionID)
{
    const QString key = u"session:" + sessionID;
    if (!sessionID.isEmpty() && !m_queuedDraftMessageStore.items(key).isEmpty())
        updateQueuedDraftMessageStore([&](QueuedDraftStore &store) { store.removeItems(key); });
    m_queuedDraftDrainCoordinator.clearReady(key);
    if (m_sessionPromptSuggestions.value(key))
        updateSessionPromptSuggestions(
                [&](PromptSuggestionStore &store) { store.removeValue(key); });
    m_composerDrafts->dropDraftInMemory(key);
    if (m_draftStorage)
        m_draftStorage->removeDraft(key);
    m_workPlans->clearWorkPlan(sessionID);
    if (indexOfSession(m_sidebarSessions->sidebarSessionPager().sessions, sessionID) >= 0)
        m_sidebarSessions->updateSidebarSessionPager(
                [&](SidebarSessionPager &pager) { pager.removeSession(sessionID); });
    clearSessionResultMarks(sessionID);
}

// Empties the screen and then picks what follows. With the default agent selected that is the
// first pending session, or a new one if there is none; otherwise it is the new-task composer.
// Project clean-up passes false because it has already cleared the compose project if that was the
// deleted one, and another project has to stay.
void DaemonChatViewModel::leaveDeletedConversation(bool clearComposeProject)
{
    setCurrentSessionID(std::nullopt);
    m_messageCitations.clear();
    resetTranscriptRenderState();
    setMessages({});
    resetStreamingPresentation();
    if (clearComposeProject)
        setComposeProjectID(std::nullopt);
    if (!m_selectedAgent || !m_selectedAgent->id.isEmpty()) {
        prepareNewTaskCompose();
    } else if (!m_pendingSessions.isEmpty()) {
        openPendingSession(m_pendingSessions.first().id);
    } else {
        createPendingSession();
    }
}

QCoro::Task<bool> DaemonChatViewModel::deleteSession(DaemonSession row)
{
    const OptionalString agent = sessionAgentRoute(row);
    QPointer<DaemonChatViewModel> self(this);
    const DaemonClient client = *m_client;
    QCoro::Task<> call = client.deleteSession(row.id, agent);
    QCoro::Task<bool> request = reportingFailure(std::move(call), SessionAction::remove);
    if (!co_await std::move(request))
        co_return false;
    if (!self)
        co_return true;
    forgetDeletedSession(row.id);
    m_sidebarSessions->scheduleSidebarHeadReconcile();
    // Read after the wait, so a user who opened another session in the meantime stays there.
    if (m_currentSessionID == row.id)
        leaveDeletedConversation(true);
    co_return true;
}

void DaemonChatViewModel::removeProjectSessionsLocally(const QString &projectID)
{
    // An empty id stands for sessions without a project in moveSessionToProject and names no
    // project to remove.
    if (projectID.isEmpty())
        return;
    // The project of the session on screen: its row's, else the one recorded
    // when it was opened, else the one being composed for.
    bool currentInProject = false;
    if (m_currentSessionID) {
        OptionalString project;
        const qsizetype at = indexOfSession(m_sidebarSessions->sidebarSessionPager().sessions,
                                            *m_currentSessionID);
        if (at >= 0)
            project = m_sidebarSessions->sidebarSessionPager().sessions.at(at).projectId;
        if (!project && m_resumedSessionProject
            && m_resumedSessionProject->sessionID == *m_currentSessionID)
            project = m_resumedSessionProject->project;
        if (!project)
            project = m_composeProjectID;
        currentInProject = project == projectID;
    }

    // The ids are collected first because forgetDeletedSession removes rows from the very list
    // this loop walks.
    QStringList collected;
    for (const DaemonSession &session : m_sidebarSessions->sidebarSessionPager().sessions) {
        if (session.projectId == projectID)
            collected.append(session.id);
    }
    // The open session may have no row in the loaded part of the sidebar, yet what is kept for it
    // must go too.
    if (currentInProject && !collected.contains(*m_currentSessionID))
        collected.append(*m_currentSessionID);
    for (const QString &id : std::as_const(collected))
        forgetDeletedSession(id);

    // Pending sessions survive the deletion and only lose their project.
    if (std::any_of(m_pendingSessions.cbegin(), m_pendingSessions.cend(),
                    [&](const PendingSession &pending) { return pending.projectID == projectID; }))
        updatePendingSessions([&](PendingSessionList &sessions) {
            for (PendingSession &pending : sessions) {
                if (pending.projectID == projectID)
                    pending.projectID.reset();
            }
        });
    if (m_composeProjectID == projectID)
        setComposeProjectID(std::nullopt);
    if (loadingProjectEntityIDs().contains(projectID))
        updateLoadingProjectEntityIDs([&](StringSet &ids) { ids.remove(projectID); });
    if (projectEntityLoadErrors().contains(projectID))
        updateProjectEntityLoadErrors([&](StringMap &errors) { errors.remove(projectID); });
    if (m_resumedSessionProject && m_resumedSessionProject->project == projectID)
        setResumedSessionProject(std::nullopt);
    // Comes after the pending sessions and the compose project were detached, since leaving may
    // open one of those pending sessions. The test uses the collected ids, which include the open
    // session whenever it belonged to the project.
    if (m_currentSessionID && collected.contains(*m_currentSessionID))
        leaveDeletedConversation(false);
    m_sidebarSessions->scheduleSidebarHeadReconcile();
}

// Turns a request that throws a std::exception into false plus an error text. With an action the
// text is worded for it and also kept in m_sessionActionFailure, which a later success clears;
// without one that member is left alone. True means that the request succeeded, even if the model
// is gone by then, so callers test their own pointer before they go on.
QCoro::Task<bool> DaemonChatViewModel::reportingFailure(QCoro::Task<> request,
                                                        std::optional<SessionAction> action)
{
    QPointer<DaemonChatViewModel> self(this);
    try {
        co_await std::move(request);
    } catch (const std::exception &error) {
        if (self) {
            const QString text =
                    action ? sessionActionFailureText(*action, error) : describeError(error);
            if (action)
                m_sessionActionFailure = text;
            setError(text);
        }
        co_return false;
    }
    if (self && action)
        m_sessionActionFailure.clear();
    co_return true;
}

// A failure is only logged. No member is used after the wait, which is why no QPointer is needed
// here.
QCoro::Task<> DaemonChatViewModel::acceptSuggestion(QString sessionID, OptionalString agent)
{
    const DaemonClient client = *m_client;
    try {
        co_await client.acceptSuggestion(sessionID, agent);
    } catch (const std::exception &error) {
        qInfo("[DaemonChatViewModel] accepting a suggestion failed: %s", error.what());
    }
}

} // namespace vantor
