// The turn send path: the local echo, the turn's registration and stream, the
// queued drafts typed during a turn, the stop of a turn and the injected
// message commit.

#include "chat/model/ChatTurnRunner.h"

#include "chat/model/ChatQueuedDrafts.h"
#include "chat/model/DaemonChatViewModel.h"

#include "chat/model/AgentAvatar.h"
#include "chat/model/ChatSessionWindows.h"
#include "chat/planners/PendingCancelCleanupPlanner.h"
#include "chat/planners/StreamOwnershipPlanner.h"
#include "chat/transcript/ConversationReplyPrompt.h"
#include "core/DraftStorage.h"
#include "design/markdown/MarkdownCache.h"
#include "engine/client/DaemonClient.h"
#include "engine/history/SessionIdentityRegistry.h"
#include "engine/records/DaemonClientError.h"
#include "engine/streams/TurnStream.h"
#include "platform/ApplicationTeardown.h"
#include "platform/Defaults.h"

#include <QNetworkReply>

#include <algorithm>

namespace vantor {

ChatTurnRunner::ChatTurnRunner(DaemonChatViewModel &model, ChatTurnRunnerHost &host,
                               ChatStreamRegistry &streams)
    : m_model(model)
    , m_host(host)
    , m_streams(streams)
{
}

ChatTurnRunner::~ChatTurnRunner() = default;

// ---- The user's own messages.

Message ChatTurnRunner::localEchoMessage(const QString &displayText, const QString &sentText,
                                         const QList<Attachment> &attachments) const
{
    Message echo;
    echo.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    echo.channelID = m_model.selectedAgent() ? m_model.selectedAgent()->displayName : QString();
    echo.author.id = QStringLiteral("local");
    echo.author.name = m_model.defaults()
                               .string(QStringLiteral("userDisplayName"))
                               .value_or(QStringLiteral("You"));
    if (const OptionalString picture =
                m_model.defaults().string(QStringLiteral("userPictureURL"))) {
        const QUrl url(*picture, QUrl::StrictMode);
        if (url.isValid() && !url.scheme().isEmpty())
            echo.author.avatarURL = url;
    }
    echo.author.isOnline = true;
    echo.content = displayText;
    echo.timestamp = m_model.clock().now();
    if (!attachments.isEmpty())
        echo.attachments = attachments;
    const QList<ConversationAnnotation> annotations =
            ConversationReplyPrompt::parseAnnotations(sentText);
    if (!annotations.isEmpty())
        echo.conversationAnnotations = annotations;
    return echo;
}

Message ChatTurnRunner::injectedUserMessage(const QueuedDraftMessage &draft) const
{
    Message message = localEchoMessage(ConversationReplyPrompt::stripReplies(draft.text), QString(),
                                       draft.attachments);
    message.id = draft.id;
    return message;
}

// ---- Sending.

bool ChatTurnRunner::isConversationUnreadable() const
{
    const OptionalString sessionID = m_model.currentSessionID();
    return sessionID && !sessionID->isEmpty()
            && !m_model.sessionWindows()->readFailureOf(*sessionID).isEmpty();
}

namespace {

// The request went and the connection broke before any answer: whether the
// engine has the message is not known.
bool brokeBeforeAnswer(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const DaemonTransportError &failure) {
        return failure.networkError() != QNetworkReply::ConnectionRefusedError;
    } catch (...) {
    }
    return false;
}

} // namespace

