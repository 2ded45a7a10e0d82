#pragma once

#include "chat/model/ChatEngineEvents.h"
#include "chat/model/ChatModelTypes.h"
#include "chat/model/ChatStreamRegistry.h"
#include "chat/model/SendOutcome.h"
#include "chat/model/SessionScopedStores.h"
#include "chat/model/TurnContext.h"
#include "chat/planners/QueuedDraftDrain.h"
#include "chat/streaming/EventTextHelpers.h"
#include "chat/streaming/TranscriptHelpers.h"
#include "chat/streaming/TurnRows.h"
#include "core/AccountLimits.h"
#include "core/ChatContent.h"
#include "core/Message.h"
#include "design/markdown/SourcesParser.h"
#include "engine/client/DaemonClient.h"
#include "engine/history/SessionHistory.h"
#include "engine/records/DaemonSession.h"
#include "engine/streams/StreamEvent.h"
#include "platform/NotificationRequest.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>
#include <QVariantMap>

#include <qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace vantor {

class DaemonChatViewModel;
class SSEEventStream;

// What the turn runner needs of the chat session model beyond the model's
// public operations: the saved live states of the conversations, the
// citations of the transcript, the active marks of requests, the pending
// session's promotion and the new-task compose state a first send prepares,
// the browser tool mark, the markdown pre-parse and the notification sound.
// The model implements it privately; the messages and messagesChanged stay
// the model's.
class ChatTurnRunnerHost
{
public:
    using Citations = QHash<QString, QList<ParsedCitation>>;
    using RequestTable = ChatEngineEventsHost::RequestTable;

    // The saved live state of the conversation filed under `key`; null when
    // it has none. The pointer holds until the model next saves or drops a
    // state.
    virtual DaemonChatViewModelTypes::InFlightSessionState *savedLiveState(const QString &key) = 0;
    // The key's saved state stops streaming; its transcript stays.
    virtual void clearInFlightStreaming(const QString &key) = 0;
    virtual void setMessageCitations(const QString &messageID, QList<ParsedCitation> citations) = 0;
    virtual void replaceMessageCitations(Citations citations) = 0;
    // Marks the request active; true when it was not yet.
    virtual bool markRequestActive(RequestTable table, const QString &requestID) = 0;
    // The compose state of a new task of a named agent.
    virtual void prepareNewTaskCompose() = 0;
    // Settles a stopped pending key under the engine's id.
    virtual void promotePendingSession(const QString &key) = 0;
    // Marks the streaming status and refreshes the browser status.
    virtual void noteBrowserToolUsed(const QString &toolName) = 0;
    virtual QCoro::Task<> preparseMarkdown(QString id, QString content) = 0;

protected:
    ~ChatTurnRunnerHost() = default;
};

