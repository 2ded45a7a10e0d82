// The live status of sessions the app is not streaming itself: how an engine
// event changes a session's status (the one on screen, or its bounded
// background entry), how that status reaches the island, and the bounded
// background tables.

#include "chat/model/ChatEngineEvents.h"

#include "chat/model/DaemonChatViewModel.h"
#include "core/RunStatus.h"

namespace vantor {

namespace {

// Drops the oldest entries beyond `cap`.
template<typename T>
void keepNewest(QList<T> &list, qsizetype cap)
{
    // Entries are appended at the back, so the surplus is cut from the front: 12 entries with a
    // cap of 10 lose the first two.
    if (list.size() > cap)
        list.remove(0, list.size() - cap);
}

} // namespace

// Only a running entry can match, so an entry that has already finished is never reopened or
// changed. A non-empty id decides alone, which keeps two parallel calls of the same tool apart.
// Without an id, a running entry of the same name is enough.
bool ChatEngineEvents::isRunningToolMatch(const ToolStatusEntry &entry,
                                          const OptionalString &toolUseId, const QString &name)
{
    if (entry.status != ToolRunStatus::running)
        return false;
    if (toolUseId && !toolUseId->isEmpty())
        return entry.toolUseId == toolUseId;
    return entry.name == name;
}

// The mutation works on a copy that is then compared with the original. An event that changes
// nothing therefore stores nothing and sends nothing to the island.
void ChatEngineEvents::updateSessionStatus(const QString &sessionID,
                                           const OptionalString &agentName,
                                           const StatusMutation &mutation)
{
    // This comes first because publishStatusToIsland falls back on the remembered scope when the
    // event names no agent. It also runs for events that end up changing no status.
    rememberTaskScope(sessionID, agentName);
    if (m_model.currentSessionID() && *m_model.currentSessionID() == sessionID) {
        // Nothing is created for the session on screen.
        if (!m_model.streamingStatus())
            return;
        StreamingStatus changed = *m_model.streamingStatus();
        mutation(changed);
        // The owner is set before the comparison, so a status that lacked the right owner counts
        // as changed even when the mutation did nothing.
        changed.ownerSessionID = m_model.currentSessionID();
        if (changed == *m_model.streamingStatus())
            return;
        m_model.setStreamingStatus(changed);
        publishStatusToIsland(sessionID, changed, agentName);
        return;
    }
    // A session without an entry yields a default status here. If the mutation leaves it at the
    // defaults, the function returns below and no entry is created.
    const StreamingStatus taken = m_backgroundStreamingStatuses.value(sessionID);
    StreamingStatus changed = taken;
    mutation(changed);
    if (changed == taken)
        return;
    setBackgroundStatus(sessionID, changed);
    publishStatusToIsland(sessionID, changed, agentName);
}

void ChatEngineEvents::applyTaskProgress(const QString &sessionID, const OptionalString &agentName,
                                         qint64 completed, qint64 total)
{
    updateSessionStatus(sessionID, agentName, [completed, total](StreamingStatus &status) {
        setTaskProgress(status, completed, total);
    });
}

// The counts go into the structured field and into the readable line; 3 and 5 give "3 of 5 tasks
// done" in the English text. The placeholders are numbered, so a translation may put the total
// first.
void ChatEngineEvents::setTaskProgress(StreamingStatus &status, qint64 completed, qint64 total)
{
    status.taskProgress = TaskProgress {completed, total};
    status.activityLine =
            localized("island.activity.tasks", u"%1 of %2 tasks done").arg(completed).arg(total);
}

// Each agent id has one entry. A repeated report updates it in place without moving it, so the cap
// drops the agents that appeared first, not those that have been silent longest.
void ChatEngineEvents::upsertCloudAgent(StreamingStatus &status, const QString &agentID,
                                        const QString &statusWord, const QString &message,
                                        const QDateTime &now)
{
    const auto found = std::find_if(status.cloudAgents.begin(), status.cloudAgents.end(),
                                    [&](const CloudAgentEntry &e) { return e.agentID == agentID; });
    if (found != status.cloudAgents.end()) {
        found->status = statusWord;
        found->message = message;
        found->lastUpdate = now;
    } else {
        status.cloudAgents.append(CloudAgentEntry::create(agentID, statusWord, message, now));
        // An engine that names a new sub-agent per report must not grow the
        // status without end.
        keepNewest(status.cloudAgents, maxCloudAgentEntries);
    }
    // Both branches set the line, so the latest report of any sub-agent is what the session shows.
    status.activityLine = message;
}

// Sends the island a partial update built from the status. An inactive status or a missing sink
// ends it before anything is built.
void ChatEngineEvents::publishStatusToIsland(const QString &sessionID,
                                             const StreamingStatus &status,
                                             const OptionalString &agentName)
{
    if (!status.isActive || !m_model.islandAgentSink())
        return;
    IslandActivityUpdate update;
    update.sessionID = sessionID;
    // An absent line keeps the text the row already shows, so an empty one is left out instead of
    // blanking the row.
    if (!status.activityLine.isEmpty())
        update.line = status.activityLine;
    // The walk runs backwards to find the running tool that was added last. With A and B running
    // and C completed, in that order, B supplies the detail. With none running, the detail stays
    // absent.
    for (auto it = status.toolStatuses.crbegin(); it != status.toolStatuses.crend(); ++it) {
        if (it->status == ToolRunStatus::running) {
            update.detail = toolActivityText(it->name, it->args);
            break;
        }
    }
    // The agent named by the event wins. Otherwise the scope remembered for the session is used,
    // but only if it is a named one; failing both, the update carries no agent.
    OptionalString owner = explicitAgentName(agentName);
    if (!owner) {
        const auto scope = m_backgroundTaskScopes.constFind(sessionID);
        if (scope != m_backgroundTaskScopes.cend() && scope->isNamed())
            owner = scope->agentName();
    }
    update.agent = owner;
    update.title = m_model.sessionDisplayTitle(sessionID, owner);
    // The update does not come from the session's own turn, so it must not replace the agent of an
    // authoritative island entry.
    update.ownerIsAuthoritative = false;
    if (status.taskProgress) {
        update.taskCompleted = status.taskProgress->completed;
        update.taskTotal = status.taskProgress->total;
    }
    m_model.islandAgentSink()->updateActivity(update);
}

// ---- The changes of single events.

void ChatEngineEvents::applyToolStatusEvent(const QString &sessionID,
                                            const OptionalString &agentName,
                                            const ToolStatusChange &change)
{
    // A completed or denied tool closes its running entry, and a running one opens an entry. Any
    // other word leaves the tool list as it is, though the browser flag below may still be set.
    updateSessionStatus(sessionID, agentName, [&change](StreamingStatus &status) {
        QList<ToolStatusEntry> &tools = status.toolStatuses;
        const auto matches = [&](const ToolStatusEntry &entry) {
            return isRunningToolMatch(entry, change.toolUseId, change.name);
        };
        const auto append = [&](ToolStatusEntry entry) {
            tools.append(std::move(entry));
            keepNewest(tools, maxToolStatusEntries);
        };
        if (change.statusWord == u"completed" || change.statusWord == u"denied") {
            const auto found = std::find_if(tools.begin(), tools.end(), matches);
            // With no running entry to close, the call is recorded as already finished, so its
            // result still shows when no start was recorded.
            if (found == tools.end()) {
                ToolStatusEntry entry = ToolStatusEntry::create(change.name, change.runStatus);
                entry.elapsed = change.elapsed;
                entry.isError = change.isError;
                entry.args = change.args;
                entry.preview = change.preview;
                entry.toolUseId = change.toolUseId;
                append(std::move(entry));
            } else {
                found->status = change.runStatus;
                found->elapsed = change.elapsed;
                found->isError = change.isError;
                // The finishing event may come without arguments or preview. Empty values are
                // skipped so that those stored at the start survive, while status, elapsed time
                // and error flag are overwritten.
                if (change.args && !change.args->isEmpty())
                    found->args = change.args;
                if (change.preview && !change.preview->isEmpty())
                    found->preview = change.preview;
                if (!found->toolUseId && change.toolUseId && !change.toolUseId->isEmpty())
                    found->toolUseId = change.toolUseId;
            }
        } else if (change.statusWord == u"running") {
            // A repeated running report for a listed call adds no second entry and does not
            // refresh the first one's arguments.
            if (std::none_of(tools.cbegin(), tools.cend(), matches)) {
                ToolStatusEntry entry = ToolStatusEntry::create(change.name, change.runStatus);
                entry.args = change.args;
                entry.toolUseId = change.toolUseId;
                append(std::move(entry));
            }
        }
        // The flag does not depend on the status word, and tool events only ever set it, so a
        // later non-browser tool leaves it on.
        if (DaemonChatViewModel::isBrowserTool(change.name))
            status.browserToolUsedThisTurn = true;
    });
}

void ChatEngineEvents::applyCloudAgentEvent(const QString &sessionID,
                                            const OptionalString &agentName, const QString &agentID,
                                            const QString &statusWord, const QString &activityText)
{
    const QDateTime now = m_model.clock().now();
    // The lambda captures locals and parameters by reference, which holds because
    // updateSessionStatus runs the mutation before it returns. A mutation kept for later would
    // need copies.
    updateSessionStatus(sessionID, agentName, [&](StreamingStatus &status) {
        upsertCloudAgent(status, agentID, statusWord, activityText, now);
    });
}

void ChatEngineEvents::applyCloudPlanEvent(const QString &sessionID,
                                           const OptionalString &agentName, const QString &planType,
                                           const QString &content, bool needsReview)
{
    updateSessionStatus(sessionID, agentName, [&](StreamingStatus &status) {
        // There is one plan slot, so a newer plan replaces the pending one. The activity line gets
        // a fixed text, not the plan's content.
        status.pendingPlan = CloudPlan {planType, content, needsReview};
        status.activityLine = localized("island.activity.plan", u"Reviewing the research plan");
    });
}

void ChatEngineEvents::applyAssistantTextEvent(const QString &sessionID,
                                               const OptionalString &agentName, const QString &text)
{
    // Empty text clears the line in the status, but the island row keeps its old one, since
    // publishStatusToIsland leaves empty lines out.
    updateSessionStatus(sessionID, agentName,
                        [&](StreamingStatus &status) { status.activityLine = text; });
}

void ChatEngineEvents::applyUsageEvent(const QString &sessionID, const OptionalString &agentName,
                                       const UsageSnapshot &usage)
{
    // The island update has no usage field; a usage change still republishes the session's current
    // activity.
    updateSessionStatus(sessionID, agentName,
                        [&](StreamingStatus &status) { status.usage = usage; });
}

ChatEngineEvents::RunStatusCategory ChatEngineEvents::runStatusCategory(const QString &code)
{
    if (code == u"compaction_started")
        return RunStatusCategory::compactionStarted;
    if (code == u"compaction_finished")
        return RunStatusCategory::compactionFinished;
    return RunStatusCategory::other;
}

// Codes without a state of their own, compaction_finished and unknown ones included, give the
// active state.
ChatEngineEvents::RunState ChatEngineEvents::runStateForEvent(const QString &code,
                                                              const QString &detail) const
{
    switch (runStatusCategory(code)) {
    case RunStatusCategory::compactionStarted:
        return RunState::compacting();
    case RunStatusCategory::compactionFinished:
        return RunState::active();
    case RunStatusCategory::other:
        break;
    }
    // When no elapsed time can be read from the detail, the idle period counts as 0 seconds; a
    // retry without a readable number counts as attempt 1.
    if (code == u"idle_soft")
        return RunState::softIdle(m_model.clock().now(),
                                  RunStatusParsing::idleElapsedSeconds(detail).value_or(0));
    if (code == u"idle_hard")
        return RunState::hardIdle();
    if (code == u"llm_retry")
        return RunState::retrying(RunStatusParsing::retryAttempt(detail).value_or(1));
    return RunState::active();
}

// ---- Processing out of a turn of the app.

void ChatEngineEvents::clearSessionProcessing(const QString &sessionID)
{
    // The flag and the visible status belong to the session on screen, so they are touched only
    // when the ids match. The background tables are cleared either way, as the session may have an
    // entry from before it was opened.
    if (m_model.currentSessionID() == sessionID) {
        m_backgroundProcessing = false;
        m_model.setStreamingStatus(std::nullopt);
    }
    clearBackgroundState(sessionID);
}

void ChatEngineEvents::markSessionBackgroundProcessing(const QString &sessionID)
{
    if (m_model.currentSessionID() != sessionID)
        return;
    m_backgroundProcessing = true;
    // updateSessionStatus creates nothing for the session on screen, so without this fresh status
    // its later events would be dropped. An existing status is kept with its tools and progress.
    if (!m_model.streamingStatus()) {
        StreamingStatus fresh;
        fresh.ownerSessionID = sessionID;
        m_model.setStreamingStatus(fresh);
    }
}

// ---- Background tables.

void ChatEngineEvents::rememberTaskScope(const QString &sessionID, const OptionalString &agentName)
{
    // An unknown scope returns early, leaving both the stored scope and the session's place in the
    // eviction order.
    const SessionScope scope = SessionScope::parse(agentName);
    if (scope.kind() == SessionScope::Case::unknown)
        return;
    const auto stored = m_backgroundTaskScopes.constFind(sessionID);
    if (stored == m_backgroundTaskScopes.cend() || !(*stored == scope))
        updateBackgroundTaskScopes(
                [&](SessionScopeMap &scopes) { scopes.insert(sessionID, scope); });
    // Moving the id to the end makes the order one of last report. With A, B, C stored, an event
    // for A gives B, C, A, and B is the next to go. The loop also stops when the order list runs
    // out.
    m_backgroundTaskScopeOrder.removeAll(sessionID);
    m_backgroundTaskScopeOrder.append(sessionID);
    while (m_backgroundTaskScopes.size() > backgroundTaskScopesCap
           && !m_backgroundTaskScopeOrder.isEmpty()) {
        const QString oldest = m_backgroundTaskScopeOrder.takeFirst();
        if (m_backgroundTaskScopes.contains(oldest))
            updateBackgroundTaskScopes([&](SessionScopeMap &scopes) { scopes.remove(oldest); });
    }
}

void ChatEngineEvents::setBackgroundStatus(const QString &sessionID, const StreamingStatus &status)
{
    // The entry is inserted before trimming, and its id goes to the end of the order, so older
    // sessions are evicted ahead of the one just updated.
    updateBackgroundStreamingStatuses(
            [&](StreamingStatusMap &statuses) { statuses.insert(sessionID, status); });
    m_backgroundStatusOrder.removeAll(sessionID);
    m_backgroundStatusOrder.append(sessionID);
    while (m_backgroundStreamingStatuses.size() > backgroundStatusesCap
           && !m_backgroundStatusOrder.isEmpty()) {
        // The oldest session leaves every table in one step.
        const QString oldest = m_backgroundStatusOrder.takeFirst();
        if (m_backgroundStreamingStatuses.contains(oldest))
            updateBackgroundStreamingStatuses(
                    [&](StreamingStatusMap &statuses) { statuses.remove(oldest); });
        // The scope goes along with the status even when the scope table is below its own cap.
        if (m_backgroundTaskScopes.contains(oldest))
            updateBackgroundTaskScopes([&](SessionScopeMap &scopes) { scopes.remove(oldest); });
        m_backgroundTaskScopeOrder.removeAll(oldest);
        // This must follow the removal above: it finds no status any more and so takes the id out
        // of the live set.
        syncBackgroundActivity(oldest);
    }
    syncBackgroundActivity(sessionID);
}

// The live set is derived from the status table, so this has to run after each change to a
// session's entry. The set is updated only when membership really changes.
void ChatEngineEvents::syncBackgroundActivity(const QString &sessionID)
{
    const auto status = m_backgroundStreamingStatuses.constFind(sessionID);
    const bool live =
            status != m_backgroundStreamingStatuses.cend() && statusShowsLiveActivity(*status);
    if (m_backgroundActivitySessionIDs.contains(sessionID) == live)
        return;
    updateBackgroundActivitySessionIDs([&](StringSet &ids) {
        if (live)
            ids.insert(sessionID);
        else
            ids.remove(sessionID);
    });
}

bool ChatEngineEvents::hasBackgroundActivity(const QString &sessionID) const
{
    // The conversation on screen shows its own status.
    if (m_model.currentSessionID() && *m_model.currentSessionID() == sessionID)
        return false;
    return m_backgroundActivitySessionIDs.contains(sessionID);
}

void ChatEngineEvents::clearBackgroundState(const QString &sessionID)
{
    // Removing an absent id does nothing, so this also works for a session that never had an
    // entry. The sync comes last because it reads the table emptied here.
    updateBackgroundStreamingStatuses(
            [&](StreamingStatusMap &statuses) { statuses.remove(sessionID); });
    updateBackgroundTaskScopes([&](SessionScopeMap &scopes) { scopes.remove(sessionID); });
    m_backgroundTaskScopeOrder.removeAll(sessionID);
    m_backgroundStatusOrder.removeAll(sessionID);
    syncBackgroundActivity(sessionID);
}

// One running tool, one unfinished cloud agent or a run state other than active is enough. Task
// progress does not count: 3 of 5 tasks done with nothing else going on is not live.
bool ChatEngineEvents::statusShowsLiveActivity(const StreamingStatus &status)
{
    const bool toolRunning = std::any_of(
            status.toolStatuses.cbegin(), status.toolStatuses.cend(),
            [](const ToolStatusEntry &e) { return e.status == ToolRunStatus::running; });
    // Only the exact word counts as finished.
    const bool cloudWorking =
            std::any_of(status.cloudAgents.cbegin(), status.cloudAgents.cend(),
                        [](const CloudAgentEntry &agent) { return agent.status != u"completed"; });
    return toolRunning || cloudWorking
            || !std::holds_alternative<RunState::Active>(status.runState.value);
}

// Any word but the two finished ones maps to running, an empty one included.
ChatEngineEvents::ToolRunStatus ChatEngineEvents::toolRunStatus(const QString &word)
{
    if (word == u"completed")
        return ToolRunStatus::completed;
    if (word == u"denied")
        return ToolRunStatus::denied;
    return ToolRunStatus::running;
}

} // namespace vantor
