// What the sidebar and the project pages do to an existing session: rename,
// pin, favourite, move to a project and delete, the local clean-up after a
// project was deleted, and accepting a session suggestion. The sidebar row
// changes first where that is safe and is reverted on failure only while it
// still shows the optimistic value.

#include "chat/model/ChatSessionActions.h"

#include "chat/model/DaemonChatViewModel.h"
#include "chat/model/SessionActionFailure.h"
#include "core/DraftStorage.h"
#include "core/Text.h"
#include "engine/client/DaemonClient.h"
#include "platform/Error.h"

#include <QPointer>

namespace vantor {

namespace {

using QueuedDraftStore = DaemonChatViewModel::QueuedDraftStore;
using PromptSuggestionStore = DaemonChatViewModel::PromptSuggestionStore;
using PendingSessionList = DaemonChatViewModel::PendingSessionList;
using StringSet = DaemonChatViewModel::StringSet;
using StringMap = QHash<QString, QString>;
using PendingSession = DaemonChatViewModel::PendingSession;

// Gives the position of the first row with this id, or -1 when the sidebar list does not hold the
// session, which callers treat as nothing to change. An index is good only until the list is
// replaced, so code that resumes after a request looks the row up again instead of reusing an
// earlier result.
qsizetype indexOfSession(const QList<DaemonSession> &sessions, const QString &id)
{
    for (qsizetype i = 0; i < sessions.size(); ++i) {
        if (sessions.at(i).id == id)
            return i;
    }
    return -1;
}

} // namespace

ChatSessionActions::ChatSessionActions(DaemonChatViewModel &model, ChatSessionActionsHost &host)
    : m_model(model)
    , m_host(host)
{
}

ChatSessionActions::~ChatSessionActions() = default;

// Callers work out the route before their request is sent, so a later change of the selected agent
// does not redirect it. A row with agent "a" gives "a", a row with an empty agent gives no value,
// and a row without an agent takes the selected one.
ChatSessionActions::OptionalString
ChatSessionActions::sessionAgentRoute(const DaemonSession &row) const
{
    // A row that names its agent is addressed by it alone; an empty name
    // means the default agent and must not fall back to the selection.
    if (row.agent)
        return row.agent->isEmpty() ? OptionalString() : row.agent;
    // The selection is tested by its id but sent by its name; an empty id gives no agent, like an
    // empty name in the row.
    if (m_model.selectedAgent() && !m_model.selectedAgent()->id.isEmpty())
        return m_model.selectedAgent()->name;
    return std::nullopt;
}

// Serves both the optimistic change and its reversal. It sets the title in two places that can
// differ: the heading of the current session and the sidebar row. Either may be absent, and a row
// that already shows the title causes no list replacement.
void ChatSessionActions::applySessionTitleLocally(const QString &title, const QString &sessionID)
{
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty())
        return;
    if (m_model.currentSessionID() == sessionID) {
        // The heading changes only when the helper accepts the title as meaningful, while the row
        // below takes the trimmed text either way.
        if (const OptionalString meaningful = TranscriptHelpers::meaningfulSessionTitle(trimmed))
            m_model.setCurrentSessionTitle(meaningful);
    }
    const qsizetype at =
            indexOfSession(m_model.sidebarSessions()->sidebarSessionPager().sessions, sessionID);
    if (at < 0 || m_model.sidebarSessions()->sidebarSessionPager().sessions.at(at).title == trimmed)
        return;
    // A copy is changed at one index and handed back whole through replaceSidebarSessions, the
    // same route that the mark and move changes take.
    QList<DaemonSession> sessions = m_model.sidebarSessions()->sidebarSessionPager().sessions;
    sessions[at] = sessions.at(at).withTitle(trimmed);
    m_model.replaceSidebarSessions(sessions);
}