QCoro::Task<SendOutcome>
ChatTurnRunner::sendMessage(QString text, QList<Attachment> attachments,
                            std::optional<QList<ContentBlockPayload>> contentBlocks,
                            std::optional<bool> replacementNewSession)
{
    using Reason = MessageNotSentError::Reason;
    if (!m_model.selectedAgent())
        co_return SendOutcome::failure(MessageNotSentError(Reason::noAgent));
    if (isConversationUnreadable())
        co_return SendOutcome::failure(MessageNotSentError(Reason::unreadableConversation));
    // A second press while the first send still prepares its echo would
    // send the message twice: isSending only goes up after that wait.
    if (m_isPreparingSend)
        co_return SendOutcome::failure(MessageNotSentError(Reason::sendInProgress));
    m_isPreparingSend = true;
    QPointer<ChatTurnRunner> self(this);

    TurnContext turn;
    turn.sentText = text;
    turn.displayText = ConversationReplyPrompt::stripReplies(text);
    turn.attachments = attachments;
    turn.contentBlocks = contentBlocks;
    turn.agentAtSend = *m_model.selectedAgent();

    if (const OptionalString key = m_model.currentSessionScopeKey())
        m_model.starterPrompts()->updateSessionPromptSuggestions(
                [&](PromptSuggestionStore &store) { store.removeValue(key); });
    if (const OptionalString draftKey = m_model.currentDraftKey()) {
        m_model.composerDrafts()->dropDraftInMemory(*draftKey);
        if (m_model.draftStorage())
            m_model.draftStorage()->removeDraft(*draftKey);
    }
    turn.agentName = m_model.activeAgentName();

    const bool namedAgent = !turn.agentAtSend.id.isEmpty();
    if (namedAgent) {
        turn.requestAgentName = turn.agentAtSend.name;
        if (!m_model.currentSessionID() && !m_model.currentPendingSessionLocalID())
            m_host.prepareNewTaskCompose();
    } else if (!m_model.currentSessionID() && !m_model.currentPendingSessionLocalID()) {
        m_model.createPendingSession();
    }
    if (!namedAgent)
        turn.pendingLocalIDForRequest = m_model.currentPendingSessionLocalID();

    if (m_model.currentSessionID()) {
        turn.requestSessionID = m_model.currentSessionID();
    } else if (turn.pendingLocalIDForRequest) {
        const OptionalString real =
                m_model.sessionIdentityRegistry()->realID(*turn.pendingLocalIDForRequest);
        turn.requestSessionID = real ? real : turn.pendingLocalIDForRequest;
    }
    // The key of the conversation on screen, so that the turn can be seen and
    // stopped even while the conversation holds a pending and a real id.
    turn.streamKey = m_model.currentSessionScopeKey().value_or(
            m_model.sessionScopeKey(m_model.currentSessionID(), turn.requestAgentName,
                                    m_model.currentPendingSessionLocalID()));
    turn.loopKey = turn.streamKey;

    const auto pendingTitle = [this]() -> OptionalString {
        const OptionalString localID = m_model.currentPendingSessionLocalID();
        if (!localID)
            return std::nullopt;
        for (const PendingSession &pending : m_model.pendingSessions())
            if (pending.id == *localID)
                return pending.title;
        return std::nullopt;
    };
    const OptionalString titleBefore = pendingTitle();
    m_model.applyFirstPromptToPendingSession(turn.displayText);
    if (titleBefore && pendingTitle() != titleBefore)
        turn.namedPendingSession = {*m_model.currentPendingSessionLocalID(), *titleBefore};
    m_model.syncPendingSessionFolder();

    // One speaker for the whole turn: the name and avatar the stored
    // conversation is shown under when it is opened again.
    turn.speakerName = m_model.chatAgents()->assistantDisplayName(std::nullopt, turn.agentAtSend);
    turn.token = QUuid::createUuid();
    turn.candidateKeys = {turn.streamKey};
    turn.snapshotMessages = m_model.messages();
    turn.snapshotCitations = m_model.messageCitations();
    turn.localEcho = localEchoMessage(turn.displayText, text, attachments);
    // From here until the engine answers, the words live only in this
    // process (the draft is gone): a quit meanwhile puts them back into the
    // conversation's draft.
    m_model.queuedDrafts()->noteSendAwaitingEngine(turn.token, turn.streamKey, turn.sentText);

    // What the request says of the conversation is read before the wait.
    const OptionalString cwd = m_model.workFolderSelection().path;
    const OptionalString composeProjectID = m_model.composeProjectID();
    {
        QList<MessageCacheEntry> entries;
        entries.append(MessageCacheEntry {turn.localEcho.id, turn.displayText});
        auto prepared = m_model.markdownCache()->prepare(std::move(entries));
        co_await prepared;
    }
    if (!self)
        co_return SendOutcome::failure(PrematureStreamTerminationError());

    m_isPreparingSend = false;
    // Its avatar may have to be painted, and Qt's raster engine fills in
    // parallel on the global thread pool, waiting for it: painted before the
    // echo's wait, the send would hold the window while the pool is busy
    // (the echo's own preparation among its work).
    turn.agentAvatarURL = turn.agentAtSend.id.isEmpty()
            ? agentAvatarRemoteURL(turn.agentAtSend.avatar)
            : m_model.chatAgents()->agentAvatarURL(turn.agentAtSend.id, turn.speakerName,
                                                   turn.agentAtSend);
    // The wait let other work run: when the user opened another conversation
    // meanwhile, the message still goes out, shown in its own conversation.
    const bool onScreen = m_model.currentSessionScopeKey() == turn.streamKey;
    if (onScreen) {
        m_model.updateMessages([&](MessageList &messages) { messages.append(turn.localEcho); });
        m_model.requestScroll(QString::fromLatin1(m_model.scrollToBottomAnchor));
        m_model.setIsSending(true);
        m_model.setStreamingStatus(StreamingStatus {});
        m_streams.clearDeltaBuffer();
        m_streams.startPreparse(turn.streamKey, turn.token, m_model.clock().monotonicMs());
    } else {
        InFlightSessionState state;
        if (InFlightSessionState *const saved = m_host.savedLiveState(turn.streamKey)) {
            state = *saved;
        } else {
            state.messages = turn.snapshotMessages;
            state.messageCitations = turn.snapshotCitations;
        }
        state.appendSentMessage(turn.localEcho);
        ensureStreamingStatus(state);
        m_model.savedLiveStates()->storeInFlightSessionState(turn.streamKey, std::move(state));
    }

    m_model.notifications()->updateIslandSession(
            turn.streamKey, turn.islandAgentName(), QString(), std::nullopt,
            firstLinePreview(turn.displayText, islandPreviewLimit));
    if (onScreen) {
        m_model.setIsStreamActive(true);
        if (m_model.error())
            m_model.setError(std::nullopt);
        if (m_model.quotaError())
            m_model.setQuotaError(std::nullopt);
    }

    m_streams.setStreamingToken(turn.streamKey, turn.token);
    m_model.refreshRunningSessionIDs();
    if (onScreen)
        m_model.saveInFlightState(turn.streamKey, true);
    m_model.refreshStreamingState(false);
    refreshIsCancelling();

    const bool computedNewSession =
            shouldRequestNewSession(turn.agentAtSend.id, turn.pendingLocalIDForRequest);
    turn.newSession = replacementNewSession.value_or(computedNewSession);
    if (namedAgent)
        m_model.setPendingNewSession(false);
    const std::optional<ForegroundHint> hint = m_model.taskRequests()->pendingForegroundHint();
    m_model.taskRequests()->setPendingForegroundHint(std::nullopt);

    const OptionalString projectID =
            turn.newSession && composeProjectID && !composeProjectID->isEmpty() ? composeProjectID
                                                                                : std::nullopt;
    DaemonClient::StreamHandle handle;
    std::exception_ptr startError;
    try {
        auto opening = m_model.client().streamMessage(text, contentBlocks, turn.agentName,
                                                      turn.requestSessionID, turn.newSession, cwd,
                                                      projectID, hint);
        handle = co_await opening;
    } catch (...) {
        startError = std::current_exception();
    }
    // Ended by the quit, the words already went back to the draft: the
    // conversation is left as the quit kept it.
    if (!self || platform::applicationHasQuit()) {
        if (handle.cancel)
            handle.cancel();
        co_return SendOutcome::failure(
                startError ? startError
                           : std::make_exception_ptr(PrematureStreamTerminationError()));
    }
    if (startError) {
        failTurn(turn, startError);
        // An engine gone before it answered (the connection broke) may never
        // have had the words, which the transcript still shows: they stay
        // noted, for a quit to put back into the draft. Words given back
        // (not taken) or refused are the sender's again.
        if (turn.notTaken || !brokeBeforeAnswer(startError))
            m_model.queuedDrafts()->noteSendAnswered(turn.token);
        SendOutcome refused = SendOutcome::failure(turn.failure);
        if (turn.notTaken)
            refused.notTaken =
                    SendOutcome::Unsent {turn.sentText, turn.attachments, turn.contentBlocks};
        co_return refused;
    }
    m_model.queuedDrafts()->noteSendAnswered(turn.token);
    turn.streamOpened = true;
    if (turn.newSession && turn.pendingLocalIDForRequest)
        m_streams.noteSubmittedPendingSession(*turn.pendingLocalIDForRequest);
    m_streams.registerStreamCancelHandle(turn.token, handle.cancel);
    auto reading = runTurnEventLoop(turn, handle.stream);
    co_await std::move(reading);
    co_return SendOutcome::failure(turn.failure);
}

