// Conversation state around a switch of the conversation on screen: the saved
// live state coming back, the streaming presentation going, pending sessions
// (open, order, discard), the new-task compose state, the page's load state,
// and the small lookups the chat screen reads.

#include "chat/model/DaemonChatViewModel.h"

#include "core/DraftStorage.h"
#include "core/WindowProbe.h"
#include "engine/history/SessionIdentityRegistry.h"

namespace vantor {

namespace {

const QString kQuestionPrefix = QStringLiteral("question-");
const QString kNewSessionTitle = QStringLiteral("New Session");

// Gives the request id only when both the action type and its approval payload are present;
// restoreInFlightState takes no value to mean an ordinary message.
std::optional<QString> approvalCardRequest(const Message &message)
{
    if (message.agentAction && message.agentAction->type == AgentAction::ActionType::approval
        && message.agentAction->approval)
        return message.agentAction->approval->requestID;
    return std::nullopt;
}

std::optional<QString> questionCardRequest(const Message &message)
{
    if (message.agentAction && message.agentAction->type == AgentAction::ActionType::question
        && message.agentAction->question)
        return message.agentAction->question->requestID;
    // A message without a question payload still counts as a question card by its id:
    // "question-42" gives the request id "42".
    if (message.id.startsWith(kQuestionPrefix))
        return message.id.mid(kQuestionPrefix.size());
    return std::nullopt;
}

} // namespace

// ---- Saved live states.

void DaemonChatViewModel::restoreInFlightState(const QString &key)
{
    // Merges the saved state of a conversation into m_messages, so the caller must already have
    // put that conversation's ids and messages in place and cleared the old streaming state and
    // error.
    const InFlightSessionState *found = m_savedLiveStates->find(key);
    if (!found)
        return;
    // A copy, because the calls below work on members and the store entry itself is edited further
    // down; the restore keeps reading one unchanged state.
    const InFlightSessionState saved = *found;
    const bool waitsForUser = m_requestAnswers->hasUnresolvedApproval(saved.messages)
            || m_requestAnswers->hasUnresolvedQuestion(saved.messages);
    // The failure of a turn that ended while the user was elsewhere shows
    // now, once.
    const bool keptFailure = saved.error || saved.creditsError;
    if (keptFailure) {
        if (saved.error)
            setFailure(*saved.error, saved.failure);
        if (saved.creditsError)
            setCreditsError(saved.creditsError);
        // Looks the entry up again to edit it in the store. With the failure cleared there, coming
        // back to this conversation a second time does not show it again.
        if (InFlightSessionState *held = m_savedLiveStates->find(key)) {
            held->error.reset();
            held->failure = nullptr;
            held->creditsError.reset();
        }
    }
    // Nothing is left to bring back, so the entry is dropped. This comes after the failure
    // handling, so a state that held just an error still shows it.
    if (!waitsForUser && !saved.streamingStatus && !saved.isStreamActive && !saved.isSending
        && saved.messages.isEmpty()) {
        m_savedLiveStates->removeInFlightState(key);
        return;
    }

    const QList<Message> merged =
            ChatSavedLiveStates::mergeInFlightTranscript(m_messages, saved.messages);
    // Keeps the first message for each id and moves the open cards to the end. Merged messages a,
    // open card c, b, a become a, b, c.
    QSet<QString> seen;
    QList<Message> kept;
    QList<Message> openCards;
    for (const Message &message : merged) {
        if (seen.contains(message.id))
            continue;
        seen.insert(message.id);
        if (const auto request = approvalCardRequest(message)) {
            // A card the user has already answered is dropped, even if the saved transcript still
            // holds it as open.
            if (!m_requestAnswers->resolvedRequestIDs().contains(*request))
                openCards.append(message);
            continue;
        }
        if (const auto request = questionCardRequest(message)) {
            // Question requests have their own set of resolved ids, separate from the one for
            // approvals.
            if (!m_requestAnswers->resolvedQuestionRequestIDs().contains(*request))
                openCards.append(message);
            continue;
        }
        kept.append(message);
    }
    // Cards still waiting for an answer go below the rest of the transcript, in the order they had
    // among themselves.
    kept.append(openCards);
    setMessages(std::move(kept));
    for (auto it = saved.messageCitations.cbegin(); it != saved.messageCitations.cend(); ++it)
        m_messageCitations.insert(it.key(), it.value());

    setStreamingStatus(saved.streamingStatus);
    m_streams->restoreDeltaBuffer(saved.deltaBuffer);
    setIsSending(saved.isSending);
    m_isStreamActive = saved.isStreamActive;

    requestScroll(saved.scrollAnchorID);
    // A turn still running asks for the bottom after the saved anchor has been requested, as new
    // text arrives there.
    if (saved.streamingStatus || saved.isStreamActive)
        requestScroll(QString::fromLatin1(scrollToBottomAnchor));
    // The streaming state describes the conversation on screen, so it is refreshed only when the
    // restored key is that conversation's.
    if (currentSessionScopeKey() == key)
        refreshStreamingState(false);
}

void DaemonChatViewModel::forgetInFlightState(const OptionalString &key)
{
    if (key)
        m_savedLiveStates->removeInFlightState(*key);
}

void DaemonChatViewModel::resetStreamingPresentation()
{
    // Clears the streaming status, the background flag and the delta buffer. Call it before
    // restoreInFlightState, never after, or the status and buffer just restored are lost.
    m_engineEvents->clearStreamDoneSessions();
    refreshStreamingState(true);
    setStreamingStatus(std::nullopt);
    m_engineEvents->setBackgroundProcessing(false);
    m_streams->clearDeltaBuffer();
    // Works on the session id set at the time of the call. startNewSession therefore calls this
    // method before it clears the id, so that the usage held for the conversation being left goes
    // too.
    if (m_currentSessionID)
        m_pendingAssistantUsageBySession.remove(*m_currentSessionID);
}

void DaemonChatViewModel::prepareNewTaskCompose()
{
    // Does nothing without a selected agent or with one whose id is empty; for an empty id the
    // callers use an entry in m_pendingSessions instead.
    if (!m_selectedAgent || m_selectedAgent->id.isEmpty())
        return;
    setCurrentSessionID(std::nullopt);
    // Gives the compose state a fresh local id but adds no entry to m_pendingSessions;
    // m_pendingNewSession marks this state.
    setCurrentPendingSessionLocalID(QUuid::createUuid().toString(QUuid::WithoutBraces));
    setResumedFromSidebar(false);
    m_pendingNewSession = true;
    setError(std::nullopt);
}

void DaemonChatViewModel::activatePendingSession(const QString &localID)
{
    // Makes an entry current without clearing messages or restoring saved state. Its callers here
    // have already emptied the transcript; openPendingSession is the full switch.
    setCurrentSessionID(m_sessionIdentityRegistry->realID(localID));
    setCurrentPendingSessionLocalID(localID);
    // The project is taken from the list entry, so an id that is not listed clears the compose
    // project.
    OptionalString project;
    for (const PendingSession &pending : std::as_const(m_pendingSessions)) {
        if (pending.id == localID) {
            project = pending.projectID;
            break;
        }
    }
    setComposeProjectID(project);
    setResumedFromSidebar(false);
    m_pendingNewSession = false;
    setError(std::nullopt);
    movePendingSessionToFront(localID);
}

void DaemonChatViewModel::createPendingSession()
{
    PendingSession pending;
    pending.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    pending.title = kNewSessionTitle;
    pending.createdAt = clock().now();
    pending.cwd = m_workFolderSelection.path;
    pending.projectID = m_composeProjectID;
    updatePendingSessions([&](PendingSessionList &sessions) {
        // Removing the same id before prepending keeps at most one entry per id in the list.
        sessions.removeIf([&](const PendingSession &s) { return s.id == pending.id; });
        sessions.prepend(pending);
    });
    setResumedFromSidebar(false);
    // The entry must be in the list by now, because activatePendingSession reads its project from
    // there.
    activatePendingSession(pending.id);
}

void DaemonChatViewModel::resumeQueuedDraftDrainIfReady()
{
    const OptionalString key = currentSessionScopeKey();
    if (!key)
        return;
    // The coordinator decides from three facts: the scope key, whether drafts are queued under it,
    // and whether a stream is active for it. The turn runner then carries out the action, whatever
    // it is.
    const QueuedDraftDrainAction action = m_queuedDraftDrainCoordinator.drainIfReady(
            key, !m_queuedDraftMessageStore.items(key).isEmpty(), m_streams->hasActiveStream(*key));
    m_turnRunner->performQueuedDraftDrainAction(action);
}

// A new load generation with an empty message window: what was loaded for
// the conversation before belongs to nobody now.
qint64 DaemonChatViewModel::beginSessionLoad()
{
    // transcriptDidRender compares against this number, so a late render report is ignored: once
    // the count goes from 7 to 8, a report for 7 changes nothing.
    const qint64 generation = ++m_sessionLoadGeneration;
    m_sessionWindows->emptyWindow();
    resetTranscriptRenderState();
    return generation;
}

qint64 DaemonChatViewModel::beginConversationSwitch()
{
    // Callers run this method first, while the ids and messages on screen still belong to the
    // conversation being left, since its live state is saved under that key.
    m_requestAnswers->active(RequestTable::approvals).clear();
    const qint64 generation = beginSessionLoad();
    // Before any field of the conversation being left changes.
    if (const OptionalString leaving = currentSessionScopeKey())
        saveInFlightState(*leaving, false);
    return generation;
}

// ---- Pending sessions.

void DaemonChatViewModel::movePendingSessionToFront(const QString &localID)
{
    const auto found =
            std::find_if(m_pendingSessions.cbegin(), m_pendingSessions.cend(),
                         [&](const PendingSession &pending) { return pending.id == localID; });
    if (found == m_pendingSessions.cend())
        return;
    // Turned into an index because the update works on the list it is handed, not through this
    // const iterator. Moving the third of a, b, c gives c, a, b; an entry already first causes no
    // update.
    const qsizetype index = found - m_pendingSessions.cbegin();
    if (index == 0)
        return;
    updatePendingSessions([&](PendingSessionList &sessions) { sessions.move(index, 0); });
}

void DaemonChatViewModel::openPendingSession(const QString &localID)
{
    // An open request for a task the engine has not made yet ends here: it
    // reads nothing.
    m_sessionWindows->endExpectedOpen(localID);
    // A lambda, since the entry is looked up twice: the list may change during the switch, so no
    // iterator is kept across it.
    const auto listed = [&] {
        return std::find_if(m_pendingSessions.cbegin(), m_pendingSessions.cend(),
                            [&](const PendingSession &pending) { return pending.id == localID; });
    };
    // An unknown id ends here, before anything of the conversation on screen is touched.
    if (listed() == m_pendingSessions.cend())
        return;
    beginConversationSwitch();

    setCurrentSessionID(m_sessionIdentityRegistry->realID(localID));
    setCurrentPendingSessionLocalID(localID);
    m_currentSessionAgent.reset();
    applyAgentDefaultWorkFolder(m_selectedAgent.value_or(AgentItem::defaultAgent()));
    const auto entry = listed();
    setComposeProjectID(entry != m_pendingSessions.cend() ? entry->projectID : std::nullopt);
    setResumedFromSidebar(false);
    m_pendingNewSession = false;
    m_messageCitations.clear();
    // The order up to the restore matters: restoreInFlightState merges into m_messages, which must
    // not hold the old transcript, and it may set a kept failure, which a later
    // setError(std::nullopt) would wipe.
    setMessages({});
    resetStreamingPresentation();
    setError(std::nullopt);
    movePendingSessionToFront(localID);
    restoreInFlightState(kPendingLocalPrefix + localID);
    // Comes after the restore, when the ids and the live state both describe the conversation now
    // open.
    resumeQueuedDraftDrainIfReady();
    if (m_messages.isEmpty())
        requestScroll(QString::fromLatin1(scrollToBottomAnchor));
}

void DaemonChatViewModel::discardPendingSession(const QString &localID)
{
    // The entry leaves the list first, so the choice of the next session below cannot pick the
    // discarded one.
    discardPendingSessionState(localID);
    // Discarding a session that is not on screen changes nothing the user sees. startNewSession
    // relies on this: it clears the current local id first, so no other session is opened here.
    if (m_currentPendingSessionLocalID != localID)
        return;
    setCurrentPendingSessionLocalID(std::nullopt);
    m_messageCitations.clear();
    resetTranscriptRenderState();
    setMessages({});
    resetStreamingPresentation();
    if (!m_pendingSessions.isEmpty())
        openPendingSession(m_pendingSessions.first().id);
    else if (m_selectedAgent && m_selectedAgent->id.isEmpty())
        createPendingSession();
    else
        prepareNewTaskCompose();
}

void DaemonChatViewModel::returnQueuedDraftsToComposer(const QString &key)
{
    const QList<QueuedDraftMessage> queued = m_queuedDraftMessageStore.items(key);
    QStringList texts;
    for (const QueuedDraftMessage &draft : queued) {
        // Drafts without text have nothing to put into the composer. If none has text, the
        // composer is left as it is.
        if (!draft.text.isEmpty())
            texts.append(draft.text);
    }
    if (texts.isEmpty())
        return;
    // What the user has already typed is passed to the join as well, as the injection is built
    // from the joined result. The queued drafts are only read here and stay in the store.
    const QString current = m_composerDrafts->draftText(currentDraftKey()).value_or(QString());
    m_composerDrafts->setComposerInjection(
            ComposerTextInjection::create(QueuedDraftJoinPlanner::join(texts, current)));
}

void DaemonChatViewModel::discardPendingSessionState(const QString &localID)
{
    // Pass an id held outside m_pendingSessions: the entry is removed below and localID is still
    // read afterwards.
    const QString pendingKey = kPendingLocalPrefix + localID;
    const QString sessionKey = u"session:" + localID;
    m_savedLiveStates->removeInFlightState(pendingKey);
    // Queued drafts and prompt suggestions are cleared under both keys. Each update runs only when
    // there is something to remove, so an untouched store is not updated.
    for (const QString &key : {pendingKey, sessionKey}) {
        if (!m_queuedDraftMessageStore.items(key).isEmpty())
            updateQueuedDraftMessageStore([&](QueuedDraftStore &store) { store.removeItems(key); });
        m_queuedDraftDrainCoordinator.clearReady(key);
    }
    for (const QString &key : {pendingKey, sessionKey}) {
        if (m_starterPrompts->sessionPromptSuggestions().value(key))
            m_starterPrompts->updateSessionPromptSuggestions(
                    [&](PromptSuggestionStore &store) { store.removeValue(key); });
    }
    // The draft goes from memory and from storage, so that neither copy is left for the discarded
    // session.
    m_composerDrafts->dropDraftInMemory(pendingKey);
    if (m_draftStorage)
        m_draftStorage->removeDraft(pendingKey);
    if (std::any_of(m_pendingSessions.cbegin(), m_pendingSessions.cend(),
                    [&](const PendingSession &pending) { return pending.id == localID; }))
        updatePendingSessions([&](PendingSessionList &sessions) {
            sessions.removeIf([&](const PendingSession &pending) { return pending.id == localID; });
        });
    if (m_runningPendingSessionIDs.contains(localID))
        updateRunningPendingSessionIDs([&](StringSet &ids) { ids.remove(localID); });
    m_streams->forgetSubmittedPendingSession(localID);
}

// ---- The new-task compose state.

void DaemonChatViewModel::leaveDeletedConversation(bool clearComposeProject)
{
    // The id goes before anything else, so when openPendingSession starts its switch below, the
    // deleted session is no longer the current one.
    setCurrentSessionID(std::nullopt);
    m_messageCitations.clear();
    resetTranscriptRenderState();
    setMessages({});
    resetStreamingPresentation();
    // Must come before the branches below: createPendingSession copies the compose project into
    // the new entry.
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

void DaemonChatViewModel::startNewSession()
{
    beginConversationSwitch();
    // Copied before the fields are cleared, because the clean-up further down still needs to know
    // which pending session was on screen.
    const OptionalString previousLocalID = m_currentPendingSessionLocalID;
    resetStreamingPresentation();
    setCurrentSessionID(std::nullopt);
    setCurrentPendingSessionLocalID(std::nullopt);
    m_currentSessionAgent.reset();
    applyAgentDefaultWorkFolder(m_selectedAgent.value_or(AgentItem::defaultAgent()));
    setResumedFromSidebar(false);
    m_messageCitations.clear();
    setMessages({});
    setError(std::nullopt);

    if (!m_selectedAgent || !m_selectedAgent->id.isEmpty()) {
        prepareNewTaskCompose();
    } else {
        if (previousLocalID && isPendingSessionUnused(*previousLocalID))
            discardPendingSession(*previousLocalID);
        // Reuses an unused entry where there is one, so starting a new session repeatedly does not
        // pile up empty entries.
        const auto unused = std::find_if(
                m_pendingSessions.cbegin(), m_pendingSessions.cend(),
                [&](const PendingSession &pending) { return isPendingSessionUnused(pending.id); });
        if (unused != m_pendingSessions.cend())
            activatePendingSession(QString(unused->id));
        else
            createPendingSession();
    }
    // Comes last, since activatePendingSession sets the compose project from the entry it
    // activates.
    setComposeProjectID(std::nullopt);
}

bool DaemonChatViewModel::isPendingSessionUnused(const QString &localID) const
{
    // The messages on screen count only for the current pending session; for others the saved live
    // state is asked. An active stream makes a session used even with no messages.
    if (m_currentPendingSessionLocalID == localID && !m_messages.isEmpty())
        return false;
    const QString key = kPendingLocalPrefix + localID;
    if (const InFlightSessionState *state = m_savedLiveStates->find(key);
        state && !state->messages.isEmpty())
        return false;
    return !m_streams->hasActiveStream(key);
}

void DaemonChatViewModel::applyFirstPromptToPendingSession(const QString &text)
{
    if (!m_currentPendingSessionLocalID)
        return;
    const QString localID = *m_currentPendingSessionLocalID;
    const auto found =
            std::find_if(m_pendingSessions.cbegin(), m_pendingSessions.cend(),
                         [&](const PendingSession &pending) { return pending.id == localID; });
    if (found == m_pendingSessions.cend())
        return;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return;
    // An index stays valid as a position in the list handed to the update, where the const
    // iterator could not be used to change the title.
    const qsizetype index = found - m_pendingSessions.cbegin();
    // Only the default title is replaced, so a later prompt does not rename the task. An
    // 80-character prompt gives a title of its first 50 characters, but the task moves to the
    // front either way.
    if (found->title == kNewSessionTitle)
        updatePendingSessions([&](PendingSessionList &sessions) {
            sessions[index].title = firstCharacters(trimmed, 50);
        });
    movePendingSessionToFront(localID);
}

void DaemonChatViewModel::syncPendingSessionFolder()
{
    if (!m_currentPendingSessionLocalID)
        return;
    for (qsizetype i = 0; i < m_pendingSessions.size(); ++i) {
        if (m_pendingSessions.at(i).id != *m_currentPendingSessionLocalID)
            continue;
        // An unchanged folder causes no update of the list. The search ends at the first entry
        // with the current id.
        if (m_pendingSessions.at(i).cwd != m_workFolderSelection.path)
            updatePendingSessions([&](PendingSessionList &sessions) {
                sessions[i].cwd = m_workFolderSelection.path;
            });
        return;
    }
}

DaemonChatViewModel::OptionalString
DaemonChatViewModel::resolveSessionIDThroughRegistry(const QString &sessionID) const
{
    return m_sessionIdentityRegistry->resolvedIDIfPresent(sessionID);
}

// ---- The transcript page's load state.

void DaemonChatViewModel::transcriptDidRender(std::optional<qint64> generation)
{
    // A report without a generation, or from an earlier load, must not end the waiting state of
    // the current one.
    if (!generation || *generation != m_sessionLoadGeneration)
        return;
    // The window benchmark's end of an open: the page drew this load's
    // transcript, not the one it showed before.
    windowprobe::mark("transcript-rendered", QByteArray::number(*generation));
    setIsAwaitingContentRender(false);
    setDidWebContentLoadFail(false);
}

void DaemonChatViewModel::markDocumentLoadFailed()
{
    markContentLoadFailed(ContentLoadFailure::document);
}

void DaemonChatViewModel::clearDocumentLoadFailure()
{
    setDidDocumentLoadFail(false);
    setDidWebContentLoadFail(false);
    // An empty transcript has nothing to draw, so waiting for a render would be pointless.
    // Otherwise the page has to draw the messages again, and the watchdog covers that wait.
    if (m_messages.isEmpty())
        return;
    setIsAwaitingContentRender(true);
    startContentRenderWatchdog();
}

// ---- Conversation utilities and lookups.

bool DaemonChatViewModel::isInConversation() const
{
    // Sending counts too, which covers a first message sent before the session has an id.
    return m_resumedFromSidebar || m_currentSessionID || m_isSending;
}

void DaemonChatViewModel::appendToComposer(const QString &text)
{
    const QString addition = text.trimmed();
    if (addition.isEmpty())
        return;
    const QString existing = m_composerDrafts->draftText(currentDraftKey()).value_or(QString());
    m_composerDrafts->setComposerInjection(ComposerTextInjection::create(
            ChatComposerDrafts::draftWithAddition(existing, addition)));
}

void DaemonChatViewModel::setFailure(const std::exception &failure)
{
    // The text returned by keep becomes m_error, and errorPresentation later uses that text to
    // find the kept details; the two must stay paired.
    setError(m_errorPresentation.keep(describeError(failure), failure));
}

void DaemonChatViewModel::setFailure(const QString &text, const std::exception_ptr &failure)
{
    setError(m_errorPresentation.keep(text, failure));
}

void DaemonChatViewModel::setFailure(const QString &text, const design::PresentedError &presented)
{
    setError(m_errorPresentation.keep(text, presented));
}

std::optional<design::PresentedError> DaemonChatViewModel::errorPresentation() const
{
    if (!m_error)
        return std::nullopt;
    return m_errorPresentation.kept(*m_error);
}

std::optional<DaemonWorkPlan> DaemonChatViewModel::currentWorkPlan() const
{
    if (!m_currentSessionID)
        return std::nullopt;
    // Returns a copy of the plan, or no value when the session has none.
    const auto plan = m_workPlans->workPlansBySession().constFind(*m_currentSessionID);
    return plan != m_workPlans->workPlansBySession().cend() ? std::optional(*plan) : std::nullopt;
}

std::optional<qint64> DaemonChatViewModel::latestPersistedMessageIndex() const
{
    for (auto it = m_messages.crbegin(); it != m_messages.crend(); ++it) {
        // Walks back from the newest message and skips the user's messages, tool blocks and ids
        // without a number for this session. A newest match numbered 11 gives 12, the same
        // one-past count that branchConversation sends.
        if (it->author.id == u"local" || it->toolBlock)
            continue;
        if (const auto number = numberedSuffix(it->id, m_currentSessionID))
            return *number + 1;
    }
    return std::nullopt;
}

} // namespace vantor
