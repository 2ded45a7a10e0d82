// Opening a stored session: its scope looked up, its agent selected, its
// newest window read through the window cache or the history reader, then
// published; the session's folder, project and plan in a task of their own.
// Files are read on the history reader's worker; everything here runs on the
// GUI thread and re-checks the load generation it captured after each wait.
// Tasks are named before they are awaited: GCC 12 mishandles temporaries with
// destructors inside a co_await expression.

#include "chat/model/ChatSessionWindows.h"

#include "chat/model/AnsweredApprovals.h"
#include "chat/model/DaemonChatViewModel.h"
#include "chat/model/InterruptedTurns.h"
#include "core/Json.h"
#include "core/WindowProbe.h"
#include "engine/client/DaemonClient.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/Log.h"

#include <QPointer>

#include <algorithm>

namespace vantor {

VANTOR_DECLARE_LOG(lcChatModel)

namespace {

using Window = SessionHistory::WindowArguments;
using AgentItem = DaemonChatViewModelTypes::AgentItem;

// Spaces and tabs only; line breaks stay.
QString trimSpacesAndTabs(const QString &text)
{
    // Example: " \t/work/app \n" becomes "/work/app \n". The newline at the end is not blank here,
    // so the second loop stops at it and the space before it stays.
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && blank(text.at(begin)))
        ++begin;
    // Testing against begin rather than 0 covers text made of blanks alone: the first loop has
    // already moved begin up to end, this one does not run, and mid() returns an empty string.
    while (end > begin && blank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

void logLine(const QString &text)
{
    // noquote() prints the text as it is. Without it Qt would put the QString in quotes and escape
    // characters in it.
    qCInfo(lcChatModel).noquote() << text;
}

} // namespace

// ---- Shared pieces.

ChatSessionWindows::OptionalString ChatSessionWindows::historyAgentName() const
{
    // An agent with an empty id is the default one, so it gives nullopt just as no selection does.
    // The result goes both to the history reader and into the cache key, which keeps the two in
    // step about whose session is meant.
    const std::optional<AgentItem> &selected = m_model.selectedAgent();
    if (!selected || selected->id.isEmpty())
        return std::nullopt;
    return selected->name;
}

SessionHistoryPresentation ChatSessionWindows::historyPresentation() const
{
    SessionHistoryPresentation presentation;
    presentation.assistantName =
            m_model.chatAgents()->assistantDisplayName(std::nullopt, std::nullopt);
    // The avatar lookup takes the assistant name set just before, so the name has to be filled in
    // first.
    presentation.assistantAvatar = m_model.chatAgents()->agentAvatarURL(
            std::nullopt, presentation.assistantName, m_model.selectedAgent());
    presentation.userDisplayName = m_model.defaults().string(QStringLiteral("userDisplayName"));
    presentation.userPictureURL = m_model.defaults().string(QStringLiteral("userPictureURL"));
    return presentation;
}

ConvertedSessionHistory
ChatSessionWindows::historyMessages(const QList<SessionMessage> &window, const QString &sessionID,
                                    const std::optional<QDateTime> &createdAt,
                                    qint64 startIndex) const
{
    // startIndex is the position of the window's first message within the whole stored session,
    // not within the window. The answered approvals and interrupted turns are looked up afresh at
    // each conversion, so what convertedHistory() bound earlier can be seen by the next one.
    return messagesFromSessionHistory(window, sessionID, historyPresentation(), createdAt,
                                      startIndex, m_model.clock().now(),
                                      answeredApprovalsOfSession(m_model.defaults(), sessionID),
                                      interruptedTurnsOfSession(m_model.defaults(), sessionID));
}

// Conversion together with its bookkeeping. historyMessages() is const and yields the approval and
// turn bindings as part of its result; they are written back here. Callers run this before their
// markdown wait, so the bindings are kept even when the load turns out to be superseded.
ConvertedSessionHistory
ChatSessionWindows::convertedHistory(const QList<SessionMessage> &window, const QString &sessionID,
                                     const std::optional<QDateTime> &createdAt, qint64 startIndex)
{
    ConvertedSessionHistory converted = historyMessages(window, sessionID, createdAt, startIndex);
    m_host.adoptAnsweredQuestions(converted);
    bindAnsweredApprovals(m_model.defaults(), sessionID, converted.approvalBindings);
    bindInterruptedTurns(m_model.defaults(), converted.interruptedBindings);
    return converted;
}

// Turns failures derived from std::exception into nullopt, so callers test the result instead of
// catching. The parameters are taken by value because the coroutine frame has to own them across
// the wait. An empty failureLog makes a failure silent in the log, though it still reaches
// noteReadFailure().
QCoro::Task<std::optional<SessionHistory::LoadResult>>
ChatSessionWindows::readHistory(QString sessionID, OptionalString agentName, Window window,
                                QString failureLog)
{
    // This object can be destroyed while the read is under way. The result lives in the coroutine
    // frame and can still be returned then, but members may be touched only while this pointer is
    // set.
    QPointer<ChatSessionWindows> self(this);
    try {
        SessionHistory *history = m_model.history();
        // Thrown inside the try so that a missing reader takes the same way out as a failed read:
        // logged if asked for, noted, nullopt returned.
        if (!history)
            throw SessionFileError(sessionID, QStringLiteral("no session history reader"));
        windowprobe::mark("history-read-begin", sessionID.toUtf8());
        QCoro::Task<SessionHistory::LoadResult> reading =
                history->loadMessages(sessionID, std::move(agentName), std::move(window));
        SessionHistory::LoadResult result = co_await std::move(reading);
        windowprobe::mark("history-read",
                          sessionID.toUtf8() + '/' + QByteArray::number(result.messages.size()));
        if (self)
            self->noteReadSuccess(sessionID);
        co_return std::move(result);
    } catch (const std::exception &error) {
        // Both values go into one arg() call, which fills the places in a single pass. With
        // chained calls a "%2" inside the session id would be taken for a place to fill.
        if (!failureLog.isEmpty())
            logLine(failureLog.arg(sessionID, describeError(error)));
        if (self)
            self->noteReadFailure(sessionID, error);
    }
    co_return std::nullopt;
}

// ---- Conversations whose file cannot be read.

QString ChatSessionWindows::readFailureOf(const QString &sessionID) const
{
    // An empty string means that no failure is recorded for this session.
    return m_readFailures.value(sessionID);
}

// Keeps m_readFailures and m_readFailureOrder in step: a session in the one is in the other, and
// it stands once in the order list however often its read fails.
void ChatSessionWindows::noteReadFailure(const QString &sessionID, const std::exception &error)
{
    if (sessionID.isEmpty())
        return;
    // Only a file that is there but does not read as a conversation: one
    // not written yet (a new session) or out of reach for a moment is not
    // damaged. What the reader found wrong goes to the log; the person reads
    // what it means for them.
    const auto *decoding = dynamic_cast<const json::DecodeError *>(&error);
    if (!decoding)
        return;
    // Taken before the insert below, since afterwards the session would always be found. It keeps
    // repeated failures of one session from being logged again or added twice to the order.
    const bool known = m_readFailures.contains(sessionID);
    if (!known)
        logLine(platform::LogLine(u"chat"_qs, u"conversation file unreadable"_qs)
                        .kv(u"session", sessionID)
                        .kv(u"reason", decoding->message()));
    const QString text = EventTextHelpers::localized(
            "session.unreadable.notice",
            u"This conversation's file can't be read, so it is left as it is and takes no new "
            u"messages. Your other tasks are not affected. Start a new task to go on; what you "
            u"typed here is kept.");
    // The same notice again changes nothing for a listener, so no signal goes out. A known session
    // whose localized text has changed passes on, gets the new text and keeps its place in the
    // order.
    if (known && m_readFailures.value(sessionID) == text)
        return;
    m_readFailures.insert(sessionID, text);
    if (!known)
        m_readFailureOrder.append(sessionID);
    // The list is in order of first failure, so the front goes first. With a maximum of 2 and
    // failures of A, B and C, A is forgotten. All three containers lose the entry together.
    while (m_readFailureOrder.size() > maxUnreadableSessions) {
        const QString oldest = m_readFailureOrder.takeFirst();
        m_readFailures.remove(oldest);
        m_readFailurePrints.remove(oldest);
    }
    Q_EMIT unreadableSessionsChanged();
}

void ChatSessionWindows::noteReadSuccess(const QString &sessionID)
{
    // The print goes even when no failure is recorded, so it stands before the early return.
    m_readFailurePrints.remove(sessionID);
    // Most reads succeed for a session that never failed; the signal is kept for those that leave
    // the unreadable set.
    if (!m_readFailures.remove(sessionID))
        return;
    m_readFailureOrder.removeOne(sessionID);
    Q_EMIT unreadableSessionsChanged();
}

// Pairs of message id and text for the markdown cache. Callers build them from the converted
// messages, so that the cache is prepared before those messages reach the transcript.
QList<MessageCacheEntry> ChatSessionWindows::markdownEntries(const QList<Message> &messages)
{
    QList<MessageCacheEntry> entries;
    entries.reserve(messages.size());
    for (const Message &message : messages)
        entries.append({message.id, message.content});
    return entries;
}

// ---- Opening a session.

QCoro::Task<> ChatSessionWindows::resumeSessionForAgent(QString sessionID, OptionalString agentName)
{
    // Opens without search text and without a title. A scope that parses as unknown is looked up
    // by resumeSession(), which also falls back to the model's own title.
    QCoro::Task<> opening = resumeSession(std::move(sessionID), SessionScope::parse(agentName),
                                          std::nullopt, std::nullopt);
    co_await std::move(opening);
}

// The order matters: the scope is resolved first, since that can wait and fail; then the
// conversation being left is saved; then the agent is selected; then a load generation begins and
// the history is read. Until the generation begins, a load already under way still counts as the
// current one.
QCoro::Task<> ChatSessionWindows::resumeSession(QString sessionID, SessionScope scope,
                                                OptionalString searchText, OptionalString title)
{
    QPointer<ChatSessionWindows> self(this);
    // No composer draft is carried from one key to another across an open.
    m_model.composerDrafts()->revokeDraftCarry();

    if (scope.kind() == SessionScope::Case::unknown) {
        std::optional<QString> resolved;
        OptionalString failure;
        // The failure is carried out of the handler because the model may be used only once `self`
        // has been checked. The exception itself has to be captured inside the handler, as
        // std::current_exception() is null after it.
        std::exception_ptr caught;
        try {
            SessionHistory *history = m_model.history();
            if (!history)
                throw SessionFileError(sessionID, QStringLiteral("no session history reader"));
            QCoro::Task<std::optional<QString>> resolving =
                    history->resolveScopeInBackground(sessionID);
            resolved = co_await std::move(resolving);
        } catch (const std::exception &error) {
            failure = describeError(error);
            caught = std::current_exception();
        }
        if (!self)
            co_return;
        // A failed lookup ends the open before the selected agent, the work folder or the load
        // generation has changed, so the conversation on screen stays.
        if (failure) {
            m_model.setFailure(*failure, caught);
            co_return;
        }
        // A lookup that succeeds without finding a name means the default scope; it is not an
        // error.
        scope = resolved ? SessionScope::named(*resolved) : SessionScope::defaultScope();
    }

    m_model.sessionResultMarks()->markSessionRead(sessionID);
    // A title handed in wins if it is a meaningful one; otherwise the title the model holds for
    // the session is used.
    OptionalString settledTitle = DaemonChatViewModel::meaningfulSessionTitle(title);
    if (!settledTitle)
        settledTitle = m_model.sessionTitle(sessionID);
    m_model.setEditingAgent(std::nullopt);
    m_host.forgetActiveRequests();
    // No folder yet, only its origin. restoreSessionContext() fills the folder in once the engine
    // has answered, and it stays unset if the session has none.
    m_model.setWorkFolderSelection(
            {std::nullopt, DaemonChatViewModelTypes::WorkFolderOrigin::resumedSession});
    m_model.applyComposeProjectID(std::nullopt);
    m_model.setResumedFromSidebar(true);
    // Still the conversation being left.
    if (const OptionalString key = m_model.currentSessionScopeKey())
        m_model.saveInFlightState(*key, false);
    m_host.forgetCurrentSessionAgent();

    std::optional<AgentItem> selected;
    const QList<AgentItem> &agents = m_model.agents();
    if (scope.kind() == SessionScope::Case::named) {
        const QString name = scope.agentName();
        for (const AgentItem &agent : agents) {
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
        // The default agent is recognised by its empty id. If the list has no such entry, a
        // built-in one takes its place, so the selection is set on every path.
        for (const AgentItem &agent : agents) {
            if (agent.id.isEmpty()) {
                selected = agent;
                break;
            }
        }
        if (!selected)
            selected = AgentItem::defaultAgent();
    }
    // Has to come after the save of the state being left and before loadSessionHistory(), which
    // takes the agent name for its reads and cache key from this selection.
    m_model.setSelectedAgent(selected);

    windowprobe::mark("open-step", "begin");
    // From here on, loads that captured an earlier generation see themselves as superseded and
    // stop publishing.
    const qint64 generation = m_host.beginSessionLoad();
    // A session is being opened now, whatever switch was under way.
    m_model.setIsSwitchingAgent(false);
    m_model.setIsLoading(true);
    // Handed over through the member: loadSessionHistory() looks at whether it is set and
    // showSessionHistory() consumes it. Assigning nullopt for an open without a search also drops
    // a text left by an earlier open.
    m_pendingSearchText = std::move(searchText);
    QCoro::Task<> loading = loadSessionHistory(sessionID, generation, settledTitle);
    co_await std::move(loading);
    if (!self)
        co_return;
    // This open ended, whether it showed the session or failed; a request
    // for another session that came meanwhile stays expected.
    endExpectedOpen(sessionID);
    // A superseded open leaves the flag to the open that superseded it.
    if (m_model.sessionLoadGeneration() == generation)
        m_model.setIsLoading(false);
}

// Two ways to a window: a cached one that is still fresh, or a read of the file. Both end in
// showSessionHistory(); a failed read ends in showHistoryLoadFailure().
QCoro::Task<> ChatSessionWindows::loadSessionHistory(QString sessionID, qint64 generation,
                                                     OptionalString title)
{
    if (m_model.sessionLoadGeneration() != generation)
        co_return;
    QPointer<ChatSessionWindows> self(this);
    // `self` is tested first, because m_model is reached through this object and must not be read
    // once it is gone.
    const auto superseded = [&] { return !self || m_model.sessionLoadGeneration() != generation; };
    // Taken once before the first wait, so the cache key, the read and the stored window all use
    // the same name even if the selection changes meanwhile.
    const OptionalString agentName = historyAgentName();
    // Independent of the open: it holds the part weakly and checks the generation.
    restoreSessionContext(sessionID, agentName, generation);

    // A search goes past the cache in both directions: its read has a limit of 0 instead of
    // windowSize, so it neither takes a cached window nor stores its own. The flag is fixed here
    // because another open can replace the pending text during the waits below.
    const bool searching = m_pendingSearchText.has_value();
    const QString key = cachedSessionWindowKey(sessionID, agentName);
    if (!searching) {
        QCoro::Task<> prefetched = awaitHistoryPrefetch(key);
        co_await std::move(prefetched);
        windowprobe::mark("open-step", "prefetched");
        if (superseded())
            co_return;
    }
    // The key is tested again after the prefetch wait, since the prefetch may just have supplied
    // the window. A held window that is no longer fresh comes back as nullopt, and the open goes
    // on to the normal read.
    if (!searching && holdsWindow(key)) {
        QCoro::Task<std::optional<CachedSessionWindow>> validating =
                cachedWindowIfFresh(sessionID, agentName);
        std::optional<CachedSessionWindow> cached = co_await std::move(validating);
        if (!self)
            co_return;
        if (cached) {
            m_model.deliverables()->applyReloadedDeliverables(cached->deliverables, sessionID,
                                                              cached->deliverableAnchors);
            // Set before showSessionHistory() runs, which subtracts this count from the window's
            // numbers.
            if (m_model.sessionLoadGeneration() == generation)
                m_optimisticLoadedMessageCount = cached->optimisticCount;
            QCoro::Task<> showing =
                    showSessionHistory(sessionID, generation, title, std::move(cached->messages),
                                       cached->totalCount, cached->createdAt);
            co_await std::move(showing);
            co_return;
        }
    }

    Window window;
    window.limit = searching ? 0 : windowSize;
    window.includeDeliverables = true;
    QCoro::Task<std::optional<SessionHistory::LoadResult>> reading = readHistory(
            sessionID, agentName, window,
            QStringLiteral("[DaemonChatViewModel] Could not load session history for %1: %2"));
    std::optional<SessionHistory::LoadResult> result = co_await std::move(reading);
    if (!self)
        co_return;
    // Tells a failure apart from a session without messages, which arrives as a result with an
    // empty list. A superseded open must not put its error notice over the session that replaced
    // it.
    if (!result) {
        if (m_model.sessionLoadGeneration() == generation)
            showHistoryLoadFailure(sessionID, title);
        co_return;
    }

    // Before any generation check: a superseded open still fills the cache
    // and applies the deliverables.
    if (!searching && result->fingerprint)
        storeCachedSessionWindow(windowOfRead(*result), sessionID, agentName);
    m_model.deliverables()->applyReloadedDeliverables(result->deliverables, sessionID,
                                                      result->deliverableAnchors);
    // The optimistic count belongs to the window on screen: only ours resets it.
    if (!searching && m_model.sessionLoadGeneration() == generation)
        m_optimisticLoadedMessageCount = 0;
    QCoro::Task<> showing =
            showSessionHistory(sessionID, generation, title, std::move(result->messages),
                               result->totalCount, result->createdAt);
    co_await std::move(showing);
}

// Does its work in two steps around the markdown wait: counters and conversion before it,
// everything that makes the session the current one after it. The window is taken by value so that
// its memory can be released in between.
QCoro::Task<> ChatSessionWindows::showSessionHistory(QString sessionID, qint64 generation,
                                                     OptionalString title,
                                                     QList<SessionMessage> window, qint64 total,
                                                     std::optional<QDateTime> createdAt)
{
    if (m_model.sessionLoadGeneration() != generation)
        co_return;
    QPointer<ChatSessionWindows> self(this);
    const qint64 count = window.size();
    // Messages counted optimistically are taken off both numbers. Example: a total of 120, a
    // window of 50 and 2 optimistic ones give 48 loaded of 118; the 70 earlier messages remain the
    // difference.
    const qint64 gap = optimisticGap(total, count, m_optimisticLoadedMessageCount);
    m_loadedSessionMessageCount = count - gap;
    updateHasEarlierMessages();
    m_totalSessionMessageCount = total - gap;
    updateHasEarlierMessages();

    // Uses the full numbers without the gap, because it is a position in the stored list: 120 - 50
    // makes the first message of the window number 70.
    const qint64 startIndex = std::max<qint64>(0, total - count);
    windowprobe::mark("open-step", "show");
    ConvertedSessionHistory converted = convertedHistory(window, sessionID, createdAt, startIndex);
    // The raw messages are not needed after conversion; dropping them here keeps a large session
    // from being held twice during the wait.
    window.clear();
    windowprobe::mark("open-step", "converted");
    QCoro::Task<> parsing = m_model.markdownCache()->prepare(markdownEntries(converted.messages));
    co_await std::move(parsing);
    windowprobe::mark("open-step", "markdown-prepared");
    if (!self || m_model.sessionLoadGeneration() != generation)
        co_return;

    // The identity of the session changes only after the last wait of this function, so the steps
    // from here to the end run without another load coming between them.
    m_model.setCurrentSessionID(sessionID);
    m_model.applySessionTitleIfCurrent(title, sessionID);
    m_model.setCurrentPendingSessionLocalID(std::nullopt);
    m_model.setPendingNewSession(false);
    m_host.resetStreamingPresentation();
    const auto &background = m_model.engineEvents()->backgroundStreamingStatuses();
    // The session may have been streaming while it was in the background. Its status is copied and
    // marked as owned by this session; without one, the status of the conversation being left is
    // cleared.
    if (const auto found = background.constFind(sessionID); found != background.cend()) {
        DaemonChatViewModelTypes::StreamingStatus status = *found;
        status.ownerSessionID = sessionID;
        m_model.setStreamingStatus(std::move(status));
    } else {
        m_model.setStreamingStatus(std::nullopt);
    }
    m_model.setError(std::nullopt);
    m_model.setQuotaError(std::nullopt);
    m_host.replaceMessageCitations(std::move(converted.citations));
    // The exchange empties the member, so the next open does not run this search again. The search
    // gets the messages here because they are moved away when the transcript is published.
    if (m_pendingSearchText) {
        const QString text = *std::exchange(m_pendingSearchText, std::nullopt);
        m_model.sessionSearch()->applyPendingSearch(text, converted.messages);
    } else {
        // The matches of a search belong to the conversation it ran in: a
        // conversation opened otherwise ends it, and its bar goes.
        if (!m_model.sessionSearch()->searchMatchIDs().isEmpty())
            m_model.sessionSearch()->setSearchMatchIDs({});
        m_model.sessionSearch()->setSearchMatchIndex(0);
        m_model.sessionSearch()->setActiveSearchQuery(std::nullopt);
        m_model.requestScroll(QString::fromLatin1(DaemonChatViewModel::scrollToBottomAnchor));
    }
    windowprobe::mark("open-step", "publish");
    m_host.publishTranscript(std::move(converted.messages));
    windowprobe::mark("open-step", "published");
    // Restored for the session now on screen, after its transcript is in place. The queued drafts
    // are resumed last, once that state is back.
    m_model.restoreInFlightState(
            DaemonChatViewModel::sessionScopeKey(sessionID, std::nullopt, std::nullopt));
    m_model.resumeQueuedDraftDrainIfReady();
}

// Makes the session current although nothing could be read, so its title and a single system
// notice replace the conversation left before. Runs without a wait; the caller has checked the
// generation.
void ChatSessionWindows::showHistoryLoadFailure(const QString &sessionID,
                                                const OptionalString &title)
{
    m_model.setCurrentSessionID(sessionID);
    m_model.applySessionTitleIfCurrent(title, sessionID);
    m_model.setCurrentPendingSessionLocalID(std::nullopt);
    m_model.setPendingNewSession(false);
    m_host.resetStreamingPresentation();
    m_host.resetTranscriptRenderState();
    m_host.replaceMessageCitations({});
    Message notice;
    // Derived from the session id, so a repeated failure gives the notice the same id. It does not
    // begin with the session id, so loadJumpTarget() will not search the file for it.
    notice.id = u"error-" + sessionID;
    notice.channelID = m_model.selectedAgent() ? m_model.selectedAgent()->name : QString();
    notice.author.id = QStringLiteral("system");
    notice.author.name = QStringLiteral("System");
    notice.author.isOnline = false;
    notice.content = EventTextHelpers::localized("Could not load session history.",
                                                 u"Could not load session history.");
    notice.timestamp = m_model.clock().now();
    m_model.setMessages({notice});
}

// Started without being awaited: a QCoro task begins running at the call and goes on after its
// task object is dropped. A failure is logged and ends only this task, not the open of the
// transcript.
QCoro::Task<> ChatSessionWindows::restoreSessionContext(QString sessionID, OptionalString agentName,
                                                        qint64 generation)
{
    QPointer<ChatSessionWindows> self(this);
    DaemonSessionDetail detail;
    try {
        QCoro::Task<DaemonSessionDetail> asking =
                m_model.client().sessionDetail(sessionID, agentName);
        detail = co_await std::move(asking);
    } catch (const std::exception &error) {
        if (self)
            logLine(QStringLiteral("[DaemonChatViewModel] Could not restore cwd for session %1: %2")
                            .arg(sessionID, describeError(error)));
        co_return;
    }
    // The folder and the plan belong to the session on screen, so a late answer for a superseded
    // open is dropped whole.
    if (!self || m_model.sessionLoadGeneration() != generation)
        co_return;
    if (detail.cwd) {
        const QString folder = trimSpacesAndTabs(*detail.cwd);
        // A path of blanks alone counts as no folder and leaves the unset selection made by
        // resumeSession().
        if (!folder.isEmpty())
            m_model.setWorkFolderSelection(
                    {folder, DaemonChatViewModelTypes::WorkFolderOrigin::resumedSession});
    }
    m_model.rememberResumedSessionProject(sessionID, detail.projectId);
    if (detail.workPlan)
        m_model.workPlans()->applyWorkPlanUpdate(*detail.workPlan, sessionID);
}

} // namespace vantor