QCoro::Task<> ChatTurnRunner::resendMessageTask(QPointer<ChatTurnRunner> runner, TurnContext turn)
{
    if (!runner)
        co_return;
    auto sending = runner->sendMessage(turn.sentText, turn.attachments, turn.contentBlocks);
    co_await std::move(sending);
}

// ---- Messages typed during a turn.

QCoro::Task<SendOutcome>
ChatTurnRunner::enqueueDraftMessage(QString text, QList<Attachment> attachments,
                                    std::optional<QList<ContentBlockPayload>> contentBlocks,
                                    QList<MessageTextAnchor> replyAnchors)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() && attachments.isEmpty() && (!contentBlocks || contentBlocks->isEmpty()))
        co_return SendOutcome::failure(
                MessageNotSentError(MessageNotSentError::Reason::nothingToSend));
    // Before the composer's draft is dropped: the person keeps what they wrote.
    if (isConversationUnreadable())
        co_return SendOutcome::failure(
                MessageNotSentError(MessageNotSentError::Reason::unreadableConversation));
    QueuedDraftMessage draft =
            QueuedDraftMessage::create(trimmed, attachments, contentBlocks, m_model.clock().now(),
                                       m_model.currentSessionID(), replyAnchors);
    const OptionalString key = m_model.currentSessionScopeKey();
    m_model.updateQueuedDraftMessageStore([&](QueuedDraftStore &store) {
        QList<QueuedDraftMessage> items = store.items(key);
        items.append(draft);
        store.setItems(items, key);
    });
    if (const OptionalString draftKey = m_model.currentDraftKey()) {
        m_model.composerDrafts()->dropDraftInMemory(*draftKey);
        if (m_model.draftStorage())
            m_model.draftStorage()->removeDraft(*draftKey);
    }
    if (!m_model.isSending()) {
        auto draining = drainQueuedDrafts(std::nullopt, true);
        co_return co_await std::move(draining);
    }
    // Runs on its own and holds the model weakly; a failed injection leaves
    // the draft queued for the drain, so the message is taken either way.
    injectQueuedDraft(draft, m_model.activeAgentName(), m_model.currentSessionID(),
                      m_model.workFolderSelection().path);
    co_return SendOutcome::success();
}

