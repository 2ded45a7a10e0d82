// Opening a stored session, the refresh of the session on screen, earlier
// messages and jumps, and the lookups they share (the cache of newest windows
// and the reads ahead of an open are ChatSessionWindows).
// Files are read on the history reader's worker; everything here runs on the
// GUI thread and re-checks the load generation it captured after each wait.
// Tasks are named before they are awaited: GCC 12 mishandles temporaries with
// destructors inside a co_await expression.

#include "chat/model/DaemonChatViewModel.h"

#include "chat/model/AgentAvatar.h"
#include "core/WindowProbe.h"
#include "engine/client/DaemonClient.h"
#include "platform/AsyncGate.h"
#include "platform/ClockSleep.h"
#include "platform/Defaults.h"
#include "platform/Log.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>

namespace vantor {

// An open takes a new generation from beginSessionLoad, gets its window from the cache or from a
// file read in loadSessionHistory, and is converted, pre-parsed and published by
// showSessionHistory. Refreshes, earlier loads and jumps work within the current generation and do
// not touch the transcript once it or the session changed. The loaded and total counters describe
// which newest stretch of the stored session is on screen and give the bounds of the next read.
// Two busy flags keep refreshes, earlier loads and jumps from overlapping.
VANTOR_DECLARE_LOG(lcChatModel)

namespace {

constexpr qint64 kWindowSize = ChatSessionWindows::windowSize;
// Together with kIdlePolls this bounds waitForSessionLoadIdle: 100 polls of 50 ms, so about five
// seconds.
constexpr qint64 kIdlePollMs = 50;
constexpr int kIdlePolls = 100;

using Window = SessionHistory::WindowArguments;

// Messages counted in a cached window that no file read confirmed yet.
qint64 optimisticGap(qint64 total, qint64 windowCount, qint64 optimistic)
{
    // The gap can exceed neither the session nor the window and is not negative. With a total of
    // 120 and a window of 50, an optimistic count of 3 gives 3 and one of 60 gives 50.
    return std::max<qint64>(0, std::min({total, windowCount, optimistic}));
}

bool isAgentMessage(const Message &message)
{
    return message.author.id.startsWith(u"agent-");
}

bool carriesCloudProgress(const Message &message)
{
    return message.toolBlock && message.toolBlock->cloudProgress;
}

// Spaces and tabs only; line breaks stay.
QString trimSpacesAndTabs(const QString &text)
{
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    // Text made only of blanks ends with begin equal to end and yields an empty string, which
    // restoreSessionContext takes as no folder.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && blank(text.at(begin)))
        ++begin;
    while (end > begin && blank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

// Blank text becomes no value, so agentAvatarURL treats a blank id or name like a missing one.
DaemonChatViewModel::OptionalString trimmedOrNone(const DaemonChatViewModel::OptionalString &text)
{
    if (!text)
        return std::nullopt;
    const QString trimmed = text->trimmed();
    return trimmed.isEmpty() ? std::nullopt : DaemonChatViewModel::OptionalString(trimmed);
}

void logLine(const QString &text)
{
    qCInfo(lcChatModel).noquote() << text;
}

} // namespace

// ---- Shared pieces.

DaemonChatViewModel::OptionalString DaemonChatViewModel::historyAgentName() const
{
    // The default agent has an empty id, and its sessions are read without an agent name.
    if (!m_selectedAgent || m_selectedAgent->id.isEmpty())
        return std::nullopt;
    return m_selectedAgent->name;
}

SessionHistoryPresentation DaemonChatViewModel::historyPresentation() const
{
    SessionHistoryPresentation presentation;
    presentation.assistantName = assistantDisplayName(std::nullopt, std::nullopt);
    presentation.assistantAvatar =
            agentAvatarURL(std::nullopt, presentation.assistantName, m_selectedAgent);
    presentation.userDisplayName = defaults().string(QStringLiteral("userDisplayName"));
    presentation.userPictureURL = defaults().string(QStringLiteral("userPictureURL"));
    return presentation;
}

// Gives callers one thing to test: any std::exception, including the one thrown for a missing
// reader, ends as no result. The arguments are taken by value because the coroutine outlives the
// call that starts it. A failureLog has places for the session id and the error; an empty one
// keeps the failure silent.
QCoro::Task<std::optional<SessionHistory::LoadResult>>
DaemonChatViewModel::readHistory(QString sessionID, OptionalString agentName, Window window,
                                 QString failureLog)
{
    try {
        if (!m_history)
            throw SessionFileError(sessionID, QStringLiteral("no session history reader"));
        windowprobe::mark("history-read-begin", sessionID.toUtf8());
        QCoro::Task<SessionHistory::LoadResult> reading =
                m_history->loadMessages(sessionID, std::move(agentName), std::move(window));
        SessionHistory::LoadResult result = co_await std::move(reading);
        windowprobe::mark("history-read",
                          sessionID.toUtf8() + '/' + QByteArray::number(result.messages.size()));
        co_return std::move(result);
    } catch (const std::exception &error) {
        if (!failureLog.isEmpty())
            logLine(failureLog.arg(sessionID, describeError(error)));
    }
    co_return std::nullopt;
}

QList<MessageCacheEntry> DaemonChatViewModel::markdownEntries(const QList<Message> &messages)
{
    QList<MessageCacheEntry> entries;
    entries.reserve(messages.size());
    for (const Message &message : messages)
        entries.append({message.id, message.content});
    return entries;
}

void DaemonChatViewModel::showSessionTitle(const QString &sessionID, const OptionalString &title)
{
    // A title for a session that is not current is dropped, so code that switches sessions has to
    // set the current id before it calls this.
    if (m_currentSessionID != sessionID)
        return;
    if (const OptionalString meaningful = meaningfulSessionTitle(title))
        setCurrentSessionTitle(meaningful);
}

// ---- Opening a session.

// ---- Reading ahead of an open.

QCoro::Task<> DaemonChatViewModel::resumeSessionForAgent(QString sessionID,
                                                         OptionalString agentName)
{
    QCoro::Task<> opening = resumeSession(std::move(sessionID), SessionScope::parse(agentName));
    co_await std::move(opening);
}

// Settles the agent scope, saves the state of the conversation being left, selects the agent, and
// only then starts a new load generation and reads the history. The order matters: the state is
// saved under the key of the old conversation, and the read takes its agent from the new
// selection.
QCoro::Task<> DaemonChatViewModel::resumeSession(QString sessionID, SessionScope scope,
                                                 OptionalString searchText, OptionalString title)
{
    QPointer<DaemonChatViewModel> self(this);
    // No composer draft is carried from one key to another across an open.
    m_composerDrafts->revokeDraftCarry();

    if (scope.kind() == SessionScope::Case::unknown) {
        std::optional<QString> resolved;
        OptionalString failure;
        std::exception_ptr caught;
        try {
            if (!m_history)
                throw SessionFileError(sessionID, QStringLiteral("no session history reader"));
            QCoro::Task<std::optional<QString>> resolving =
                    m_history->resolveScopeInBackground(sessionID);
            resolved = co_await std::move(resolving);
        } catch (const std::exception &error) {
            failure = describeError(error);
            caught = std::current_exception();
        }
        if (!self)
            co_return;
        // The conversation on screen has not been replaced yet, so an open whose scope cannot be
        // resolved stops here.
        if (failure) {
            setFailure(*failure, caught);
            co_return;
        }
        // A lookup that succeeds without finding a name means that the session belongs to the
        // default agent.
        scope = resolved ? SessionScope::named(*resolved) : SessionScope::defaultScope();
    }

    markSessionRead(sessionID);
    // The caller's title wins if it is meaningful; otherwise the title known for the session id is
    // used.
    OptionalString settledTitle = meaningfulSessionTitle(title);
    if (!settledTitle)
        settledTitle = sessionTitle(sessionID);
    setEditingAgent(std::nullopt);
    m_activeRequestIDs.clear();
    setWorkFolderSelection({std::nullopt, WorkFolderOrigin::resumedSession});
    applyComposeProjectID(std::nullopt);
    setResumedFromSidebar(true);
    // Still the conversation being left.
    if (const OptionalString key = currentSessionScopeKey())
        saveInFlightState(*key, false);
    m_currentSessionAgent.reset();

    OptionalAgent selected;
    if (scope.kind() == SessionScope::Case::named) {
        const QString name = scope.agentName();
        for (const AgentItem &agent : std::as_const(m_agents)) {
            if (agent.name == name) {
                selected = agent;
                break;
            }
        }
        if (!selected) {
            AgentItem substitute;
            substitute.id = substitute.name = substitute.displayName = name;
            selected = substitute;
        }
    } else {
        for (const AgentItem &agent : std::as_const(m_agents)) {
            if (agent.id.isEmpty()) {
                selected = agent;
                break;
            }
        }
        if (!selected)
            selected = AgentItem::defaultAgent();
    }
    // Has to precede loadSessionHistory, which gets the agent name from m_selectedAgent through
    // historyAgentName.
    setSelectedAgent(selected);

    const qint64 generation = beginSessionLoad();
    // A session is being opened now, whatever switch was under way.
    setIsSwitchingAgent(false);
    setIsLoading(true);
    // Assigned even without a search, so that a text left by an earlier open cannot turn this one
    // into a search.
    m_pendingSearchText = std::move(searchText);
    QCoro::Task<> loading = loadSessionHistory(sessionID, generation, settledTitle);
    co_await std::move(loading);
    if (!self)
        co_return;
    // This open ended, whether it showed the session or failed; a request
    // for another session that came meanwhile stays expected.
    m_sessionWindows->endExpectedOpen(sessionID);
    // A superseded open leaves the flag to the open that superseded it.
    if (m_sessionLoadGeneration == generation)
        setIsLoading(false);
}

// Tries the cached window first and falls back to a file read. Each wait is followed by a test of
// the model; the generation decides whether the result may be shown, not whether it may be cached.
QCoro::Task<> DaemonChatViewModel::loadSessionHistory(QString sessionID, qint64 generation,
                                                      OptionalString title)
{
    if (m_sessionLoadGeneration != generation)
        co_return;
    QPointer<DaemonChatViewModel> self(this);
    const OptionalString agentName = historyAgentName();
    // Independent of the open: it holds the model weakly and checks the generation.
    restoreSessionContext(sessionID, agentName, generation);

    // Captured once, because showSessionHistory consumes m_pendingSearchText and another open can
    // replace it during a wait. A search skips the prefetch and the cache, reads with a limit of 0
    // instead of kWindowSize, and its result is not stored as a newest window.
    const bool searching = m_pendingSearchText.has_value();
    if (!searching) {
        QCoro::Task<> prefetched = m_sessionWindows->awaitHistoryPrefetch(
                cachedSessionWindowKey(sessionID, agentName));
        // Waiting first lets a read ahead that is already running deliver its window, so that the
        // cache test below can find it.
        co_await std::move(prefetched);
        if (!self || m_sessionLoadGeneration != generation)
            co_return;
    }
    if (!searching && m_sessionWindows->holdsWindow(cachedSessionWindowKey(sessionID, agentName))) {
        QCoro::Task<std::optional<CachedSessionWindow>> validating =
                m_sessionWindows->cachedWindowIfFresh(sessionID, agentName);
        std::optional<CachedSessionWindow> cached = co_await std::move(validating);
        if (!self)
            co_return;
        // A window that was held but did not prove fresh gives no value, and the open goes on to
        // the file read.
        if (cached) {
            applyReloadedDeliverables(cached->deliverables, sessionID, cached->deliverableAnchors);
            if (m_sessionLoadGeneration == generation)
                m_optimisticLoadedMessageCount = cached->optimisticCount;
            // The optimistic count is set just before this, as showSessionHistory subtracts it
            // from both counters.
            QCoro::Task<> showing =
                    showSessionHistory(sessionID, generation, title, std::move(cached->messages),
                                       cached->totalCount, cached->createdAt);
            co_await std::move(showing);
            co_return;
        }
    }

    Window window;
    window.limit = searching ? 0 : kWindowSize;
    window.includeDeliverables = true;
    QCoro::Task<std::optional<SessionHistory::LoadResult>> reading = readHistory(
            sessionID, agentName, window,
            QStringLiteral("[DaemonChatViewModel] Could not load session history for %1: %2"));
    std::optional<SessionHistory::LoadResult> result = co_await std::move(reading);
    if (!self)
        co_return;
    // Only the current open may show its failure; a superseded one ends quietly and leaves the
    // screen to its successor.
    if (!result) {
        if (m_sessionLoadGeneration == generation)
            showHistoryLoadFailure(sessionID, title);
        co_return;
    }

    // Before any generation check: a superseded open still fills the cache
    // and applies the deliverables.
    if (!searching && result->fingerprint) {
        storeCachedSessionWindow(ChatSessionWindows::windowOfRead(*result), sessionID, agentName);
    }
    applyReloadedDeliverables(result->deliverables, sessionID, result->deliverableAnchors);
    // The optimistic count belongs to the window on screen: only ours resets it.
    if (!searching && m_sessionLoadGeneration == generation)
        m_optimisticLoadedMessageCount = 0;
    QCoro::Task<> showing =
            showSessionHistory(sessionID, generation, title, std::move(result->messages),
                               result->totalCount, result->createdAt);
    co_await std::move(showing);
}

// Works in two halves around the Markdown pre-parse. Before it only the counters change; after it
// the session id, status, citations and transcript are replaced without another wait, so an open
// superseded during the parse leaves the previous transcript in place.
QCoro::Task<> DaemonChatViewModel::showSessionHistory(QString sessionID, qint64 generation,
                                                      OptionalString title,
                                                      QList<SessionMessage> window, qint64 total,
                                                      std::optional<QDateTime> createdAt)
{
    if (m_sessionLoadGeneration != generation)
        co_return;
    QPointer<DaemonChatViewModel> self(this);
    const qint64 count = window.size();
    // Messages that no file read confirmed are taken out of both counters. With a total of 200, a
    // window of 50 and a gap of 2, the counters become 48 and 198, so the next refresh starts at
    // index 150 and reads those two again.
    const qint64 gap = optimisticGap(total, count, m_optimisticLoadedMessageCount);
    m_loadedSessionMessageCount = count - gap;
    updateHasEarlierMessages();
    m_totalSessionMessageCount = total - gap;
    updateHasEarlierMessages();

    // Index of the window's first message within the whole session: a total of 200 and a window of
    // 50 give 150. It uses the counts before the gap is taken off, because the window still
    // contains those messages.
    const qint64 startIndex = std::max<qint64>(0, total - count);
    ConvertedSessionHistory converted = messagesFromSessionHistory(
            window, sessionID, historyPresentation(), createdAt, startIndex, clock().now(),
            answeredApprovalsOfSession(defaults(), sessionID));
    adoptAnsweredQuestions(converted);
    // Only the converted messages are needed from here on, so the raw ones are released before the
    // wait.
    window.clear();
    QCoro::Task<> parsing = m_markdownCache->prepare(markdownEntries(converted.messages));
    co_await std::move(parsing);
    if (!self || m_sessionLoadGeneration != generation)
        co_return;

    // Set before the title, since showSessionTitle ignores a session that is not current.
    setCurrentSessionID(sessionID);
    showSessionTitle(sessionID, title);
    setCurrentPendingSessionLocalID(std::nullopt);
    m_pendingNewSession = false;
    resetStreamingPresentation();
    // A turn that kept running in the background brings its status back to the screen, now owned
    // by this session. This has to follow resetStreamingPresentation.
    if (const auto background = backgroundStreamingStatuses().constFind(sessionID);
        background != backgroundStreamingStatuses().cend()) {
        StreamingStatus status = *background;
        status.ownerSessionID = sessionID;
        setStreamingStatus(std::move(status));
    } else {
        setStreamingStatus(std::nullopt);
    }
    setError(std::nullopt);
    setQuotaError(std::nullopt);
    m_messageCitations = std::move(converted.citations);
    // The text is taken out as it is used, so it applies to one open only. The other branch
    // scrolls to the end, which a search does not ask for here.
    if (m_pendingSearchText) {
        const QString text = *std::exchange(m_pendingSearchText, std::nullopt);
        m_sessionSearch->applyPendingSearch(text, converted.messages);
    } else {
        // The matches of a search belong to the conversation it ran in: a
        // conversation opened otherwise ends it, and its bar goes.
        if (!searchMatchIDs().isEmpty())
            setSearchMatchIDs({});
        setSearchMatchIndex(0);
        setActiveSearchQuery(std::nullopt);
        requestScroll(QString::fromLatin1(scrollToBottomAnchor));
    }
    publishTranscript(std::move(converted.messages), generation);
    // Comes after publishTranscript, because setMessages there replaces the whole list and would
    // overwrite rows restored earlier.
    restoreInFlightState(sessionScopeKey(sessionID, std::nullopt, std::nullopt));
    resumeQueuedDraftDrainIfReady();
}

// The session still becomes the current one, with a single system notice as its transcript. The
// counters stay at the zero that beginSessionLoad set, so loadEarlierSessionMessages has nothing
// to fetch, while a later refresh reads the newest window and can replace the notice.
void DaemonChatViewModel::showHistoryLoadFailure(const QString &sessionID,
                                                 const OptionalString &title)
{
    setCurrentSessionID(sessionID);
    showSessionTitle(sessionID, title);
    setCurrentPendingSessionLocalID(std::nullopt);
    m_pendingNewSession = false;
    resetStreamingPresentation();
    resetTranscriptRenderState();
    m_messageCitations.clear();
    Message notice;
    notice.id = u"error-" + sessionID;
    notice.channelID = m_selectedAgent ? m_selectedAgent->name : QString();
    notice.author.id = QStringLiteral("system");
    notice.author.name = QStringLiteral("System");
    notice.author.isOnline = false;
    notice.content = EventTextHelpers::localized("Could not load session history.",
                                                 u"Could not load session history.");
    notice.timestamp = clock().now();
    setMessages({notice});
}

void DaemonChatViewModel::publishTranscript(QList<Message> messages, qint64 generation)
{
    Q_UNUSED(generation); // only called while `generation` is the current load
    // The wait for rendering starts only when there is something to render. The flags are set
    // before the messages, so whoever reacts to the new list already finds the wait in force.
    if (!messages.isEmpty()) {
        setIsAwaitingContentRender(true);
        setDidWebContentLoadFail(false);
        startContentRenderWatchdog();
    } else {
        resetTranscriptRenderState();
    }
    setMessages(std::move(messages));
    setTranscriptPublishRevision(m_transcriptPublishRevision + 1);
}

// The busy flags are cleared directly here because the work that set them will not do it:
// finishEarlierLoad and the end of a refresh ignore any generation but their own.
void DaemonChatViewModel::resetHistoryWindowState()
{
    m_optimisticLoadedMessageCount = 0;
    m_pendingJumpMessageID.reset();
    m_isLoadingEarlierSessionMessages = false;
    m_isRefreshingCurrentSession = false;
    setIsLoadingEarlierMessages(false);
}

void DaemonChatViewModel::resetTranscriptRenderState()
{
    setIsAwaitingContentRender(false);
    setDidWebContentLoadFail(false);
}

// Either kind of failure ends the wait for rendering; the kind only selects which flag is raised.
void DaemonChatViewModel::markContentLoadFailed(ContentLoadFailure failure)
{
    setIsAwaitingContentRender(false);
    if (failure == ContentLoadFailure::webContent)
        setDidWebContentLoadFail(true);
    else
        setDidDocumentLoadFail(true);
}

// Runs beside the open that starts it, so the transcript does not wait for the daemon. A failure
// is only logged, and the session opens without its folder, project and work plan.
QCoro::Task<> DaemonChatViewModel::restoreSessionContext(QString sessionID,
                                                         OptionalString agentName,
                                                         qint64 generation)
{
    QPointer<DaemonChatViewModel> self(this);
    DaemonSessionDetail detail;
    try {
        QCoro::Task<DaemonSessionDetail> asking = m_client->sessionDetail(sessionID, agentName);
        detail = co_await std::move(asking);
    } catch (const std::exception &error) {
        if (self)
            logLine(QStringLiteral("[DaemonChatViewModel] Could not restore cwd for session %1: %2")
                            .arg(sessionID, describeError(error)));
        co_return;
    }
    // An answer that arrives after another open began must not put this session's folder on that
    // conversation.
    if (!self || m_sessionLoadGeneration != generation)
        co_return;
    // A missing or blank folder leaves the empty selection that resumeSession made.
    if (detail.cwd) {
        const QString folder = trimSpacesAndTabs(*detail.cwd);
        if (!folder.isEmpty())
            setWorkFolderSelection({folder, WorkFolderOrigin::resumedSession});
    }
    // Recorded apart from the sidebar, because removeProjectSessionsLocally falls back on it when
    // the open session's row gives no project.
    rememberResumedSessionProject(sessionID, detail.projectId);
    if (detail.workPlan)
        applyWorkPlanUpdate(*detail.workPlan, sessionID);
}

// ---- Assistant identity and approval lookups.

QString DaemonChatViewModel::assistantDisplayName(const OptionalString &explicitName,
                                                  const OptionalAgent &agent) const
{
    // The explicit name comes first, then the agent passed in, then the selected one. No agent at
    // all, or one with an empty id, gets the built-in name.
    if (explicitName && !explicitName->isEmpty())
        return *explicitName;
    const OptionalAgent &chosen = agent ? agent : m_selectedAgent;
    if (!chosen || chosen->id.isEmpty())
        return QStringLiteral("Vantor");
    return chosen->displayName;
}

// Looks for an agent by id first and then by name, comparing each value with its id, name and
// display name. An agent without a generated picture does not end the search; the next value and
// then the fallback are still tried.
std::optional<QUrl> DaemonChatViewModel::agentAvatarURL(const OptionalString &id,
                                                        const OptionalString &name,
                                                        const OptionalAgent &fallback) const
{
    const OptionalString byID = trimmedOrNone(id);
    const OptionalString byName = trimmedOrNone(name);
    const auto matches = [](const AgentItem &agent, const QString &value) {
        return agent.id == value || agent.name == value || agent.displayName == value;
    };
    for (const OptionalString &value : {byID, byName}) {
        if (!value)
            continue;
        const auto found =
                std::find_if(m_agents.cbegin(), m_agents.cend(),
                             [&](const AgentItem &agent) { return matches(agent, *value); });
        if (found == m_agents.cend())
            continue;
        if (std::optional<QUrl> url = generatedAgentAvatarURL(*found))
            return url;
    }
    if (!fallback)
        return std::nullopt;
    // The fallback must not contradict what was asked for: each given value has to match it, while
    // a missing one does not count. An unknown id that the fallback does not carry therefore gives
    // no picture instead of another agent's, and with neither value the fallback is used as it is.
    const bool matchesID = !byID || matches(*fallback, *byID);
    const bool matchesName = !byName || matches(*fallback, *byName);
    if (matchesID && matchesName)
        return generatedAgentAvatarURL(*fallback);
    return std::nullopt;
}

void DaemonChatViewModel::applySessionTitleIfCurrent(const OptionalString &title,
                                                     const QString &sessionID)
{
    showSessionTitle(sessionID, title);
}

// Searches the transcript on screen and stops at the first match, so a request from another
// conversation gives no name.
DaemonChatViewModel::OptionalString
DaemonChatViewModel::approvalToolName(const QString &requestID) const
{
    for (const Message &message : m_messages) {
        if (message.agentAction && message.agentAction->approval
            && message.agentAction->approval->requestID == requestID)
            return message.agentAction->approval->tool;
    }
    return std::nullopt;
}

// ---- The window cache and the refresh.

void DaemonChatViewModel::applyReloadedDeliverables(const QList<ReloadedDeliverable> &deliverables,
                                                    const QString &sessionID,
                                                    const QHash<QString, QString> &anchors)
{
    if (deliverables.isEmpty())
        return;
    // The merge is made on a copy that is written back only after a change. Reloading the same
    // window therefore leaves the tick alone.
    QList<SessionResource> live = m_liveDeliverables.value(sessionID);
    bool changed = false;
    for (const ReloadedDeliverable &reloaded : deliverables) {
        const auto anchor = anchors.constFind(reloaded.toolUseID);
        // Message ids are the session id, a dash and the key within the session: anchor "m7" in
        // session "s1" gives "s1-m7". loadJumpTarget takes the same form apart. Without an anchor
        // the id stays empty.
        const QString messageID =
                anchor == anchors.cend() ? QString() : QString(sessionID + u'-' + *anchor);
        const auto found = std::find_if(live.begin(), live.end(), [&](const SessionResource &r) {
            return r.id == reloaded.resource.id;
        });
        // A resource already known keeps its live data and only has its message link corrected. An
        // empty link does not replace a known one, and nothing is removed for being absent from
        // the reload.
        if (found != live.end()) {
            if (!messageID.isEmpty() && found->messageID != messageID) {
                found->messageID = messageID;
                changed = true;
            }
            continue;
        }
        SessionResource added = reloaded.resource;
        added.messageID = messageID;
        live.append(std::move(added));
        changed = true;
    }
    if (!changed)
        return;
    updateLiveDeliverables([&](DeliverableMap &map) { map.insert(sessionID, live); });
    setDeliverableTick(m_deliverableTick + 1);
}

// Reads the stretch on screen again, together with whatever was added after it, and replaces the
// transcript only if the read is not behind what is shown. A read that proves too old may be
// repeated while a stopped turn is still awaited.
QCoro::Task<> DaemonChatViewModel::refreshCurrentSession()
{
    if (!m_currentSessionID)
        co_return;
    // A refresh that finds another load running is scheduled again and not lost.
    if (m_isLoadingEarlierSessionMessages || m_isRefreshingCurrentSession) {
        scheduleCurrentSessionRefresh();
        co_return;
    }
    QPointer<DaemonChatViewModel> self(this);
    const QString sessionID = *m_currentSessionID;
    const qint64 generation = m_sessionLoadGeneration;
    m_isRefreshingCurrentSession = true;
    const OptionalString agentName = historyAgentName();
    const QString key = cachedSessionWindowKey(sessionID, agentName);
    // Dropped before the read, so that an open in the meantime cannot be served the old window
    // from the cache.
    m_sessionWindows->forgetWindow(key);

    const qint64 knownTotal = m_totalSessionMessageCount;
    Window window;
    window.includeDeliverables = true;
    // With a known total the read starts at the first message on screen and has no limit: a total
    // of 198 with 48 loaded gives index 150. Earlier messages the user loaded thus stay, and new
    // ones are included. Without a total the newest window is read.
    if (knownTotal < 1) {
        window.limit = kWindowSize;
    } else {
        window.fromIndex = std::max<qint64>(0, knownTotal - m_loadedSessionMessageCount);
    }
    // These helpers use members of the model, so after a wait self has to be tested before one of
    // them is called.
    const auto stillCurrent = [&] {
        return m_currentSessionID == sessionID && m_sessionLoadGeneration == generation;
    };
    // Clears the flag only for its own generation. A newer load has already reset it, and a
    // refresh of that load may have set it again.
    const auto end = [&] {
        if (m_sessionLoadGeneration == generation)
            m_isRefreshingCurrentSession = false;
    };
    // A stopped turn the engine has not kept yet: read again a little later.
    const auto endBeforeStoppedTurn = [&] {
        end();
        // The number of read-backs left is used up with each repeat, so a turn that is never
        // stored cannot keep the refresh going for ever.
        if (stillCurrent() && m_stoppedTurnSessionID == sessionID
            && m_stoppedTurnReadBacksLeft > 0) {
            --m_stoppedTurnReadBacksLeft;
            scheduleCurrentSessionRefresh();
        }
    };

    // A failed read is silent: the transcript and the counters stay.
    QCoro::Task<std::optional<SessionHistory::LoadResult>> reading =
            readHistory(sessionID, agentName, window, QString());
    std::optional<SessionHistory::LoadResult> result = co_await std::move(reading);
    if (!self)
        co_return;
    if (!result) {
        endBeforeStoppedTurn();
        co_return;
    }

    // The result is still right for its session when the user has moved on, so the cache and the
    // deliverables take it before the test of what is on screen.
    if (result->fingerprint) {
        storeCachedSessionWindow(ChatSessionWindows::windowOfRead(*result), sessionID, agentName);
    }
    applyReloadedDeliverables(result->deliverables, sessionID, result->deliverableAnchors);
    if (!stillCurrent()) {
        end();
        co_return;
    }
    // The read replaces the earlier optimistic count. What the member holds after the pre-parse
    // was counted during that wait, and the gap below is worked out from it.
    m_optimisticLoadedMessageCount = 0;

    const qsizetype windowCount = result->messages.size();
    const std::optional<UsageInfo> pendingUsage =
            m_pendingAssistantUsageBySession.contains(sessionID)
            ? std::optional(m_pendingAssistantUsageBySession.value(sessionID))
            : std::nullopt;
    // Usage kept in memory would vanish with the old transcript. A pending value for the session
    // comes first, else the one shown on the last agent message; it is put on the last agent
    // message of the new transcript.
    std::optional<UsageInfo> usage = pendingUsage;
    if (!usage) {
        const auto last = std::find_if(m_messages.crbegin(), m_messages.crend(), isAgentMessage);
        if (last != m_messages.crend())
            usage = last->usage;
    }
    // A read from a fixed index starts exactly there. A newest window starts at the total less its
    // size, so 120 messages and a window of 50 give 70.
    const qint64 startIndex =
            window.fromIndex.value_or(std::max<qint64>(0, result->totalCount - windowCount));
    ConvertedSessionHistory converted = messagesFromSessionHistory(
            result->messages, sessionID, historyPresentation(), result->createdAt, startIndex,
            clock().now(), answeredApprovalsOfSession(defaults(), sessionID));
    adoptAnsweredQuestions(converted);
    // A window that shows less than the screen does is older than it. Rows
    // that only live in memory (cloud progress) do not count; a stored
    // message can show as two (a stopped reply and its line).
    const qsizetype cloudRows =
            std::count_if(m_messages.cbegin(), m_messages.cend(), carriesCloudProgress);
    // With 12 rows on screen, 2 of them cloud progress, the read must yield at least 10. If it
    // yields 9 the screen is kept, and a stopped turn may ask for another read.
    if (converted.messages.size() < m_messages.size() - cloudRows) {
        endBeforeStoppedTurn();
        co_return;
    }
    if (usage) {
        const auto last = std::find_if(converted.messages.rbegin(), converted.messages.rend(),
                                       isAgentMessage);
        if (last != converted.messages.rend())
            last->usage = usage;
    }
    QCoro::Task<> parsing = m_markdownCache->prepare(markdownEntries(converted.messages));
    co_await std::move(parsing);
    if (!self)
        co_return;
    // The session may have changed during the pre-parse. Nothing that describes the transcript on
    // screen has been set from this read apart from the optimistic count, so it can be left here.
    if (!stillCurrent()) {
        end();
        co_return;
    }
    // Counters, citations and the pending usage change only together with the
    // transcript they describe.
    const qint64 gap =
            optimisticGap(result->totalCount, windowCount, m_optimisticLoadedMessageCount);
    m_loadedSessionMessageCount = windowCount - gap;
    updateHasEarlierMessages();
    m_totalSessionMessageCount = result->totalCount - gap;
    updateHasEarlierMessages();
    m_messageCitations = std::move(converted.citations);
    // A usage that arrived during the pre-parse is not ours to drop.
    const auto stored = m_pendingAssistantUsageBySession.constFind(sessionID);
    if (stored != m_pendingAssistantUsageBySession.cend() && pendingUsage == *stored)
        m_pendingAssistantUsageBySession.erase(stored);
    // Reconciled with the converted messages before they are moved into the transcript below.
    ExternalQueuedMessageStore external = m_externalQueuedMessageStore;
    external.reconcile(sessionID, converted.messages);
    setExternalQueuedMessageStore(std::move(external));
    setMessages(std::move(converted.messages));
    requestScroll(QString::fromLatin1(scrollToBottomAnchor));
    m_isRefreshingCurrentSession = false;
    // The transcript now comes from an accepted read, so no further read-back is due for the
    // stopped turn.
    if (m_stoppedTurnSessionID == sessionID)
        m_stoppedTurnReadBacksLeft = 0;
}

// ---- Earlier messages and jumps.

void DaemonChatViewModel::prependEarlierMessages(ConvertedSessionHistory earlier)
{
    // A session can grow between two reads, which shifts a window counted from the newest end and
    // makes it overlap the screen. Rows are therefore matched by id, and the copy already on
    // screen wins.
    QSet<QString> shown;
    shown.reserve(m_messages.size());
    for (const Message &message : std::as_const(m_messages))
        shown.insert(message.id);
    QList<Message> fresh;
    fresh.reserve(earlier.messages.size() + m_messages.size());
    for (Message &message : earlier.messages) {
        if (!shown.contains(message.id))
            fresh.append(std::move(message));
    }
    if (fresh.isEmpty())
        return;
    for (auto it = earlier.citations.cbegin(); it != earlier.citations.cend(); ++it)
        m_messageCitations.insert(it.key(), it.value());
    // The shown messages follow the earlier ones, which keeps the oldest first.
    fresh.append(m_messages);
    setMessages(std::move(fresh));
}

// Fetches the window just before the oldest message on screen and puts it in front. It returns
// without a read while another load runs, without a session, or when everything is loaded.
QCoro::Task<> DaemonChatViewModel::loadEarlierSessionMessages()
{
    if (m_isLoadingEarlierSessionMessages || m_isRefreshingCurrentSession || !m_currentSessionID)
        co_return;
    const QString sessionID = *m_currentSessionID;
    if (m_loadedSessionMessageCount >= m_totalSessionMessageCount)
        co_return;
    QPointer<DaemonChatViewModel> self(this);
    const qint64 generation = m_sessionLoadGeneration;
    // Kept from before the wait, because the window that is read is defined by this value and its
    // start index must be worked out from the same one.
    const qint64 loadedBefore = m_loadedSessionMessageCount;
    m_isLoadingEarlierSessionMessages = true;
    setIsLoadingEarlierMessages(true);
    const auto stillCurrent = [&] {
        return m_sessionLoadGeneration == generation && m_currentSessionID == sessionID;
    };

    Window window;
    window.limit = kWindowSize;
    // Leaves out the newest messages already loaded. With a total of 198 and 48 loaded, a window
    // of 50 starts at index 100 and brings the loaded count to 98.
    window.excludingNewest = loadedBefore;
    QCoro::Task<std::optional<SessionHistory::LoadResult>> reading = readHistory(
            sessionID, historyAgentName(), window,
            QStringLiteral(
                    "[DaemonChatViewModel] Could not load earlier session messages for %1: %2"));
    std::optional<SessionHistory::LoadResult> result = co_await std::move(reading);
    if (!self)
        co_return;
    if (!result) {
        finishEarlierLoad(generation);
        co_return;
    }
    applyReloadedDeliverables(result->deliverables, sessionID, result->deliverableAnchors);
    if (!stillCurrent()) {
        finishEarlierLoad(generation);
        co_return;
    }
    const qint64 total = result->totalCount;
    m_totalSessionMessageCount = total;
    updateHasEarlierMessages();
    const qint64 count = result->messages.size();
    // Nothing lies before the window although the counters said so. Taking all as loaded stops
    // further attempts.
    if (count == 0) {
        m_loadedSessionMessageCount = total;
        updateHasEarlierMessages();
        finishEarlierLoad(generation);
        co_return;
    }
    const qint64 startIndex = std::max<qint64>(0, total - loadedBefore - count);
    const ConvertedSessionHistory earlier = messagesFromSessionHistory(
            result->messages, sessionID, historyPresentation(), result->createdAt, startIndex,
            clock().now(), answeredApprovalsOfSession(defaults(), sessionID));
    adoptAnsweredQuestions(earlier);
    QCoro::Task<> parsing = m_markdownCache->prepare(markdownEntries(earlier.messages));
    co_await std::move(parsing);
    if (!self)
        co_return;
    if (!stillCurrent()) {
        finishEarlierLoad(generation);
        co_return;
    }
    // The maximum keeps the count from falling below its present value, and the minimum keeps it
    // within the total just read.
    m_loadedSessionMessageCount =
            std::min(total, std::max(m_loadedSessionMessageCount, loadedBefore + count));
    updateHasEarlierMessages();
    prependEarlierMessages(std::move(earlier));
    finishEarlierLoad(generation);
}

// Makes a message present in the transcript and tells whether it is. The counters and the
// transcript change only after the target was found in the window that was read, so a miss leaves
// the loaded stretch as it was.
QCoro::Task<bool> DaemonChatViewModel::loadJumpTarget(QString messageID)
{
    if (messageID.isEmpty())
        co_return false;
    if (containsMessage(messageID))
        co_return true;
    const qint64 generation = m_sessionLoadGeneration;
    if (!m_currentSessionID)
        co_return false;
    const QString sessionID = *m_currentSessionID;
    // An id without this session's prefix belongs elsewhere and cannot be found in its history.
    const QString prefix = sessionID + u'-';
    if (!messageID.startsWith(prefix))
        co_return false;
    const QString targetKey = messageID.mid(prefix.size());
    QPointer<DaemonChatViewModel> self(this);

    // The jump shares its busy flags with the other loads and has to wait for them. The load it
    // waited for may have brought the target, hence the second look.
    if (m_isLoadingEarlierSessionMessages || m_isRefreshingCurrentSession) {
        QCoro::Task<bool> waiting = waitForSessionLoadIdle(generation);
        const bool idle = co_await std::move(waiting);
        if (!self || !idle)
            co_return false;
        if (containsMessage(messageID))
            co_return true;
    }
    const auto stillCurrent = [&] {
        return m_sessionLoadGeneration == generation && m_currentSessionID == sessionID;
    };
    // Covers the wait above as well as the first call: if the whole session is loaded and the
    // target is not in it, there is nothing left to read.
    if (!stillCurrent() || m_loadedSessionMessageCount >= m_totalSessionMessageCount)
        co_return false;

    m_isLoadingEarlierSessionMessages = true;
    setIsLoadingEarlierMessages(true);
    Window window;
    // Bounded by what is loaded and by the anchor, without the usual window limit, because the
    // target can lie more than one window back.
    window.excludingNewest = m_loadedSessionMessageCount;
    window.anchorID = targetKey;
    QCoro::Task<std::optional<SessionHistory::LoadResult>> reading = readHistory(
            sessionID, historyAgentName(), window,
            QStringLiteral("[DaemonChatViewModel] Could not load jump target for %1: %2"));
    std::optional<SessionHistory::LoadResult> result = co_await std::move(reading);
    if (!self)
        co_return false;
    if (!result) {
        finishEarlierLoad(generation);
        co_return false;
    }
    applyReloadedDeliverables(result->deliverables, sessionID, result->deliverableAnchors);
    if (!stillCurrent() || result->messages.isEmpty()) {
        finishEarlierLoad(generation);
        co_return false;
    }
    const qint64 total = result->totalCount;
    const qint64 count = result->messages.size();
    // A total of 198 with 48 loaded and 90 messages read gives a start index of 60.
    const qint64 startIndex = std::max<qint64>(0, total - m_loadedSessionMessageCount - count);
    ConvertedSessionHistory earlier = messagesFromSessionHistory(
            result->messages, sessionID, historyPresentation(), result->createdAt, startIndex,
            clock().now(), answeredApprovalsOfSession(defaults(), sessionID));
    adoptAnsweredQuestions(earlier);
    result.reset();
    const bool found = std::any_of(earlier.messages.cbegin(), earlier.messages.cend(),
                                   [&](const Message &message) { return message.id == messageID; });
    if (!found) {
        finishEarlierLoad(generation);
        co_return false;
    }
    QCoro::Task<> parsing = m_markdownCache->prepare(markdownEntries(earlier.messages));
    co_await std::move(parsing);
    if (!self)
        co_return false;
    if (!stillCurrent()) {
        finishEarlierLoad(generation);
        co_return false;
    }
    m_totalSessionMessageCount = total;
    updateHasEarlierMessages();
    m_loadedSessionMessageCount = std::min(total, m_loadedSessionMessageCount + count);
    updateHasEarlierMessages();
    prependEarlierMessages(std::move(earlier));
    // Asked of the transcript itself, so the answer holds for what is really shown and not only
    // for what was read.
    const bool present = containsMessage(messageID);
    finishEarlierLoad(generation);
    co_return present;
}

// Polls the two busy flags. False means that the model went, that another load generation began,
// or that the flags were still set after the last poll; the caller then gives up the jump.
QCoro::Task<bool> DaemonChatViewModel::waitForSessionLoadIdle(qint64 generation)
{
    const auto busy = [this] {
        return m_isLoadingEarlierSessionMessages || m_isRefreshingCurrentSession;
    };
    if (!busy())
        co_return true;
    QPointer<DaemonChatViewModel> self(this);
    for (int poll = 1; poll <= kIdlePolls; ++poll) {
        // Resumed from the application's event loop: `self` is checked after it.
        platform::ClockSleep pause(clock(), kIdlePollMs,
                                   QCoreApplication::instance() ? QCoreApplication::instance()
                                                                : static_cast<QObject *>(this));
        co_await pause;
        if (!self || m_sessionLoadGeneration != generation)
            co_return false;
        if (!busy())
            co_return true;
    }
    co_return false;
}

void DaemonChatViewModel::finishEarlierLoad(qint64 generation)
{
    // The flags of a newer generation belong to its own loads. A late end of an older one would
    // otherwise allow a second load beside a running one.
    if (m_sessionLoadGeneration != generation)
        return;
    m_isLoadingEarlierSessionMessages = false;
    setIsLoadingEarlierMessages(false);
}

// A new load generation with an empty message window: what was loaded for
// the conversation before belongs to nobody now.
qint64 DaemonChatViewModel::beginSessionLoad()
{
    // Raised before anything is reset, so that loads still waiting find a different generation
    // when they resume and leave the new counters alone. The caller keeps the returned value and
    // compares it after its own waits.
    const qint64 generation = ++m_sessionLoadGeneration;
    m_loadedSessionMessageCount = 0;
    updateHasEarlierMessages();
    m_totalSessionMessageCount = 0;
    updateHasEarlierMessages();
    resetHistoryWindowState();
    resetTranscriptRenderState();
    return generation;
}

} // namespace vantor