// A QCoro task starts running when it is called, so the count and the local title are already set
// when the caller receives the task, even if it is not awaited at once.
QCoro::Task<bool> ChatSessionActions::renameSession(DaemonSession row, QString newTitle)
{
    // Cleaned before the comparison, so a row titled "Plan" and the input " Plan " count as
    // unchanged and end with true without a request.
    const QString title = text::oneLineText(newTitle).trimmed();
    if (title.isEmpty() || title == row.title)
        co_return true;
    const OptionalString agent = sessionAgentRoute(row);
    // A count and not a flag, because two renames of one session can overlap. It rises before the
    // title changes, so isRenameInFlight is already true for whoever reacts to the new title;
    // runRename lowers it again.
    m_inFlightSessionRenameCounts[row.id] += 1;
    applySessionTitleLocally(title, row.id);
    QCoro::Task<bool> renaming = runRename(row.id, title, agent, row.title);
    co_return co_await std::move(renaming);
}

// The arguments are taken by value so that they live in the coroutine's frame while the request is
// under way. The result depends only on whether the request threw, not on whether the title could
// be put back.
QCoro::Task<bool> ChatSessionActions::runRename(QString sessionID, QString title,
                                                OptionalString agent, QString previousTitle)
{
    // This object can be destroyed while the request runs. The guarded pointer detects that, and
    // the local client lets the call go ahead without reaching through a member again.
    QPointer<ChatSessionActions> self(this);
    const DaemonClient client = m_model.client();
    std::optional<QString> failure;
    try {
        co_await client.renameSession(sessionID, title, agent);
    } catch (const std::exception &error) {
        failure = sessionActionFailureText(SessionAction::rename, error);
    }
    // From here on members are used, so a destroyed object has to leave first; the outcome is
    // still known from the local failure.
    if (!self)
        co_return !failure;
    if (!failure) {
        m_model.setError(std::nullopt);
    } else {
        // For example, a row goes from "A" to "B" and then to "C" while the first request runs. If
        // that one fails, the row shows "C" and not "B", so it is not set back to "A".
        const qsizetype at = indexOfSession(
                m_model.sidebarSessions()->sidebarSessionPager().sessions, sessionID);
        // A newer rename that already shows its title is left alone.
        if (at >= 0
            && m_model.sidebarSessions()->sidebarSessionPager().sessions.at(at).title == title)
            applySessionTitleLocally(previousTitle, sessionID);
        m_model.setError(failure);
    }
    // Runs after success and failure alike, and after any reversal, so the rename counts as in
    // flight until the title has settled. A count of 2 becomes 1; a count of 1 removes the entry,
    // which reads as 0 in isRenameInFlight.
    const auto count = m_inFlightSessionRenameCounts.constFind(sessionID);
    if (count != m_inFlightSessionRenameCounts.cend() && *count > 1)
        m_inFlightSessionRenameCounts[sessionID] -= 1;
    else
        m_inFlightSessionRenameCounts.remove(sessionID);
    co_return !failure;
}

QCoro::Task<bool> ChatSessionActions::togglePinned(DaemonSession row)
{
    return toggleSessionMark(std::move(row), true);
}

QCoro::Task<bool> ChatSessionActions::toggleFavorite(DaemonSession row)
{
    return toggleSessionMark(std::move(row), false);
}

// Makes paging start from the first row while keeping the known total: a total of 30 gives offset
// 0 with more to load, a total of 0 gives nothing more to load.
void ChatSessionActions::resetPagerCursor(SidebarSessionPager::Cursor &cursor)
{
    cursor.nextOffset = 0;
    cursor.hasMore = cursor.total > 0;
    cursor.consumedIDs.clear();
}

