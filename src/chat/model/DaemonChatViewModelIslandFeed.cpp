// The live status of sessions the app is not streaming itself: how an engine
// event changes a session's status (the one on screen, or its bounded
// background entry), and how that status reaches the island.

#include "chat/model/DaemonChatViewModel.h"

#include "core/RunStatus.h"

namespace vantor {

namespace {

// Drops the oldest entries beyond `cap`.
template<typename T>
void keepNewest(QList<T> &list, qsizetype cap)
{
    // Entries are appended at the end, so the front holds the oldest: with 12 entries and a cap of
    // 10, the first 2 go.
    if (list.size() > cap)
        list.remove(0, list.size() - cap);
}

} // namespace

// True only for the session on screen, and then either while a stream token is held for its key or
// shortly after the last event of its stream.
bool DaemonChatViewModel::isForegroundStreamLive(const QString &sessionID) const
{
    if (!m_currentSessionID || *m_currentSessionID != sessionID)
        return false;
    const OptionalString key = currentSessionScopeKey();
    if (!key)
        return false;
    if (m_streamingTokensBySession.contains(*key))
        return true;
    // The monotonic clock keeps the window independent of changes to the wall clock. An event 1999
    // ms old still counts, one 2000 ms old does not.
    return m_lastForegroundSSESessionKey == key && m_lastForegroundSSEEventAt
            && clock().monotonicMs() - *m_lastForegroundSSEEventAt < 2000;
}

// Finished entries do not match, so a later run of the same tool gets an entry of its own.
bool DaemonChatViewModel::isRunningToolMatch(const ToolStatusEntry &entry,
                                             const OptionalString &toolUseId, const QString &name)
{
    if (entry.status != ToolRunStatus::running)
        return false;
    // An id in the event decides alone: an entry with the same name but another id, or none, is no
    // match. The name is used only for events without an id.
    if (toolUseId && !toolUseId->isEmpty())
        return entry.toolUseId == toolUseId;
    return entry.name == name;
}

// The common path for the event changes below. The mutation works on a copy, and the copy is
// stored and published only if it differs, so an event that changes nothing causes no update of
// the view or the island. The mutation has run by the time this returns, so callers may capture by
// reference.
void DaemonChatViewModel::updateSessionStatus(const QString &sessionID,
                                              const OptionalString &agentName,
                                              const StatusMutation &mutation)
{
    rememberTaskScope(sessionID, agentName);
    if (m_currentSessionID && *m_currentSessionID == sessionID) {
        // Nothing is created for the session on screen.
        if (!m_streamingStatus)
            return;
        StreamingStatus changed = *m_streamingStatus;
        mutation(changed);
        // Set on the copy before it is compared and stored, so the stored status names the session
        // it belongs to.
        changed.ownerSessionID = m_currentSessionID;
        if (changed == *m_streamingStatus)
            return;
        setStreamingStatus(changed);
        publishStatusToIsland(sessionID, changed, agentName);
        return;
    }
    // A session without an entry yields a default status here. Its first real change creates the
    // entry; a mutation that leaves the default as it was creates none.
    const StreamingStatus taken = m_backgroundStreamingStatuses.value(sessionID);
    StreamingStatus changed = taken;
    mutation(changed);
    if (changed == taken)
        return;
    setBackgroundStatus(sessionID, changed);
    publishStatusToIsland(sessionID, changed, agentName);
}

void DaemonChatViewModel::applyTaskProgress(const QString &sessionID,
                                            const OptionalString &agentName, qint64 completed,
                                            qint64 total)
{
    updateSessionStatus(sessionID, agentName, [completed, total](StreamingStatus &status) {
        setTaskProgress(status, completed, total);
    });
}

// With 3 and 5 the English line reads "3 of 5 tasks done". The counts are also kept as numbers,
// which publishStatusToIsland passes on separately.
void DaemonChatViewModel::setTaskProgress(StreamingStatus &status, qint64 completed, qint64 total)
{
    status.taskProgress = TaskProgress {completed, total};
    status.activityLine =
            localized("island.activity.tasks", u"%1 of %2 tasks done").arg(completed).arg(total);
}

// Keeps one entry for each agent id. Later reports update it in place, so the list stays in the
// order of first appearance, and the cap drops the agent that appeared first, even if it reported
// a moment ago.
void DaemonChatViewModel::upsertCloudAgent(StreamingStatus &status, const QString &agentID,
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
    // The latest report also becomes the status line, whether its entry was new or updated.
    status.activityLine = message;
}

// Sends the island a summary of the status. An inactive status is not sent, so the end of a run
// does not reach the island through here.
void DaemonChatViewModel::publishStatusToIsland(const QString &sessionID,
                                                const StreamingStatus &status,
                                                const OptionalString &agentName)
{
    if (!status.isActive || !m_islandAgentSink)
        return;
    IslandActivityUpdate update;
    update.sessionID = sessionID;
    if (!status.activityLine.isEmpty())
        update.line = status.activityLine;
    // Read from the back, so of several running tools the one added last gives the detail: with
    // bash and then grep running, it is grep's.
    for (auto it = status.toolStatuses.crbegin(); it != status.toolStatuses.crend(); ++it) {
        if (it->status == ToolRunStatus::running) {
            update.detail = activityText(it->name, it->args);
            break;
        }
    }
    // The agent named by the event comes first, then the scope remembered for the session, if that
    // names one. With neither, the owner stays unset and the title lookup uses its own fallbacks.
    OptionalString owner = explicitAgentName(agentName);
    if (!owner) {
        const auto scope = m_backgroundTaskScopes.constFind(sessionID);
        if (scope != m_backgroundTaskScopes.cend() && scope->isNamed())
            owner = scope->agentName();
    }
    update.agent = owner;
    update.title = sessionDisplayTitle(sessionID, owner);
    update.ownerIsAuthoritative = false;
    if (status.taskProgress) {
        update.taskCompleted = status.taskProgress->completed;
        update.taskTotal = status.taskProgress->total;
    }
    m_islandAgentSink->updateActivity(update);
}

// ---- The changes of single events.

void DaemonChatViewModel::applyToolStatusEvent(const QString &sessionID,
                                               const OptionalString &agentName,
                                               const ToolStatusChange &change)
{
    // A "running" report opens an entry, "completed" or "denied" closes it, and other words leave
    // the list alone.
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
            // An end whose start was not recorded, or whose entry has been dropped by the cap,
            // still gets an entry of its own, so its result is kept.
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
                // An end report without arguments must not wipe those that the running report
                // brought; the preview below follows the same rule.
                if (change.args && !change.args->isEmpty())
                    found->args = change.args;
                if (change.preview && !change.preview->isEmpty())
                    found->preview = change.preview;
                if (!found->toolUseId && change.toolUseId && !change.toolUseId->isEmpty())
                    found->toolUseId = change.toolUseId;
            }
        } else if (change.statusWord == u"running") {
            // A repeated "running" report adds nothing. Parallel runs of one tool are told apart
            // by their ids only; without ids they share one entry.
            if (std::none_of(tools.cbegin(), tools.cend(), matches)) {
                ToolStatusEntry entry = ToolStatusEntry::create(change.name, change.runStatus);
                entry.args = change.args;
                entry.toolUseId = change.toolUseId;
                append(std::move(entry));
            }
        }
        // This path sets the flag but does not clear it, so it outlasts the single tool run.
        if (isBrowserTool(change.name))
            status.browserToolUsedThisTurn = true;
    });
}