// The turns of the conversations: the send and its per-turn event loop around
// TurnContext, the end of a turn, stopping, the messages typed during a turn
// (queued, injected into the running turn, drained or force-sent when it
// ends), the retries after a credit refill, and the edit of a stored message
// with the regenerated reply it streams. One per chat session model, which
// owns it. It keeps the plain state of the sends (the echo being prepared);
// the live streams' tables (which turn owns which conversation key, their
// stops, the delta buffer, the pre-parse) are the model's ChatStreamRegistry,
// handed to it at construction, which it reads and changes as its turns
// start, stream, move and end.
//
// Who calls it: the composer, the transcript's actions, the task surface,
// the samples and the tests, which send, stop, edit and force-send through
// the model's turnRunner(); the messages pane reads the streamed row here;
// the model refreshes isCancelling through it; a conversation switch resumes a
// drain it marked. It reads and changes the rest of the
// model through the model's public operations: the transcript only through
// setMessages and updateMessages, so the model stays the one owner of the
// messages and of messagesChanged; the flags, statuses, agents, pending
// sessions and queues through their setters. The saved live states, the
// citations of the transcript, the active marks of requests and the few
// private steps of the model it needs it reaches through ChatTurnRunnerHost,
// which the model implements privately. Its coroutines guard the runner
// (QPointer) across every wait and re-check the stream token their turn
// captured, so a turn a newer one or a stop replaced changes nothing; the
// model stops every registered stream before the runner goes.
class ChatTurnRunner : public QObject,
                       public DaemonChatViewModelTypes,
                       public TranscriptHelpers,
                       public EventTextHelpers,
                       public TurnRows
{
    Q_OBJECT

public:
    using StringSet = QSet<QString>;
    using StringMap = QHash<QString, QString>;
    using OptionalString = std::optional<QString>;
    using OptionalAgent = std::optional<AgentItem>;
    using PendingSessionList = QList<PendingSession>;
    using OptionalStreamingStatus = std::optional<StreamingStatus>;
    using MessageList = QList<Message>;
    using QueuedDraftStore = SessionScopedQueueStore<QueuedDraftMessage>;
    using PromptSuggestionStore = SessionScopedValueStore<QString>;
    using QuestionAnswers = QList<std::pair<QString, QStringList>>;
    using RetryAction = std::function<QCoro::Task<>()>;

    ChatTurnRunner(DaemonChatViewModel &model, ChatTurnRunnerHost &host,
                   ChatStreamRegistry &streams);
    ~ChatTurnRunner() override;

public:
    // ==== Turn send path: the send, its per-turn event loop, the end of a
    // turn, stopping, queued drafts typed during a turn and the retry after a
    // credit refill (ChatTurnRunner.cpp, ChatTurnRunnerEnd.cpp).

    // Shows the local echo, opens the turn's stream and reads it to its end;
    // returns when the turn is over. Without a selected agent, or while
    // another send of this model is still preparing its echo, nothing
    // happens. `replacementNewSession` overrides whether the engine is asked
    // for a new session. Answers whether the message went out and its turn
    // ended without a failure.
    // The conversation on screen is one whose file the last read could not
    // read: it takes no new turn (sendMessage, enqueueDraftMessage and
    // forceSendQueuedDrafts refuse with unreadableConversation).
    bool isConversationUnreadable() const;
    // A send is preparing its echo (isSending goes up after that wait): a
    // message sent meanwhile waits in the queue rather than being refused.
    bool isPreparingSend() const { return m_isPreparingSend; }
    QCoro::Task<SendOutcome>
    sendMessage(QString text, QList<Attachment> attachments = {},
                std::optional<QList<ContentBlockPayload>> contentBlocks = {},
                std::optional<bool> replacementNewSession = std::nullopt);
    // A message typed while a turn may run: queued under the conversation's
    // key ("local-" + UUID) and injected into the running turn, or drained
    // at once when none runs. Answers success once the message is queued,
    // or the outcome of that drain's send.
    QCoro::Task<SendOutcome>
    enqueueDraftMessage(QString text, QList<Attachment> attachments = {},
                        std::optional<QList<ContentBlockPayload>> contentBlocks = {},
                        QList<MessageTextAnchor> replyAnchors = {});
    // Stops the turn of the conversation on screen (see the two callers'
    // flag sets in the composer and the force send).
    QCoro::Task<> stopCurrentTurn(bool awaitEngineCancel, bool reconcilePending,
                                  bool releaseStreamToken);
    // The turn cannot go on; ends with finalizeStream.
    void failTurn(TurnContext &turn, std::exception_ptr error);
    // Frees the key only while this token still owns it; true when it did.
    bool releaseStreamToken(const QString &key, const QUuid &token);
    // The end of a turn: drops its cancel handle and marks, frees the keys it
    // still owns and their saved states (a state that waits for the user
    // stays, reset), then recomputes the flags of the conversation on screen.
    // Keys a newer turn took are left alone; a second call only recomputes.
    void finalizeStream(const QUuid &token, const QStringList &candidateKeys);
    // Whether a send asks the engine for a new session.
    bool shouldRequestNewSession(const QString &agentID, const OptionalString &localID) const;
    // The key is the conversation on screen's and the token still owns it.
    bool isStreamForCurrentSession(const QString &key, const QUuid &token) const;
    // Binds the local id of a "pending-local:" key to the real session id.
    void bindPendingStreamKey(const QString &key, const QString &realSessionID);
    // Promotes a pending conversation whose local id got its real id.
    void reconcilePendingSessionIfResolved(const QString &key);
    // The local echo of a sent text.
    Message localEchoMessage(const QString &displayText, const QString &sentText,
                             const QList<Attachment> &attachments) const;

private:
    // The provisional conversation a turn started in ("pending-local:" key):
    // its local id, and the listed pending session's title and folder.
    struct PendingTurnSession
    {
        QString localID;
        OptionalString title;
        OptionalString cwd;
    };
    // The end of a turn whose `done` was handled: the final reply into the
    // transcript or the saved state, history, sidebar and drain.
    void completeTurn(TurnContext &turn, const MessageReply &reply, bool visible,
                      const std::optional<PendingTurnSession> &pendingSession,
                      const QString &finalMessageID, const QString &body,
                      const QList<ParsedCitation> &citations, const QString &replyAgentName);
    // A queued draft the engine took into the running turn becomes a user
    // message of the conversation (on screen or saved).
    void commitInjectedMessage(const QString &messageID, const QString &streamKey,
                               const QUuid &token);
    // The user message a committed queued draft becomes.
    Message injectedUserMessage(const QueuedDraftMessage &draft) const;
    // The reply's agent, else the agent at send (or the selected one) unless
    // it is the default agent, else "Vantor".
    QString replyAgentName(const QString &replyAgent, const OptionalAgent &agentAtSend) const;
    // The sidebar's agent filter lets a session of this agent in.
    bool sidebarAdmitsAgent(const OptionalString &agentName) const;
    static std::optional<qsizetype> firstIndexByID(const QList<DaemonSession> &sessions,
                                                   const QString &sessionID);
    // The sidebar row of the turn's session, when listed.
    OptionalString listedSessionTitle(const QString &sessionID) const;
    // The retry a credits failure schedules: the same message again, but only
    // into the conversation it was sent from: at once while that is still on
    // screen, otherwise once it is shown again.
    static QCoro::Task<> resendMessageTask(QPointer<ChatTurnRunner> runner, TurnContext turn);
    // The conversation a credits retry belongs to.
    struct RetryTarget
    {
        OptionalString sessionID;
        OptionalString pendingLocalID;
        QString agentID;
        QString key;
        CreditsError credits;
    };
    static QCoro::Task<> retryIntoConversation(QPointer<ChatTurnRunner> runner, TurnContext turn,
                                               RetryTarget target);
    // A retried message whose conversation is no longer on screen waits in
    // that conversation's queue until it is shown again.
    void queueForItsConversation(const TurnContext &turn, const RetryTarget &target);
    // The turn's island row failed; used by every failure of an owner turn.
    // The island row of a turn that ended without its reply: failed, or, for
    // a turn the person stopped, finished with "Stopped" as its line; a
    // message the engine did not take says so.
    void markTurnIslandFailed(const QString &loopKey, bool stopped = false, bool notTaken = false);
    // The requests of the conversation behind `key` no longer wait: its turn
    // was stopped, or the engine was cut off in it (sent or edited alike).
    void withdrawConversationRequests(const QString &key);
    // What a turn (sent or edited) the engine was cut off in leaves beside
    // its transcript: its requests withdrawn, its work plan read as closed.
    void settleCutTurn(const QString &key, const OptionalString &sessionID);
    // The anchor that scrolls the transcript to its end.
    static QString scrollToBottom();
    // The engine cancel of a stop; a failure is only logged.
    static QCoro::Task<> sendCancelQuietly(OptionalString sessionID, DaemonClient client,
                                           AgentItem agent);

    // ---- Reply arrival and session start (ChatTurnRunnerReply.cpp).
    void handleTurnSessionStarted(TurnContext &turn, const QString &sessionID);
    // Drops the binding a turn kept since its conversation moved to the
    // engine's id; called where the turn's stream ends.
    void releaseMovedPendingBinding(TurnContext &turn);
    QCoro::Task<> handleTurnDone(TurnContext &turn, MessageReply reply);
    // Moves the turn and every table keyed by its conversation to `newKey`.
    void moveTurnToKey(TurnContext &turn, const QString &newKey, const QString &sessionID,
                       bool keepToken);
    // The reply notification of a finished turn whose session is not on screen.
    void postReplyNotification(const MessageReply &reply);

public:
    // ---- The per-turn event loop (ChatTurnRunnerLoop.cpp).
    // Reads the turn's stream to its end; ends the turn on every path.
    // Applies one event; false when the loop must stop (the turn failed).
    QCoro::Task<bool> dispatchTurnEvent(TurnContext &turn, SSEEvent event);
    // How many times the observed status changed and pre-parses started
    // (read by the bench).
    qint64 streamingStatusUpdateCount() const { return m_streams.streamingStatusUpdateCount(); }
    qint64 preparseStartCount() const { return m_streams.preparseStartCount(); }

private:
    QCoro::Task<> runTurnEventLoop(TurnContext &turn, std::shared_ptr<SSEEventStream> stream);
    void applyTurnDelta(TurnContext &turn, const QString &text);
    void applyTurnAssistantText(TurnContext &turn, const QString &text);
    void applyTurnError(TurnContext &turn, const QString &message);
    // The stream of a turn the engine ended with an error is over: the queue
    // behind it goes now (evaluateQueuedDraftDrain).
    void drainAfterTurnError(TurnContext &turn);
    // A new preamble message (interim agent text) of the turn's agent.
    Message preambleMessage(const TurnContext &turn, const QString &text) const;
    static constexpr qsizetype islandPreviewLimit = 100;
    static constexpr qsizetype replyNotificationBodyLimit = 100;
    static constexpr qsizetype islandDonePreviewLimit = 220;

public:
    // ---- Streamed rows on a saved in-flight state (ChatTurnRunnerRows.cpp).
    // A fresh status when the state has none.
    // The turn's user message (and reply, when there is text) as history records.
    static QList<SessionMessage> sessionMessagesForTurn(const QString &sentText,
                                                        const QDateTime &userTime,
                                                        const QString &replyText,
                                                        const QDateTime &replyTime);

private:
    static void ensureStreamingStatus(InFlightSessionState &state);
    void appendPreambleToInFlightState(InFlightSessionState &state, const QString &text,
                                       const QString &agentDisplayName, const AgentItem &agent);
    void applyToolEventToInFlightState(InFlightSessionState &state, const QString &name,
                                       ::vantor::ToolRunStatus status,
                                       std::optional<double> elapsed, bool isError,
                                       const OptionalString &args, const OptionalString &preview,
                                       const OptionalString &toolUseID,
                                       const QString &agentDisplayName, const AgentItem &agent,
                                       const std::optional<QUrl> &avatarURL);
    void applyCloudAgentToInFlightState(InFlightSessionState &state,
                                        const QString &agentDisplayName, const AgentItem &agent,
                                        const std::optional<QUrl> &avatarURL,
                                        const QString &agentID, const QString &status,
                                        const QString &message);
    void applyCloudProgressToInFlightState(InFlightSessionState &state,
                                           const QString &agentDisplayName, const AgentItem &agent,
                                           const std::optional<QUrl> &avatarURL, qint64 completed,
                                           qint64 total);
    void applyCloudPlanToInFlightState(InFlightSessionState &state, const QString &agentDisplayName,
                                       const AgentItem &agent, const std::optional<QUrl> &avatarURL,
                                       const QString &type, const QString &content,
                                       bool needsReview);
    // The running "cloud_delegate" call splits progress lines off the text.
    static void applyDeltaToInFlightState(InFlightSessionState &state, const QString &delta,
                                          const QString &plainText);
    void commitFinalReplyToInFlightState(InFlightSessionState &state, const QString &body,
                                         const MessageReply &reply,
                                         const QList<ParsedCitation> &citations,
                                         const Message &finalMessage,
                                         const QString &finalMessageID);
    void resetInFlightStreamState(InFlightSessionState &state, bool scrollToBottom);
    // The author of the rows a turn streams.
    TurnRowAuthor turnRowAuthor(const QString &agentDisplayName, const AgentItem &agent,
                                const std::optional<QUrl> &avatarURL) const;

public:
    // ==== Turn events: tools, cloud sub-agents, approvals and questions
    // (ChatTurnRunnerEvents.cpp). The loop calls each only while the
    // turn owns its conversation (turn.owner); turn.visible tells whether that
    // conversation is on screen.
    void handleTurnToolEvent(TurnContext &turn, const SSEEvent::Tool &event);
    void handleTurnCloudAgentEvent(TurnContext &turn, const SSEEvent::CloudAgent &event);
    void handleTurnCloudProgressEvent(TurnContext &turn, const SSEEvent::CloudProgress &event);
    void handleTurnCloudPlanEvent(TurnContext &turn, const SSEEvent::CloudPlan &event);
    void handleTurnApprovalEvent(TurnContext &turn, const SSEEvent::Approval &event);
    void handleTurnQuestionEvent(TurnContext &turn, const SSEEvent::Question &event);
    static Message approvalCard(const QString &requestID, const QString &tool, const QString &args,
                                const QStringList &flags, const QString &label, const User &author,
                                const QDateTime &now);
    // Labelled with the author's name.
    static Message questionCard(const QString &requestID, const QList<Question> &questions,
                                std::optional<qint64> autoResolutionMs, const User &author,
                                const QDateTime &now);
    // The line a stopped or cut-off turn ends with, after the text it had
    // streamed so far.
    static void appendTurnEndMarker(MessageList &messages, const QString &streamedText,
                                    const TurnRowAuthor &speaker, const QString &marker,
                                    const QDateTime &now);

private:
    // Approval and question cards and their notifications (both turn loops).
    static User cardAuthor(const QString &authorID, const QString &displayName,
                           const std::optional<QUrl> &avatarURL);
    // "agent" always (empty without one), "sessionID" when known.
    static QVariantMap requestNotificationUserInfo(const OptionalString &sessionID,
                                                   const OptionalString &agentName);
    void postApprovalNotification(const QString &requestID, const QString &agentDisplayName,
                                  const QString &tool, const OptionalString &sessionID,
                                  const OptionalString &agentName);
    void postQuestionNotification(const QString &requestID, const QString &agentDisplayName,
                                  const QList<Question> &questions, const OptionalString &sessionID,
                                  const OptionalString &agentName);
    // The saved state a tool or cloud event of a turn off screen goes into.
    // None for the conversation on screen.
    InFlightSessionState *savedStateOffScreen(const TurnContext &turn);
    // Cards of a turn are authored "agent-" + the display name of its agent.
    User turnCardAuthor(const TurnContext &turn) const;
    // The card goes into the shown transcript (once) and the saved state.
    void showTurnRequestCard(TurnContext &turn, const Message &card);
    // The user cannot see the turn's conversation: another one is on screen,
    // or the transcript is not shown at all.
    bool isTurnOutOfSight(const TurnContext &turn) const;

public:
    // Puts a request card at the end of the turn's rows, in place of a copy
    // the engine's global stream placed first.
    static void placeRequestCard(MessageList &messages, const Message &card, const QDateTime &now);
    // The row the transcript draws the delta buffer in while the reply
    // streams: the streaming turn's author (the selected agent's before its
    // first delta), the buffer's text, now. The buffer itself stays a plain
    // field; streamedTextChanged tells the transcript that a turn on screen
    // added to it, and the transcript reads it at its own pace.
    Message streamedTextRow() const;
    // The model's isCancelling from the turn of the conversation on screen.
    void refreshIsCancelling();

    // ==== Queued-draft force send (ChatTurnRunnerForceSend.cpp).
    // Sends every queued draft of the conversation on screen with the
    // composer's content as one new turn, in place of the running one; drafts
    // the engine already took into that turn are left out. Answers the
    // outcome of the new turn (success when the engine had taken everything).
    QCoro::Task<SendOutcome>
    forceSendQueuedDrafts(QString text, QList<Attachment> attachments,
                          std::optional<QList<ContentBlockPayload>> contentBlocks);

    // ==== Edit and resend (ChatTurnRunnerEdit.cpp).
    // Replaces the text of one of the user's stored messages of the
    // conversation on screen and regenerates the conversation from it.
    // Refused without any change unless the message is the user's own,
    // numbered "<current session>-<n>", and no turn of the conversation
    // streams. Reports through the model's state; never throws.
    QCoro::Task<> editMessageAndResend(Message message, QString newText);
    // The same; false when the guards refused the edit.
    QCoro::Task<bool> startEditAndResend(Message message, QString newText);
    // What an edit fixes when it starts, for its whole stream.
    struct EditStream
    {
        Message message;
        QString newText;
        QString sessionID;
        qint64 messageIndex = 0;
        QString streamKey;
        QUuid token;
        OptionalString agentName;
        QString agentDisplayName;
        std::optional<QUrl> agentAvatar;
        // The transcript before the edit cut it.
        QList<Message> savedMessages;
        QHash<QString, QList<ParsedCitation>> savedCitations;
        // When it was sent, and the draft of the conversation it was made in.
        QDateTime startedAt;
        OptionalString draftKey;
    };
    // Frees the key, stops the streaming shown for it and forgets the
    // stream's cancel handle and stop marks.
    void endEdit(EditStream &edit);
    // The in-flight forms of a streamed text (a turn's or an edit's) and of the final reply.
    static void appendCappedDelta(InFlightSessionState &state, const QString &text);

private:
    // One event of the edit's stream; `done` is applyEditDone.
    void applyEditEvent(EditStream &edit, const SSEEvent &event);
    QCoro::Task<> applyEditDone(EditStream &edit, MessageReply reply);
    // The request or the stream failed (a failure event included); `taken`
    // once its stream opened: the engine had the edit then.
    void failEdit(EditStream &edit, std::exception_ptr error, bool taken);
    // Puts the transcript saved before the edit back, on screen when
    // `current` and in the conversation's saved state.
    void restoreEditTranscript(const EditStream &edit, bool current);
    // The end of an edit that failed for another reason than the person's
    // quota or credits: one the engine took keeps what it streamed with the
    // "Interrupted" line and is read back as the engine kept it; one it never
    // had puts the transcript back and its words where they can be sent
    // again.
    void endFailedEdit(const EditStream &edit, bool current, bool taken);
    // The rows an edit streams are authored "agent-" + the agent, else
    // "agent-edit".
    TurnRowAuthor editRowAuthor(const EditStream &edit) const;
    // The conversation a refused edit belongs to, fixed when its retry is
    // scheduled.
    struct EditRetryTarget
    {
        QString sessionID;
        QString key;
        OptionalString draftKey;
        CreditsError credits;
    };
    // The retry a credits refusal of an edit schedules: the same edit again,
    // but only while its conversation is still on screen. Otherwise, or when
    // the edit cannot start, the refusal stays with that conversation and
    // the edited text goes into its composer draft.
    static QCoro::Task<> retryEditAfterRefill(QPointer<ChatTurnRunner> runner, Message message,
                                              QString newText, EditRetryTarget target);
    void keepRefusedEdit(const QString &newText, const EditRetryTarget &target);
    // The edit's conversation is the one on screen.
    bool showsEditTarget(const EditRetryTarget &target) const;
    static void applyFinalReply(InFlightSessionState &state, const QString &messageID,
                                const Message &finalMessage, const QList<ParsedCitation> &citations,
                                const QDateTime &now);
    // Both turn loops: the kinds a turn being stopped drops unseen, and the
    // error text of a stopped turn, never shown.
    static bool isDroppedWhileStopping(SSEEvent::Kind kind);
    static bool isCancellationErrorText(const QString &message);

public:
    // ==== Stream bookkeeping and the queued-draft drain (ChatTurnRunnerDrain.cpp).
    // The engine's cancel for a turn: the session when known, else the named
    // agent, else the default agent's desktop route. Touches no model state.
    static QCoro::Task<> sendCancel(OptionalString sessionID, DaemonClient client, AgentItem agent);
    // Injects a queued draft into the running turn; true when it failed (the
    // draft then stays queued for the drain).
    QCoro::Task<bool> injectQueuedDraft(QueuedDraftMessage draft, OptionalString agentName,
                                        OptionalString sessionID, OptionalString workFolder);
    std::optional<QueuedDraftDrainTarget> currentQueuedDraftDrainTarget() const;
    // A stream of `key` ended: drain its queue now, or mark it for later.
    // `withoutDone`: the turn was stopped or failed, so the engine's word on
    // the drafts injected into it may never have come; the drain asks first.
    void evaluateQueuedDraftDrain(const QString &key, bool withoutDone = false);
    // Sends the whole queue of the target as one message. Drafts the engine
    // already took into a turn that ended without its done are left out; a
    // send refused before it began puts the drafts back (into the queue
    // while another send starts, else into the composer, with the reason;
    // one the engine refused into the composer, or into the queue of a
    // conversation no longer on screen).
    // `senderGivesBack`: the composer that sent awaits the outcome and takes
    // back what the engine did not take (SendOutcome::notTaken).
    QCoro::Task<SendOutcome> drainQueuedDrafts(std::optional<QueuedDraftDrainTarget> target,
                                               bool senderGivesBack = false);

private:
    bool isCurrentScopeKey(const QString &key) const;
    // A drain whose send was refused before it began keeps its drafts.
    void keepRefusedDrain(const SendOutcome &outcome, const QList<QueuedDraftMessage> &drafts,
                          const QString &key, bool senderGivesBack);
    static bool isCloudDelegationRunning(const QList<ToolStatusEntry> &rows);
    // The desktop route of the default agent's turns without a session.
    static QString defaultDesktopRouteKey();

public:
    // What the queued-draft drain decided for a stream that ended.
    void performQueuedDraftDrainAction(const QueuedDraftDrainAction &action);

private:
    DaemonChatViewModel &m_model;
    ChatTurnRunnerHost &m_host;
    ChatStreamRegistry &m_streams;

    // The send whose echo is being prepared: a second press waits for it.
    bool m_isPreparingSend = false;
    // The queues whose conversation's last turn ended without its done: their
    // injected drafts are retracted before they are drained.
    QSet<QString> m_drainAfterUnfinishedTurn;
};

} // namespace vantor