// One course for both marks, with the flag choosing the field, the request and the wording of a
// failure. The direction comes from the row the caller passed, not from the sidebar's present row.
QCoro::Task<bool> ChatSessionActions::toggleSessionMark(DaemonSession row, bool pinned)
{
    const auto markOf = [pinned](const DaemonSession &session) {
        return pinned ? session.pinned : session.favorite;
    };
    const auto withMark = [pinned](const DaemonSession &session, bool value) {
        return pinned ? session.withPinned(value) : session.withFavorite(value);
    };
    // Finds the row anew on each call because it runs once before the request and perhaps again
    // after it, when the list may have been replaced. Its references stay valid across the wait,
    // as the row and the helpers live in the coroutine's frame.
    const auto setRowMark = [&](bool value) {
        const qsizetype at =
                indexOfSession(m_model.sidebarSessions()->sidebarSessionPager().sessions, row.id);
        if (at < 0)
            return;
        QList<DaemonSession> sessions = m_model.sidebarSessions()->sidebarSessionPager().sessions;
        sessions[at] = withMark(sessions.at(at), value);
        m_model.replaceSidebarSessions(sessions);
    };

    const OptionalString agent = sessionAgentRoute(row);
    // A mark that was never set counts as off, so the first toggle turns it on.
    const bool previous = markOf(row).value_or(false);
    setRowMark(!previous);

    QPointer<ChatSessionActions> self(this);
    const DaemonClient client = m_model.client();
    std::optional<QString> failure;
    try {
        // The request takes both marks; the one not being toggled is passed without a value.
        const std::optional<bool> mark = !previous;
        const std::optional<bool> unchanged;
        QCoro::Task<> request = pinned ? client.setSessionFlags(row.id, mark, unchanged, agent)
                                       : client.setSessionFlags(row.id, unchanged, mark, agent);
        co_await std::move(request);
    } catch (const std::exception &error) {
        // The old value tells which way the toggle went: a pinned row that was already pinned
        // means the failed action was an unpin.
        const SessionAction action = pinned
                ? (previous ? SessionAction::unpin : SessionAction::pin)
                : (previous ? SessionAction::unfavorite : SessionAction::favorite);
        failure = sessionActionFailureText(action, error);
    }
    if (!self)
        co_return !failure;
    if (failure) {
        const qsizetype at =
                indexOfSession(m_model.sidebarSessions()->sidebarSessionPager().sessions, row.id);
        if (at >= 0) {
            const std::optional<bool> shown =
                    markOf(m_model.sidebarSessions()->sidebarSessionPager().sessions.at(at));
            // Sets the mark back only where the row differs from the old value, with a missing
            // mark read as off. With an old value of false, a row showing true is reset, while one
            // that shows false or nothing is left as it is.
            if ((shown && *shown != previous) || (!shown && previous))
                setRowMark(previous);
        }
        m_model.setError(failure);
        co_return false;
    }
    // Only a pin change goes on to the paging and the refresh of the list's head; a favourite is
    // finished once its row has changed.
    if (pinned) {
        // An unpinned session falls back among the others: paging of the
        // whole list and of its folder starts again.
        if (previous) {
            const QString folder = SidebarSessionPager::folderKey(row);
            m_model.sidebarSessions()->updateSidebarSessionPager([&](SidebarSessionPager &pager) {
                resetPagerCursor(pager.globalCursor);
                // A folder without a cursor is skipped, so no entry is created for it.
                if (const auto cursor = pager.projectCursors.find(folder);
                    cursor != pager.projectCursors.end())
                    resetPagerCursor(*cursor);
            });
        }
        m_model.sidebarSessions()->scheduleSidebarHeadReconcile();
    }
    m_model.setError(std::nullopt);
    co_return true;
}