void ChatTurnRunner::commitInjectedMessage(const QString &messageID, const QString &streamKey,
                                           const QUuid &token)
{
    std::optional<QueuedDraftMessage> draft;
    m_model.updateQueuedDraftMessageStore([&](QueuedDraftStore &store) {
        draft = store.removeFirstMatching(
                [&](const QueuedDraftMessage &item) { return item.id == messageID; });
    });
    if (!draft)
        return;
    const Message message = injectedUserMessage(*draft);
    const QDateTime now = m_model.clock().now();
    if (m_model.currentSessionScopeKey() == streamKey
        && m_streams.isCurrentStreamToken(streamKey, token)) {
        m_model.updateMessages([&](MessageList &messages) {
            appendAfterClosingToolBlock(messages, message, now);
        });
        m_model.requestScroll(QString::fromLatin1(m_model.scrollToBottomAnchor));
        return;
    }
    InFlightSessionState *const state = m_host.savedLiveState(streamKey);
    if (state)
        appendAfterClosingToolBlock(state->messages, message, now);
}

// ---- Stopping.

QCoro::Task<> ChatTurnRunner::stopCurrentTurn(bool awaitEngineCancel, bool reconcilePending,
                                              bool releaseStreamToken)
{
    const OptionalString key = m_model.currentSessionScopeKey();
    const OptionalAgent agent = m_model.selectedAgent();
    OptionalString localID;
    OptionalString realID;
    if (key && key->startsWith(u"pending-local:")) {
        localID = key->mid(QStringLiteral("pending-local:").size());
        realID = m_model.sessionIdentityRegistry()->realID(*localID);
    }
    OptionalString pendingCandidate;
    if (agent && agent->id.isEmpty())
        pendingCandidate = m_model.currentPendingSessionLocalID()
                ? m_model.currentPendingSessionLocalID()
                : localID;
    const OptionalString cancelTarget = PendingCancelCleanupPlanner::cancelSessionID(
            m_model.currentSessionID(), pendingCandidate, realID);
    const std::optional<QUuid> token = m_streams.tokenFor(key);
    if (m_streams.isCancelling(token))
        co_return;

    m_streams.markCancelling(token);
    if (!m_model.isCancelling())
        m_model.setIsCancelling(true);
    if (token)
        m_streams.stopStream(*token);
    // The engine ends the run with what it asked: a card that can no longer
    // be answered goes from every surface with the stop.
    if (key)
        withdrawConversationRequests(*key);
    const QDateTime now = m_model.clock().now();
    if (key) {
        if (m_model.currentSessionScopeKey() == key) {
            const AgentItem speaker = agent.value_or(AgentItem::defaultAgent());
            const QString streamed = m_streams.deltaBuffer();
            m_model.updateMessages([&](MessageList &messages) {
                endTrailingToolBlock(messages, now);
                // The stopped turn says so where it ended.
                if (token)
                    appendTurnEndMarker(
                            messages, streamed,
                            turnRowAuthor(m_model.chatAgents()->assistantDisplayName(std::nullopt,
                                                                                     speaker),
                                          speaker, agentAvatarRemoteURL(speaker.avatar)),
                            qtTrId("Stopped"), now);
            });
            m_model.setStreamingStatus(std::nullopt);
            m_model.setIsStreamActive(false);
            if (m_model.isSending())
                m_model.setIsSending(false);
            m_streams.clearDeltaBuffer();
        }
        InFlightSessionState *const state = m_host.savedLiveState(*key);
        if (state)
            endTrailingToolBlock(state->messages, now);
    }
    if (releaseStreamToken && key) {
        m_streams.replaceStreamingTokens(StreamOwnershipPlanner::releaseOwnership(
                key, token, true, m_streams.streamingTokensBySession()));
        m_model.savedLiveStates()->removeInFlightState(*key);
        m_model.refreshRunningSessionIDs();
    }
    if (reconcilePending && key) {
        m_host.promotePendingSession(*key);
        if (agent && !agent->id.isEmpty() && !m_model.currentSessionID()
            && (m_model.currentPendingSessionLocalID() == localID))
            m_host.prepareNewTaskCompose();
    }

    // The cancel request outlives the model if it has to.
    const OptionalAgent cancelAgent = agent;
    auto cancel = sendCancelQuietly(cancelTarget, m_model.client(),
                                    cancelAgent.value_or(AgentItem::defaultAgent()));
    if (awaitEngineCancel) {
        QPointer<ChatTurnRunner> self(this);
        co_await std::move(cancel);
        if (!self)
            co_return;
    }
    refreshIsCancelling();
}