void DaemonChatViewModel::applyCloudAgentEvent(const QString &sessionID,
                                               const OptionalString &agentName,
                                               const QString &agentID, const QString &statusWord,
                                               const QString &activityText)
{
    const QDateTime now = clock().now();
    updateSessionStatus(sessionID, agentName, [&](StreamingStatus &status) {
        upsertCloudAgent(status, agentID, statusWord, activityText, now);
    });
}

void DaemonChatViewModel::applyCloudPlanEvent(const QString &sessionID,
                                              const OptionalString &agentName,
                                              const QString &planType, const QString &content,
                                              bool needsReview)
{
    updateSessionStatus(sessionID, agentName, [&](StreamingStatus &status) {
        // A later plan replaces the earlier one; a status holds one pending plan at a time.
        status.pendingPlan = CloudPlan {planType, content, needsReview};
        status.activityLine = localized("island.activity.plan", u"Reviewing the research plan");
    });
}

void DaemonChatViewModel::applyAssistantTextEvent(const QString &sessionID,
                                                  const OptionalString &agentName,
                                                  const QString &text)
{
    // Replaces the line as a whole; the text is not joined to what was there before.
    updateSessionStatus(sessionID, agentName,
                        [&](StreamingStatus &status) { status.activityLine = text; });
}

void DaemonChatViewModel::applyUsageEvent(const QString &sessionID, const OptionalString &agentName,
                                          const UsageSnapshot &usage)
{
    // The snapshot replaces the former one; nothing is added up here.
    updateSessionStatus(sessionID, agentName,
                        [&](StreamingStatus &status) { status.usage = usage; });
}

// Compares the whole code. The "other" category also takes the idle and retry codes, which
// runStateForEvent tells apart itself.
DaemonChatViewModel::RunStatusCategory DaemonChatViewModel::runStatusCategory(const QString &code)
{
    if (code == u"compaction_started")
        return RunStatusCategory::compactionStarted;
    if (code == u"compaction_finished")
        return RunStatusCategory::compactionFinished;
    return RunStatusCategory::other;
}

// Maps an engine code to a run state, with active as the answer for unknown codes. The end of a
// compaction has to give a state that is not idle, because applyRunState ignores idle states while
// compacting.
DaemonChatViewModel::RunState DaemonChatViewModel::runStateForEvent(const QString &code,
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
    // If no elapsed time can be read from the detail, idling counts from 0 seconds.
    if (code == u"idle_soft")
        return RunState::softIdle(clock().now(),
                                  RunStatusParsing::idleElapsedSeconds(detail).value_or(0));
    if (code == u"idle_hard")
        return RunState::hardIdle();
    // If no attempt number can be read from the detail, it is taken as the first attempt.
    if (code == u"llm_retry")
        return RunState::retrying(RunStatusParsing::retryAttempt(detail).value_or(1));
    return RunState::active();
}

} // namespace vantor