// Unlike a rename or a mark, the row moves only after the engine has accepted, so a refusal leaves
// nothing to revert; reportingFailure has then already recorded the reason.
QCoro::Task<bool> ChatSessionActions::moveSessionToProject(DaemonSession row, QString projectID)
{
    const OptionalString agent = sessionAgentRoute(row);
    QPointer<ChatSessionActions> self(this);
    const DaemonClient client = m_model.client();
    QCoro::Task<> call = client.setSessionProject(row.id, projectID, agent);
    QCoro::Task<bool> request = reportingFailure(std::move(call), SessionAction::move);
    if (!co_await std::move(request))
        co_return false;
    // The engine has made the move, so the answer is true even though no model is left to update.
    if (!self)
        co_return true;
    const qsizetype at =
            indexOfSession(m_model.sidebarSessions()->sidebarSessionPager().sessions, row.id);
    if (at >= 0) {
        QList<DaemonSession> sessions = m_model.sidebarSessions()->sidebarSessionPager().sessions;
        sessions[at] = sessions.at(at).withProjectId(projectID);
        m_model.replaceSidebarSessions(sessions);
    }
    // The caller's row still names the former project, although the sidebar's copy was changed
    // just above. An empty target stands for the unfiled group, so a move from "p1" to "" resets
    // the cursors of both.
    const QString oldKey = SidebarSessionPager::projectKey(row);
    const QString newKey = projectID.isEmpty() ? SidebarSessionPager::unfiledProjectKey : projectID;
    m_model.sidebarSessions()->updateSidebarSessionPager([&](SidebarSessionPager &pager) {
        for (const QString &key : {oldKey, newKey}) {
            if (const auto cursor = pager.entityCursors.find(key);
                cursor != pager.entityCursors.end())
                resetPagerCursor(*cursor);
        }
    });
    co_return true;
}

// Shared by the deletion of one session and the clean-up of a project. Drafts, queued messages and
// suggestions are filed under a prefixed key, so id "42" is looked up as "session:42", while the
// work plan, the sidebar and the result marks use the bare id. Several steps first check that
// there is something to remove, so their stores are not updated for nothing.
void ChatSessionActions::forgetDeletedSession(const QString &sessionID)
{
    const QString key = u"session:" + sessionID;
    if (!sessionID.isEmpty() && !m_model.queuedDraftMessageStore().items(key).isEmpty())
        m_model.updateQueuedDraftMessageStore(
                [&](QueuedDraftStore &store) { store.removeItems(key); });
    m_model.queuedDraftDrainCoordinator().clearReady(key);
    if (m_model.starterPrompts()->sessionPromptSuggestions().value(key))
        m_model.starterPrompts()->updateSessionPromptSuggestions(
                [&](PromptSuggestionStore &store) { store.removeValue(key); });
    // The draft has a copy in memory and, where a draft storage exists, a stored one; both have to
    // go.
    m_model.composerDrafts()->dropDraftInMemory(key);
    if (m_model.draftStorage())
        m_model.draftStorage()->removeDraft(key);
    m_model.workPlans()->clearWorkPlan(sessionID);
    if (indexOfSession(m_model.sidebarSessions()->sidebarSessionPager().sessions, sessionID) >= 0)
        m_model.sidebarSessions()->updateSidebarSessionPager(
                [&](SidebarSessionPager &pager) { pager.removeSession(sessionID); });
    m_model.sessionResultMarks()->clearSessionResultMarks(sessionID);
}

// The engine deletes first. Local data is cleared only after that, so a refused deletion loses no
// draft or queued message.
QCoro::Task<bool> ChatSessionActions::deleteSession(DaemonSession row)
{
    const OptionalString agent = sessionAgentRoute(row);
    QPointer<ChatSessionActions> self(this);
    const DaemonClient client = m_model.client();
    QCoro::Task<> call = client.deleteSession(row.id, agent);
    QCoro::Task<bool> request = reportingFailure(std::move(call), SessionAction::remove);
    if (!co_await std::move(request))
        co_return false;
    if (!self)
        co_return true;
    forgetDeletedSession(row.id);
    m_model.sidebarSessions()->scheduleSidebarHeadReconcile();
    // Compared after the wait, because the person may have opened another conversation meanwhile,
    // which must then stay on screen.
    if (m_model.currentSessionID() == row.id)
        m_host.leaveDeletedConversation(true);
    co_return true;
}

