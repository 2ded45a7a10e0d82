// Which conversations are busy, for the navigation count, the update banner
// and the home dashboard, and the folder a new task starts in.

#include "chat/model/DaemonChatViewModel.h"

#include "engine/history/SessionIdentityRegistry.h"
#include "platform/Paths.h"

#include <algorithm>

namespace vantor {

// Works out which sessions are busy by merging several sources of ids, and describes them for
// display. A task can be known by a pending local id as well as by its real one, so ids pass
// through the identity registry before they enter a result set, where duplicates then collapse.
// runningTaskSessionIDs is the base: runningWorkSessionIDs widens it by sends and approvals, and
// dashboardActiveTaskSnapshots turns each of its ids into one row. The methods are const and
// compute their answer anew on each call.
QString DaemonChatViewModel::canonicalSessionID(const QString &id) const
{
    return m_sessionIdentityRegistry->resolvedID(id);
}

// Unites the running, pending, streaming and background ids with the sidebar rows flagged as in
// progress. If pending id "p1" and real id "s9" both resolve to "s9", the task counts once.
DaemonChatViewModel::StringSet DaemonChatViewModel::runningTaskSessionIDs() const
{
    StringSet running;
    for (const QString &id : m_runningSessionIDs)
        running.insert(canonicalSessionID(id));
    for (const QString &id : m_runningPendingSessionIDs)
        running.insert(canonicalSessionID(id));
    // A new conversation can stream before it has a session id, so its local pending id stands in.
    // When both are set, the session id wins.
    if (m_streamingActive) {
        if (m_currentSessionID)
            running.insert(canonicalSessionID(*m_currentSessionID));
        else if (m_currentPendingSessionLocalID)
            running.insert(canonicalSessionID(*m_currentPendingSessionLocalID));
    }
    for (const QString &id : m_engineEvents->backgroundActivitySessionIDs())
        running.insert(canonicalSessionID(id));
    for (const DaemonSession &session : m_sidebarSessions->sidebarSessionPager().sessions) {
        if (session.inProgress.value_or(false))
            running.insert(canonicalSessionID(session.id));
    }
    return running;
}

// A superset of runningTaskSessionIDs: a conversation also counts as work while a message is being
// sent or an approval is awaited, even when nothing is streaming.
DaemonChatViewModel::StringSet DaemonChatViewModel::runningWorkSessionIDs() const
{
    StringSet work = runningTaskSessionIDs();
    for (const QString &id : m_engineEvents->awaitingApprovalRowIDs())
        work.insert(canonicalSessionID(id));
    if (m_isSending) {
        if (m_currentSessionID)
            work.insert(canonicalSessionID(*m_currentSessionID));
        else if (m_currentPendingSessionLocalID)
            work.insert(canonicalSessionID(*m_currentPendingSessionLocalID));
    }
    for (const DaemonSession &session : m_sidebarSessions->sidebarSessionPager().sessions) {
        // An approval may be filed under the sidebar's id or under the pending id that belongs to
        // it, so both are checked. The canonical id is inserted, and a session already found above
        // stays a single entry.
        const std::optional<QString> pendingID = m_sessionIdentityRegistry->pendingID(session.id);
        if (m_engineEvents->awaitingApprovalRowIDs().contains(session.id)
            || (pendingID && m_engineEvents->awaitingApprovalRowIDs().contains(*pendingID)))
            work.insert(canonicalSessionID(session.id));
    }
    return work;
}

// Goes from the richest source to the poorest: sidebar rows, then pending sessions, then running
// ids found in neither. The listed set holds the keys already taken, so an earlier pass wins and
// each running id yields exactly one row.
QList<DaemonChatViewModel::DashboardActiveTaskSnapshot>
DaemonChatViewModel::dashboardActiveTaskSnapshots() const
{
    const StringSet running = runningTaskSessionIDs();
    StringSet listed;
    QList<DashboardActiveTaskSnapshot> snapshots;

    for (const DaemonSession &session : m_sidebarSessions->sidebarSessionPager().sessions) {
        const QString key = canonicalSessionID(session.id);
        if (!running.contains(key) || listed.contains(key))
            continue;
        listed.insert(key);
        snapshots.append({key, session.title, session.createdAt, SessionScope::parse(session.agent),
                          session.source, session.kind});
    }
    for (const PendingSession &pending : m_pendingSessions) {
        const QString key = canonicalSessionID(pending.id);
        if (!running.contains(key) || listed.contains(key))
            continue;
        listed.insert(key);
        snapshots.append({key, pending.title, pending.createdAt, SessionScope::defaultScope(),
                          std::nullopt, std::nullopt});
    }

    // The scope of the conversation on screen.
    SessionScope currentScope = SessionScope::unknown();
    // The agent stored with the session is preferred; the selected agent is consulted only when
    // there is none.
    if (m_currentSessionAgent)
        currentScope = SessionScope::parse(m_currentSessionAgent);
    else if (m_selectedAgent)
        currentScope = SessionScope::parse(m_selectedAgent->id.isEmpty() ? QString()
                                                                         : m_selectedAgent->name);

    for (const QString &key : running) {
        if (listed.contains(key))
            continue;
        listed.insert(key);
        std::optional<QString> pendingMatch;
        // Compared in canonical form, but the raw pending id is kept for the scope lookup below.
        if (m_currentPendingSessionLocalID
            && canonicalSessionID(*m_currentPendingSessionLocalID) == key)
            pendingMatch = m_currentPendingSessionLocalID;

        std::optional<QString> lookupID;
        // Several background ids may resolve to one task; take the first in a
        // stable order so the result does not depend on hashing.
        QStringList background(m_engineEvents->backgroundActivitySessionIDs().cbegin(),
                               m_engineEvents->backgroundActivitySessionIDs().cend());
        background.sort();
        // The scope table is searched by the raw background id, so the canonical key is first
        // traced back to one. If "b2" and "a1" both resolve to key, the sorted walk picks "a1".
        for (const QString &id : background) {
            if (canonicalSessionID(id) == key) {
                lookupID = id;
                break;
            }
        }
        // With no background id, a task that is current only through its pending id is looked up
        // under that raw id; otherwise the key itself serves.
        if (!lookupID) {
            if (m_currentSessionID == key)
                lookupID = key;
            else if (pendingMatch)
                lookupID = pendingMatch;
            else
                lookupID = key;
        }
        const bool isCurrent = m_currentSessionID == key || pendingMatch.has_value();

        SessionScope scope = SessionScope::unknown();
        // A stored scope comes first. The screen's scope is borrowed only for the task on screen;
        // another task without a stored scope stays unknown and gets the generic title.
        if (const auto stored = m_engineEvents->backgroundTaskScopes().constFind(*lookupID);
            stored != m_engineEvents->backgroundTaskScopes().cend())
            scope = *stored;
        else if (isCurrent)
            scope = currentScope;

        QString title;
        switch (scope.kind()) {
        case SessionScope::Case::unknown:
            title = qtTrId("Vantor task");
            break;
        case SessionScope::Case::default_: {
            const auto found = std::find_if(m_agents.cbegin(), m_agents.cend(),
                                            [](const AgentItem &a) { return a.id.isEmpty(); });
            title = found != m_agents.cend() ? found->displayName : qtTrId("Default");
            break;
        }
        case SessionScope::Case::named: {
            const auto found =
                    std::find_if(m_agents.cbegin(), m_agents.cend(),
                                 [&](const AgentItem &a) { return a.name == scope.agentName(); });
            // A name not found among m_agents is shown as it is.
            title = found != m_agents.cend() ? found->displayName : scope.agentName();
            break;
        }
        }
        snapshots.append({key, title, m_runtimeStartedAt, scope, std::nullopt, std::nullopt});
    }

    // Newest first. Rows from the last pass share m_runtimeStartedAt and come from a set without a
    // fixed order, so the id breaks ties and keeps the list steady between calls.
    std::sort(snapshots.begin(), snapshots.end(),
              [](const DashboardActiveTaskSnapshot &a, const DashboardActiveTaskSnapshot &b) {
                  if (a.startedAt != b.startedAt)
                      return a.startedAt > b.startedAt;
                  return a.id < b.id;
              });
    return snapshots;
}

// The marker is recognised by its id prefix and only in last place: once another message follows
// it, or when the transcript is empty, the result is an empty string.
QString DaemonChatViewModel::lastTurnEndWords() const
{
    // The line a turn's end appends (see appendTurnEndMarker).
    const MessageList &shown = messages();
    if (shown.isEmpty() || !shown.constLast().id.startsWith(u"turn-end-"))
        return QString();
    return shown.constLast().content;
}

// A folder set in the environment wins whenever it is not empty; whether it exists is not checked
// here.
QString DaemonChatViewModel::defaultWorkFolderPath() const
{
    if (!m_environment.defaultWorkFolder.isEmpty())
        return m_environment.defaultWorkFolder;
    // The person's desktop folder (or home), as the supervisor's commands use.
    return platform::Paths::desktopDir();
}

} // namespace vantor