QCoro::Task<> ChatTurnRunner::sendCancelQuietly(OptionalString sessionID, DaemonClient client,
                                                AgentItem agent)
{
    try {
        auto cancelling = sendCancel(std::move(sessionID), std::move(client), std::move(agent));
        co_await std::move(cancelling);
    } catch (const std::exception &failure) {
        qInfo("[DaemonChatViewModel] the engine cancel failed: %s", failure.what());
    }
}

// ---- Small lookups of the turn.

// The name a reply is signed with: the display name of the agent that
// answered (the engine names it by its engine name, "main" for "Main") when
// the agent is known, else the engine's name; without one, the agent at send
// (or the selected one) unless it is the default agent, else "Vantor".
QString ChatTurnRunner::replyAgentName(const QString &replyAgent,
                                       const OptionalAgent &agentAtSend) const
{
    const OptionalAgent agent = agentAtSend ? agentAtSend : m_model.selectedAgent();
    // "default" is the engine's word for the default agent: the turn's own
    // speaker, as when the reply names no agent.
    if (!replyAgent.isEmpty() && !(replyAgent == u"default" && agent && agent->id.isEmpty())) {
        const auto answered = [&](const AgentItem &item) {
            return !item.displayName.isEmpty()
                    && (item.id == replyAgent || item.name == replyAgent);
        };
        if (agent && answered(*agent))
            return agent->displayName;
        const auto known =
                std::find_if(m_model.agents().cbegin(), m_model.agents().cend(), answered);
        return known != m_model.agents().cend() ? known->displayName : replyAgent;
    }
    if (agent && !agent->id.isEmpty())
        return agent->displayName;
    return QStringLiteral("Vantor");
}