void ChatSessionActions::removeProjectSessionsLocally(const QString &projectID)
{
    // An empty id names no project, and going on would match rows whose project is an empty
    // string.
    if (projectID.isEmpty())
        return;
    // The project of the session on screen: its row's, else the one recorded
    // when it was opened, else the one being composed for.
    bool currentInProject = false;
    // Worked out before anything is cleared, because the steps below remove the very rows and
    // records that the answer is read from.
    if (m_model.currentSessionID()) {
        OptionalString project;
        const qsizetype at =
                indexOfSession(m_model.sidebarSessions()->sidebarSessionPager().sessions,
                               *m_model.currentSessionID());
        if (at >= 0)
            project = m_model.sidebarSessions()->sidebarSessionPager().sessions.at(at).projectId;
        // The recorded project counts only if it was recorded for the session now on screen.
        if (!project && m_model.resumedSessionProject()
            && m_model.resumedSessionProject()->sessionID == *m_model.currentSessionID())
            project = m_model.resumedSessionProject()->project;
        if (!project)
            project = m_model.composeProjectID();
        currentInProject = project == projectID;
    }

    // The ids are gathered first because forgetDeletedSession changes the list being walked here.
    QStringList collected;
    for (const DaemonSession &session : m_model.sidebarSessions()->sidebarSessionPager().sessions) {
        if (session.projectId == projectID)
            collected.append(session.id);
    }
    // The session on screen may be missing from the sidebar's list; it is added so that its stores
    // are cleared and its transcript leaves too.
    if (currentInProject && !collected.contains(*m_model.currentSessionID()))
        collected.append(*m_model.currentSessionID());
    for (const QString &id : std::as_const(collected))
        forgetDeletedSession(id);

    // Pending sessions are kept and only lose their project.
    if (std::any_of(m_model.pendingSessions().cbegin(), m_model.pendingSessions().cend(),
                    [&](const PendingSession &pending) { return pending.projectID == projectID; }))
        m_model.updatePendingSessions([&](PendingSessionList &sessions) {
            for (PendingSession &pending : sessions) {
                if (pending.projectID == projectID)
                    pending.projectID.reset();
            }
        });
    if (m_model.composeProjectID() == projectID)
        m_model.setComposeProjectID(std::nullopt);
    if (m_model.sidebarSessions()->loadingProjectEntityIDs().contains(projectID))
        m_model.sidebarSessions()->updateLoadingProjectEntityIDs(
                [&](StringSet &ids) { ids.remove(projectID); });
    if (m_model.sidebarSessions()->projectEntityLoadErrors().contains(projectID))
        m_model.sidebarSessions()->updateProjectEntityLoadErrors(
                [&](StringMap &errors) { errors.remove(projectID); });
    if (m_model.resumedSessionProject() && m_model.resumedSessionProject()->project == projectID)
        m_model.setResumedSessionProject(std::nullopt);
    // Comes after the compose project and the resumed record were cleared, so the host does not
    // meet the deleted project there. It passes false because the compose project was already
    // reset above, and only if it was this one.
    if (m_model.currentSessionID() && collected.contains(*m_model.currentSessionID()))
        m_host.leaveDeletedConversation(false);
    m_model.sidebarSessions()->scheduleSidebarHeadReconcile();
}

// With an action the text goes both to the kept failure and to the model's error; without one only
// the error is set. Success leaves the error as it was. The request is taken by value, so this
// coroutine owns it until it ends.
QCoro::Task<bool> ChatSessionActions::reportingFailure(QCoro::Task<> request,
                                                       std::optional<SessionAction> action)
{
    QPointer<ChatSessionActions> self(this);
    try {
        co_await std::move(request);
    } catch (const std::exception &error) {
        if (self) {
            const QString text =
                    action ? sessionActionFailureText(*action, error) : describeError(error);
            if (action)
                m_sessionActionFailure = text;
            m_model.setError(text);
        }
        co_return false;
    }
    // A call without an action must not wipe the reason that a move or delete left behind.
    if (self && action)
        m_sessionActionFailure.clear();
    co_return true;
}

QCoro::Task<> ChatSessionActions::acceptSuggestion(QString sessionID, OptionalString agent)
{
    const DaemonClient client = m_model.client();
    try {
        // A failure is only logged and the caller is not told. Nothing after the wait uses this
        // object, so no guard is needed.
        co_await client.acceptSuggestion(sessionID, agent);
    } catch (const std::exception &error) {
        qInfo("[DaemonChatViewModel] accepting a suggestion failed: %s", error.what());
    }
}

} // namespace vantor
