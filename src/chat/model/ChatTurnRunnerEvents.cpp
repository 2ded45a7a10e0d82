// Tool, cloud sub-agent, approval and question events of a running turn, and
// the approval and question cards and notifications both turn loops share.

#include "chat/model/ChatTurnRunner.h"

#include "chat/model/DaemonChatViewModel.h"

#include "core/ApprovalArguments.h"
#include "core/RunStatus.h"
#include "engine/records/DaemonWorkPlan.h"

namespace vantor {

namespace {

using Model = DaemonChatViewModel;

// Does nothing when there is no streaming status or it is already active, so repeated events in
// one turn cause no needless status update. The on-screen branches of the tool and cloud handlers
// call it after changing the transcript and before saving.
void markActive(Model &model)
{
    if (model.streamingStatus() && !model.streamingStatus()->isActive)
        model.updateStreamingStatus(
                [](Model::OptionalStreamingStatus &status) { status->isActive = true; });
}

} // namespace

// ---- Cards and notifications.

User ChatTurnRunner::cardAuthor(const QString &authorID, const QString &displayName,
                                const std::optional<QUrl> &avatarURL)
{
    // The avatar may be absent and is passed on as it is. The author is marked online without any
    // lookup, so callers need no presence data to build a card.
    User author;
    author.id = authorID;
    author.name = displayName;
    author.avatarURL = avatarURL;
    author.isOnline = true;
    return author;
}

// Builds the card without touching any transcript; placing it is left to the caller. The time
// comes in as a parameter, so the result depends on the arguments alone.
Message ChatTurnRunner::approvalCard(const QString &requestID, const QString &tool,
                                     const QString &args, const QStringList &flags,
                                     const QString &label, const User &author, const QDateTime &now)
{
    Message card;
    // The id is derived from the request, so request "r7" gives "approval-r7" each time.
    // placeRequestCard relies on this to find and replace an earlier copy of the same card.
    card.id = u"approval-" + requestID;
    card.channelID = author.name;
    card.author = author;
    card.timestamp = now;
    AgentAction action;
    action.type = AgentAction::ActionType::approval;
    action.label = label;
    // The payload keeps the bare request ID without the card's prefix, so code that reads it need
    // not strip anything.
    action.approval = ApprovalInfo {requestID, tool, args, flags};
    card.agentAction = action;
    return card;
}

// Mirrors approvalCard, except that the label is the author's name instead of text chosen by the
// caller.
Message ChatTurnRunner::questionCard(const QString &requestID, const QList<Question> &questions,
                                     std::optional<qint64> autoResolutionMs, const User &author,
                                     const QDateTime &now)
{
    Message card;
    // The prefix differs from the one on approval cards, so an approval and a question that share
    // a request ID do not replace each other in the transcript.
    card.id = u"question-" + requestID;
    card.channelID = author.name;
    card.author = author;
    card.timestamp = now;
    AgentAction action;
    action.type = AgentAction::ActionType::question;
    action.label = author.name;
    // The automatic resolution time is optional and is handed on unchanged; no default is filled
    // in here.
    action.question = QuestionInfo {requestID, questions, autoResolutionMs};
    card.agentAction = action;
    return card;
}

// The "agent" key is present in every result, with an empty string when no name is known. The
// "sessionID" key is left out when the session is missing or empty, so a reader must test for it.
QVariantMap ChatTurnRunner::requestNotificationUserInfo(const OptionalString &sessionID,
                                                        const OptionalString &agentName)
{
    QVariantMap userInfo;
    userInfo.insert(QStringLiteral("agent"), agentName.value_or(QString()));
    if (sessionID && !sessionID->isEmpty())
        userInfo.insert(QStringLiteral("sessionID"), *sessionID);
    return userInfo;
}

void ChatTurnRunner::postApprovalNotification(const QString &requestID,
                                              const QString &agentDisplayName, const QString &tool,
                                              const OptionalString &sessionID,
                                              const OptionalString &agentName)
{
    // The notification uses the same "approval-" plus request ID string as the card, which ties
    // the two together. The title names the agent and the body names the tool.
    m_model.notifications()->postSystemNotification(
            u"approval-" + requestID,
            formatTemplate(localized("notification.approval.title", u"%@ needs your approval"),
                           agentDisplayName),
            formatTemplate(localized("notification.approval.body", u"Allow %@ to run?"), tool),
            m_model.notifications()->requestNotificationSound(),
            requestNotificationUserInfo(sessionID, agentName));
}

void ChatTurnRunner::postQuestionNotification(const QString &requestID,
                                              const QString &agentDisplayName,
                                              const QList<Question> &questions,
                                              const OptionalString &sessionID,
                                              const OptionalString &agentName)
{
    // Follows the approval version with the "question-" prefix, but the body is built from the
    // whole question list instead of one tool name.
    m_model.notifications()->postSystemNotification(
            u"question-" + requestID,
            formatTemplate(localized("notification.question.title", u"%@ has a question"),
                           agentDisplayName),
            questionNotificationBody(questions),
            m_model.notifications()->requestNotificationSound(),
            requestNotificationUserInfo(sessionID, agentName));
}

// ---- Tool and cloud events.

ChatTurnRunner::InFlightSessionState *ChatTurnRunner::savedStateOffScreen(const TurnContext &turn)
{
    // On screen the forced save has just copied the changed transcript into
    // the saved state; applying the event to it again would add a second
    // tool entry (or an orphan result) to it.
    if (turn.visible)
        return nullptr;
    // This can be null even for an off-screen turn, so callers test the pointer before applying an
    // event.
    return m_host.savedLiveState(turn.loopKey);
}

// Updates the island whether or not the turn is on screen, then applies the event to one
// transcript: the shown messages when visible, otherwise the saved state if there is one.
void ChatTurnRunner::handleTurnToolEvent(TurnContext &turn, const SSEEvent::Tool &event)
{
    // Work plan calls leave before anything is touched, so they produce no island activity, no
    // transcript row and no saved entry.
    if (event.name == DaemonWorkPlan::setWorkPlanToolName)
        return;
    // The status is worked out once from the reported status and the error flag, so the shown and
    // saved paths record the same outcome for the call.
    const ::vantor::ToolRunStatus status = toolRunStatusForEvent(event.status, event.isError);
    m_model.notifications()->updateIslandSession(turn.loopKey, turn.islandAgentName(), std::nullopt,
                                                 toolActivityText(event.name, event.args));
    if (turn.visible) {
        const TurnRowAuthor author =
                turnRowAuthor(turn.agentDisplayName(), turn.agentAtSend, turn.agentAvatarURL);
        // The clock is read once, outside the lambda, so everything the update stamps for this
        // event carries one time.
        const QDateTime now = m_model.clock().now();
        m_model.updateMessages([&](MessageList &messages) {
            applyToolEvent(messages, event.name, status, event.elapsed, event.isError, event.args,
                           event.preview, event.toolUseId, author, now);
        });
        // Marks the turn's status and asks the engine for the browser's state
        // in a task of its own.
        m_host.noteBrowserToolUsed(event.name);
        markActive(m_model);
        m_model.requestScroll(scrollToBottom());
        // The save comes last so that it copies the transcript with this event already in it.
        // Saving before updateMessages would leave the saved state one event behind, because the
        // off-screen path below is skipped for a visible turn.
        m_model.saveInFlightState(turn.loopKey, true);
    }
    if (InFlightSessionState *state = savedStateOffScreen(turn))
        applyToolEventToInFlightState(
                *state, event.name, status, event.elapsed, event.isError, event.args, event.preview,
                event.toolUseId, turn.agentDisplayName(), turn.agentAtSend, turn.agentAvatarURL);
}

// Has the same two paths as the tool handler, with rows keyed by the sub-agent's ID, status and
// message instead of a tool call.
void ChatTurnRunner::handleTurnCloudAgentEvent(TurnContext &turn, const SSEEvent::CloudAgent &event)
{
    m_model.notifications()->updateIslandSession(
            turn.loopKey, turn.islandAgentName(),
            runStatusDisplayText(event.agentID, event.status, event.message));
    if (turn.visible) {
        const TurnRowAuthor author =
                turnRowAuthor(turn.agentDisplayName(), turn.agentAtSend, turn.agentAvatarURL);
        const QDateTime now = m_model.clock().now();
        // The lambda captures by reference, so it depends on the event, author and time of this
        // call and must not be kept beyond it.
        m_model.updateMessages([&](MessageList &messages) {
            applyCloudAgentToTranscript(messages, author, now, event.agentID, event.status,
                                        event.message);
        });
        markActive(m_model);
        m_model.requestScroll(scrollToBottom());
        // As with tool events, this forced save is how a visible turn's saved state receives the
        // change.
        m_model.saveInFlightState(turn.loopKey, true);
    }
    if (InFlightSessionState *state = savedStateOffScreen(turn))
        applyCloudAgentToInFlightState(*state, turn.agentDisplayName(), turn.agentAtSend,
                                       turn.agentAvatarURL, event.agentID, event.status,
                                       event.message);
}

void ChatTurnRunner::handleTurnCloudProgressEvent(TurnContext &turn,
                                                  const SSEEvent::CloudProgress &event)
{
    // Both numbers are filled in by placeholder, so a translation may put them in another order.
    // With 3 completed and a total of 5, the English text reads "3 of 5 tasks done".
    const QString line =
            localized("island.activity.tasks", u"%1 of %2 tasks done")
                    .arg(QString::number(event.completed), QString::number(event.total));
    // The counts are passed as numbers besides the text, so the island gets the progress without
    // having to parse the translated line. The two empty values fill the optional parameters in
    // between.
    m_model.notifications()->updateIslandSession(turn.loopKey, turn.islandAgentName(), line,
                                                 std::nullopt, std::nullopt, event.completed,
                                                 event.total);
    if (turn.visible) {
        const TurnRowAuthor author =
                turnRowAuthor(turn.agentDisplayName(), turn.agentAtSend, turn.agentAvatarURL);
        const QDateTime now = m_model.clock().now();
        // The transcript receives the raw counts, not the island's line. Unlike the tool and
        // sub-agent handlers, this one requests no scroll after the update.
        m_model.updateMessages([&](MessageList &messages) {
            applyCloudProgressToTranscript(messages, author, now, event.completed, event.total);
        });
        markActive(m_model);
        m_model.saveInFlightState(turn.loopKey, true);
    }
    if (InFlightSessionState *state = savedStateOffScreen(turn))
        applyCloudProgressToInFlightState(*state, turn.agentDisplayName(), turn.agentAtSend,
                                          turn.agentAvatarURL, event.completed, event.total);
}

// The island gets a fixed short text, while the plan's type, content and review flag go to the
// transcript or the saved state. Like progress, a plan requests no scroll.
void ChatTurnRunner::handleTurnCloudPlanEvent(TurnContext &turn, const SSEEvent::CloudPlan &event)
{
    m_model.notifications()->updateIslandSession(turn.loopKey, turn.islandAgentName(),
                                                 localized("island.activity.plan", u"Plan ready"));
    if (turn.visible) {
        const TurnRowAuthor author =
                turnRowAuthor(turn.agentDisplayName(), turn.agentAtSend, turn.agentAvatarURL);
        const QDateTime now = m_model.clock().now();
        m_model.updateMessages([&](MessageList &messages) {
            applyCloudPlanToTranscript(messages, author, now, event.type, event.content,
                                       event.needsReview);
        });
        markActive(m_model);
        m_model.saveInFlightState(turn.loopKey, true);
    }
    if (InFlightSessionState *state = savedStateOffScreen(turn))
        applyCloudPlanToInFlightState(*state, turn.agentDisplayName(), turn.agentAtSend,
                                      turn.agentAvatarURL, event.type, event.content,
                                      event.needsReview);
}

// ---- Approvals and questions.

User ChatTurnRunner::turnCardAuthor(const TurnContext &turn) const
{
    // The display name serves as both the visible name and the base of the author ID, so a turn
    // shown as "Nova" gets the ID "agent-Nova". The avatar is looked up with the agent recorded at
    // send time, not whichever agent is selected now.
    const QString &displayName = turn.agentDisplayName();
    return cardAuthor(
            u"agent-" + displayName, displayName,
            m_model.chatAgents()->agentAvatarURL(std::nullopt, displayName, turn.agentAtSend));
}

bool ChatTurnRunner::isTurnOutOfSight(const TurnContext &turn) const
{
    // The turn's own conversation, not whichever is on screen now: a request
    // of a turn running off screen must notify.
    return !turn.visible || !m_model.isMessagesViewVisible();
}

// Works on whichever list it is given, shown or saved. The order matters: an old copy at the end
// would hide the tool group above it, so it is removed before the trailing group is ended. For
// example, card r7, text, tools becomes text, ended tools, card r7.
void ChatTurnRunner::placeRequestCard(MessageList &messages, const Message &card,
                                      const QDateTime &now)
{
    // The engine's global copy of the request may have placed the card
    // before this turn's earlier rows arrived: the turn's own event says
    // where it belongs (after what the turn streamed before it), and under
    // which speaker.
    messages.removeIf([&](const Message &shown) { return shown.id == card.id; });
    // A card ends the tool group above it: no call joins a group that is no
    // longer last. One whose call still runs is closed by that call's result.
    endFinishedTrailingToolBlock(messages, now);
    // Since any card with this ID was removed above, appending leaves exactly one, and repeating
    // the call with the same card adds no duplicate.
    messages.append(card);
}

// Unlike tool and cloud events, a card is applied to the saved state for visible turns too. That
// is harmless after the forced save, because placeRequestCard replaces by ID instead of adding a
// second row.
void ChatTurnRunner::showTurnRequestCard(TurnContext &turn, const Message &card)
{
    // One time is shared by both placements, so the shown and saved transcripts end a trailing
    // tool group at the same moment.
    const QDateTime now = m_model.clock().now();
    if (turn.visible) {
        m_model.updateMessages(
                [&](MessageList &messages) { placeRequestCard(messages, card, now); });
        m_model.requestScroll(scrollToBottom());
        m_model.saveInFlightState(turn.loopKey, true);
    }
    InFlightSessionState *const state = m_host.savedLiveState(turn.loopKey);
    if (state) {
        placeRequestCard(state->messages, card, now);
        // Both flags are set for visible and off-screen turns alike, so the saved state still
        // describes a running turn while the request waits for an answer.
        state->isSending = true;
        state->isStreamActive = true;
    }
}

// Registers the request, places its card, offers it to the island and last decides on a system
// notification. The card and island steps run even for a request seen before.
void ChatTurnRunner::handleTurnApprovalEvent(TurnContext &turn, const SSEEvent::Approval &event)
{
    m_model.requestReplies()->admitEngineApprovalRequest(event.requestID);
    // The result is kept for the end of the function, where it stops a repeated event for the same
    // request from posting a second notification.
    const bool isNew =
            m_host.markRequestActive(ChatTurnRunnerHost::RequestTable::approvals, event.requestID);
    // The callback captures just the runner and receives both IDs as arguments, so it does not
    // rely on the event or turn still existing when it runs.
    m_model.withSessionKeyID(event.requestID, turn.loopKey,
                             [this](const QString &requestID, const QString &rowID) {
                                 m_model.engineEvents()->bindApprovalRequestRow(requestID, rowID);
                             });
    const QString &displayName = turn.agentDisplayName();
    const User author = turnCardAuthor(turn);
    showTurnRequestCard(turn,
                        approvalCard(event.requestID, event.tool, event.args, event.flags,
                                     displayName + u" wants to run " + event.tool, author,
                                     m_model.clock().now()));

    // The notification names the turn's own session, so a click opens it.
    const OptionalString sessionID = m_model.resolveSessionID(turn.loopKey);
    // The island request needs a real session ID and a sink. Without either it is skipped, but the
    // card stands and the notification below can still be posted, without a session entry if none
    // was resolved.
    if (sessionID && !sessionID->isEmpty() && m_model.islandAgentSink()) {
        IslandApprovalRequest request;
        request.sessionID = *sessionID;
        request.title = m_model.sessionDisplayTitle(*sessionID, std::nullopt);
        request.tool = event.tool;
        // The raw arguments are reduced to a display label for the island, whereas the card keeps
        // them in full.
        request.detail = ApprovalArgsParser::parse(event.tool, event.args).displayLabel;
        request.requestID = event.requestID;
        request.flags = event.flags;
        request.agent = turn.islandAgentName();
        request.authoritative = true;
        m_model.islandAgentSink()->presentApproval(request);
    }
    // Both conditions must hold: the request is new, and either the turn is off screen or the
    // messages view is hidden. A new request in a conversation the user is looking at shows its
    // card without a system notification.
    if (isNew && isTurnOutOfSight(turn))
        postApprovalNotification(event.requestID, displayName, event.tool, sessionID,
                                 turn.agentName);
}

// Follows the approval path with the questions table and its own row binding, but has no admission
// step with the request replies beforehand.
void ChatTurnRunner::handleTurnQuestionEvent(TurnContext &turn, const SSEEvent::Question &event)
{
    const bool isNew =
            m_host.markRequestActive(ChatTurnRunnerHost::RequestTable::questions, event.requestID);
    m_model.withSessionKeyID(event.requestID, turn.loopKey,
                             [this](const QString &requestID, const QString &rowID) {
                                 m_model.engineEvents()->bindQuestionRequestRow(requestID, rowID);
                             });
    const QString &displayName = turn.agentDisplayName();
    const User author = turnCardAuthor(turn);
    showTurnRequestCard(turn,
                        questionCard(event.requestID, event.questions, event.autoResolutionMs,
                                     author, m_model.clock().now()));

    const OptionalString sessionID = m_model.resolveSessionID(turn.loopKey);
    if (sessionID && !sessionID->isEmpty() && m_model.islandAgentSink()) {
        IslandInteractionRequest request;
        request.sessionID = *sessionID;
        request.title = m_model.sessionDisplayTitle(*sessionID, std::nullopt);
        // Carries the same request ID, questions and timing as the card, so the island and the
        // transcript present the same request and an answer from either can name it.
        request.interaction =
                QuestionInfo {event.requestID, event.questions, event.autoResolutionMs};
        request.agent = turn.islandAgentName();
        request.authoritative = true;
        m_model.islandAgentSink()->presentInteraction(request);
    }
    // Uses the same test as approvals, so a question repeated under one request ID refreshes its
    // card but does not notify again.
    if (isNew && isTurnOutOfSight(turn))
        postQuestionNotification(event.requestID, displayName, event.questions, sessionID,
                                 turn.agentName);
}

} // namespace vantor