bool ChatTurnRunner::sidebarAdmitsAgent(const OptionalString &agentName) const
{
    return m_model.sidebarSessions()->sidebarShowsSessionOfAgent(agentName);
}

std::optional<qsizetype> ChatTurnRunner::firstIndexByID(const QList<DaemonSession> &sessions,
                                                        const QString &sessionID)
{
    for (qsizetype i = 0; i < sessions.size(); ++i) {
        if (sessions.at(i).id == sessionID)
            return i;
    }
    return std::nullopt;
}

ChatTurnRunner::OptionalString ChatTurnRunner::listedSessionTitle(const QString &sessionID) const
{
    const QList<DaemonSession> &sessions =
            m_model.sidebarSessions()->sidebarSessionPager().sessions;
    if (const auto index = firstIndexByID(sessions, sessionID))
        return sessions.at(*index).title;
    return std::nullopt;
}

Message ChatTurnRunner::streamedTextRow() const
{
    TurnRowAuthor author;
    if (m_streams.deltaBufferAuthor()) {
        author = *m_streams.deltaBufferAuthor();
    } else {
        // A buffer restored with its conversation: the agent on screen speaks.
        const AgentItem speaker = m_model.selectedAgent().value_or(AgentItem::defaultAgent());
        author = turnRowAuthor(m_model.chatAgents()->assistantDisplayName(std::nullopt, speaker),
                               speaker, agentAvatarRemoteURL(speaker.avatar));
    }
    return agentMessage(QStringLiteral("streamed-reply"), author, m_streams.deltaBuffer(),
                        m_model.clock().now());
}

QString ChatTurnRunner::scrollToBottom()
{
    return QString::fromLatin1(DaemonChatViewModel::scrollToBottomAnchor);
}

} // namespace vantor
