// Approvals and questions the engine announces on its global stream: the card
// in the conversation that asked (on screen or in its saved state), the island
// card and the notification for a session out of view, and the clean-up when
// the request is decided. Also the approval notices shown as toasts, and the
// request rows that tie approvals and questions to a conversation.

#include "chat/model/ChatEngineEvents.h"

#include "chat/model/DaemonChatViewModel.h"
#include "core/ApprovalArguments.h"
#include "core/Capabilities.h"
#include "engine/history/SessionIdentityRegistry.h"
#include "platform/AppNotifications.h"

namespace vantor {

namespace {

// A missing value and an empty one count the same here: a session id given as an empty string is
// handled as no session at all.
bool hasText(const std::optional<QString> &text)
{
    return text && !text->isEmpty();
}

// The notification's user info: "agent" always, "sessionID" only with one.
QVariantMap requestUserInfo(const std::optional<QString> &agent,
                            const std::optional<QString> &sessionID)
{
    // A request without an agent still carries the "agent" key, with an empty string as its value,
    // so a reader of the info can tell a missing session by the missing key but a missing agent
    // only by the empty text.
    QVariantMap info {{QStringLiteral("agent"), agent.value_or(QString())}};
    if (hasText(sessionID))
        info.insert(QStringLiteral("sessionID"), *sessionID);
    return info;
}

// A card of the agent's: no text of its own, only the action.
Message requestCard(const QString &id, const QString &agentName, const std::optional<QUrl> &avatar,
                    AgentAction action, const QDateTime &now)
{
    // The caller builds the id from the kind and the request id, so request "r1" gives
    // "approval-r1" or "question-r1". The handlers look for that id in the transcript to avoid
    // placing the same card twice.
    Message card;
    card.id = id;
    card.channelID = agentName;
    card.author = User {u"agent-" + agentName, agentName, avatar, true};
    card.timestamp = now;
    card.agentAction = std::move(action);
    return card;
}

} // namespace

// More than a lookup: a repeat that names a session also ties the row already held to that
// session. If "r1" waits in pending row "local-7" and comes again with session "s9", "local-7" is
// bound to "s9".
bool ChatEngineEvents::isKnownRequest(const StringMap &rows, const QString &requestID,
                                      const OptionalString &sessionID)
{
    const auto row = rows.constFind(requestID);
    if (row == rows.cend())
        return false;
    // A pending session that showed the request is bound to the real
    // session the engine now names.
    if (hasText(sessionID)) {
        const QString known = *row;
        // Either id may be the pending one, so both directions are tried; a call does nothing
        // unless its first argument is a known pending session.
        bindPendingSessionIfNeeded(known, *sessionID);
        bindPendingSessionIfNeeded(*sessionID, known);
    }
    return true;
}

// Posts at once or not at all when the view is already certain, and otherwise puts the decision
// off. Approvals and questions both come through here, with their texts already built by the
// caller.
void ChatEngineEvents::notifyRequestInBackground(const QString &requestID,
                                                 const OptionalString &sessionID,
                                                 RequestNotification notification)
{
    const auto post = [this](const RequestNotification &n) {
        m_model.notifications()->postSystemNotification(n.identifier, n.title, n.body, n.sound,
                                                        n.userInfo);
    };
    // The engine announces a turn's request on its global stream as well as
    // on the turn's own, and the global copy can come first: while a new
    // task streams on screen without having named its session yet, any
    // named session looks out of view. Decide once that turn has had the
    // time to name its session, unless the request is decided by then.
    const bool unnamedTurnOnScreen =
            m_model.isStreamActive() && !m_model.currentSessionID() && hasText(sessionID);
    if (!unnamedTurnOnScreen) {
        // Whether the session is in view is judged at this moment, and a request whose session is
        // in view gets no system notification.
        if (m_model.isSessionInBackground(sessionID))
            post(notification);
        return;
    }
    // Everything the delayed call needs is captured by value, since the event and the caller's
    // locals are gone by the time it runs.
    m_model.clock().callAfter(
            DaemonChatViewModel::kUnnamedTurnNotificationDelayMs, this,
            [this, requestID, sessionID, post, notification = std::move(notification)] {
                // The request's kind is not passed in, so both sets of resolved ids are checked.
                // One that was decided during the delay is dropped without a notification.
                if (m_model.requestAnswers()->resolvedRequestIDs().contains(requestID)
                    || m_model.requestAnswers()->resolvedQuestionRequestIDs().contains(requestID))
                    return;
                // Asked again instead of reusing the earlier answer: by now the turn may have
                // named its session, and if that is this request's session, it is no longer out of
                // view.
                if (m_model.isSessionInBackground(sessionID))
                    post(notification);
            });
}

// Runs in stages: drop repeats, bind the row, place the card on screen or in the saved state, then
// tell the island and post the notification. A return at one stage skips all later ones, so a card
// found already in the transcript also means no second island card and no second notification.
void ChatEngineEvents::handleApprovalRequest(const DaemonEvent::ApprovalRequest &event)
{
    const QString &requestID = event.requestID;
    const bool hasSession = hasText(event.sessionID);
    // A turn of this app on screen: its stream, a decision being posted, or
    // an undecided card it placed.
    const bool liveTurnOnScreen = m_model.isStreamActive()
            || m_model.requestAnswers()->pendingApprovalRequestIDs().contains(requestID)
            || m_model.requestAnswers()->hasUnresolvedApproval(m_model.messages());
    m_model.requestReplies()->admitEngineApprovalRequest(requestID);
    if (m_model.requestAnswers()->resolvedRequestIDs().contains(requestID))
        return;
    // Comes before the check for an active request, because a repeat that now names its session
    // still has to bind the pending id. The other check would return first and that link would be
    // lost.
    if (isKnownRequest(m_approvalRequestRowIDs, requestID, event.sessionID))
        return;
    if (m_host.isRequestActive(RequestTable::approvals, requestID))
        return;
    if (hasSession) {
        bindApprovalRequestRow(requestID, *event.sessionID);
    } else if (liveTurnOnScreen) {
        // The event names no session, so the row is taken from the scope key on screen. Without
        // such a key the request stays unbound, though its card can still be shown below.
        if (const OptionalString key = m_model.currentSessionScopeKey())
            DaemonChatViewModel::withSessionKeyID(
                    requestID, *key, [this](const QString &request, const QString &row) {
                        bindApprovalRequestRow(request, row);
                    });
    }

    // A missing agent and an agent without a display name both end up as the generic name on the
    // next line, which is then used for the card, the island and the notification.
    const OptionalString displayName =
            event.agent ? m_model.chatAgents()->agentDisplayName(*event.agent) : std::nullopt;
    const QString agentName = displayName.value_or(QStringLiteral("Agent"));
    AgentAction action;
    action.type = AgentAction::ActionType::approval;
    action.label = agentName + u" wants to run " + event.tool;
    action.approval = ApprovalInfo {requestID, event.tool, event.args, event.flags};
    const QDateTime now = m_model.clock().now();
    const Message card =
            requestCard(u"approval-" + requestID, agentName,
                        m_model.chatAgents()->agentAvatarURL(event.agent, agentName, std::nullopt),
                        action, now);

    const auto showOnScreen = [&] {
        // Marked active before the card goes in, so that a repeat of the request arriving later
        // stops at the active check above.
        m_host.noteRequestActive(RequestTable::approvals, requestID);
        m_host.showRequestCard(card, now);
        m_model.requestScroll(QString::fromLatin1(DaemonChatViewModel::scrollToBottomAnchor));
    };
    if (hasSession) {
        // Scope keys carry a prefix while rows hold the bare id: session "s9" has the key
        // "session:s9" but the row "s9". With no scope on screen the comparison is false and the
        // card goes to the saved state.
        const QString key = u"session:" + *event.sessionID;
        if (m_model.currentSessionScopeKey() == key) {
            if (m_model.containsMessage(card.id))
                return;
            showOnScreen();
        } else {
            // The request counts as active although its card is not visible: the mark also covers
            // cards that wait in a saved state.
            m_host.noteRequestActive(RequestTable::approvals, requestID);
            m_model.savedLiveStates()->appendMessageToInFlightState(card, key);
        }
    } else {
        // A sessionless approval is shown only when a live turn on screen can own it; otherwise it
        // would land in an unrelated conversation.
        if (m_model.containsMessage(card.id) || !liveTurnOnScreen)
            return;
        showOnScreen();
    }

    // Requests of a messaging channel are answered there.
    const QString source = event.source.value_or(QString());
    // An empty source passes, as do the two words compared here, letter for letter. Any other
    // source ends here, after its card has been placed but before the island and the notification.
    if (!source.isEmpty() && source != u"dadeziz" && source != u"schedule")
        return;
    if (m_model.islandAgentSink()) {
        IslandApprovalRequest island;
        // Without a session the request id stands in, so that the island entry still has an id of
        // its own: request "42" becomes "request-42".
        island.sessionID = hasSession ? *event.sessionID : u"request-" + requestID;
        island.title = agentName;
        island.tool = event.tool;
        island.detail = ApprovalArgsParser::parse(event.tool, event.args).displayLabel;
        island.requestID = requestID;
        island.flags = event.flags;
        island.agent = event.agent;
        island.authoritative = false;
        island.kind = islandSourceTag(event.source);
        m_model.islandAgentSink()->presentApproval(island);
    }
    notifyRequestInBackground(
            requestID, event.sessionID,
            {u"approval-" + requestID,
             formatTemplate(localized("notification.approval.title", u"%@ needs your approval"),
                            agentName),
             formatTemplate(localized("notification.approval.body", u"Allow %@ to run?"),
                            event.tool),
             m_model.notifications()->requestNotificationSound(),
             requestUserInfo(event.agent, event.sessionID)});
}

// Follows the same stages as an approval, with one difference: a question without a session needs
// no live turn and goes to the conversation on screen.
void ChatEngineEvents::handleQuestionRequest(const DaemonEvent::QuestionRequest &event)
{
    const QString &requestID = event.requestID;
    const bool hasSession = hasText(event.sessionID);
    if (m_model.requestAnswers()->resolvedQuestionRequestIDs().contains(requestID))
        return;
    if (isKnownRequest(m_questionRequestRowIDs, requestID, event.sessionID))
        return;
    if (m_host.isRequestActive(RequestTable::questions, requestID))
        return;
    // A question without a session gets no row here, so a repeat of it is caught by the active
    // mark and not by the row table.
    if (hasSession)
        bindQuestionRequestRow(requestID, *event.sessionID);

    const OptionalString displayName =
            event.agent ? m_model.chatAgents()->agentDisplayName(*event.agent) : std::nullopt;
    const QString agentName = displayName.value_or(localized("Agent", u"Agent"));
    const QuestionInfo info {requestID, event.questions, event.autoResolutionMs};
    AgentAction action;
    action.type = AgentAction::ActionType::question;
    action.label = agentName;
    action.question = info;
    const Message card =
            requestCard(u"question-" + requestID, agentName,
                        m_model.chatAgents()->agentAvatarURL(event.agent, agentName, std::nullopt),
                        action, m_model.clock().now());

    const QString key = hasSession ? u"session:" + *event.sessionID : QString();
    // The only way into the saved state is a named session that is not the one on screen. The
    // other branch takes both the session on screen and a question that names none, for which the
    // key is empty.
    if (hasSession && m_model.currentSessionScopeKey() != key) {
        m_host.noteRequestActive(RequestTable::questions, requestID);
        m_model.savedLiveStates()->appendMessageToInFlightState(card, key);
    } else {
        if (m_model.containsMessage(card.id))
            return;
        m_host.noteRequestActive(RequestTable::questions, requestID);
        m_host.showRequestCard(card, m_model.clock().now());
        m_model.requestScroll(QString::fromLatin1(DaemonChatViewModel::scrollToBottomAnchor));
    }

    // Only the scheduled and direct buckets go on to the island and the notification. A missing
    // source is classified as an empty string.
    const ChannelBucket bucket = classifyChannelBucket(event.source.value_or(QString()));
    if (bucket != ChannelBucket::scheduled && bucket != ChannelBucket::direct)
        return;
    if (m_model.islandAgentSink()) {
        IslandInteractionRequest island;
        island.sessionID = hasSession ? *event.sessionID : u"request-" + requestID;
        island.title = agentName;
        island.interaction = info;
        island.agent = event.agent;
        island.authoritative = false;
        island.kind = islandSourceTag(event.source);
        m_model.islandAgentSink()->presentInteraction(island);
    }
    notifyRequestInBackground(
            requestID, event.sessionID,
            {u"question-" + requestID,
             formatTemplate(localized("notification.question.title", u"%@ has a question"),
                            agentName),
             questionNotificationBody(event.questions),
             m_model.notifications()->requestNotificationSound(),
             requestUserInfo(event.agent, event.sessionID)});
}

// The shared first half of settling a request. It returns the row because the table no longer
// holds it afterwards, and the caller needs it to clean up.
ChatEngineEvents::OptionalString ChatEngineEvents::forgetResolvedRequest(RequestTable table,
                                                                         const QString &requestID)
{
    if (m_model.islandAgentSink())
        m_model.islandAgentSink()->resolveRequest(requestID);
    m_host.forgetRequestActive(table, requestID);
    StringMap &rows = requestRows(table);
    // Read before the release below, which erases the entry. A request that never had a row gives
    // no value, and the clean-up then does nothing.
    const OptionalString row =
            rows.contains(requestID) ? OptionalString(rows.value(requestID)) : std::nullopt;
    releaseRequestRow(rows, requestID);
    // Sent after the row is released, so a listener that reads the request rows no longer finds
    // this request there.
    Q_EMIT requestSettled(requestID);
    return row;
}

void ChatEngineEvents::handleApprovalResolved(const DaemonEvent::ApprovalResolved &event)
{
    // The row has to be released before the clean-up at the end, which asks whether anything still
    // waits in it; with this request still in the table the answer would be yes.
    const OptionalString row = forgetResolvedRequest(RequestTable::approvals, event.requestID);
    m_host.keepAnsweredCard(RequestTable::approvals, event.requestID, event.decision);
    cleanUpResolvedRow(row);
}

void ChatEngineEvents::handleQuestionResolved(const DaemonEvent::QuestionResolved &event)
{
    const OptionalString row = forgetResolvedRequest(RequestTable::questions, event.requestID);
    // A question has no decision to show, so the card is kept without one.
    m_host.keepAnsweredCard(RequestTable::questions, event.requestID, std::nullopt);
    cleanUpResolvedRow(row);
}

void ChatEngineEvents::cleanUpResolvedRow(const OptionalString &row)
{
    // Background state is kept while another approval or question waits in the row, or while the
    // row runs under its real or its pending id. Clearing it then would remove the status of work
    // that is still going on.
    if (!hasText(row) || isRowAwaitingInteraction(*row)
        || m_model.runningSessionIDs().contains(*row)
        || m_model.runningPendingSessionIDs().contains(*row))
        return;
    clearBackgroundState(*row);
}

void ChatEngineEvents::handleApprovalNotice(const DaemonEvent::ApprovalNotice &event)
{
    // The text for a known code wins over the engine's own message, which is used only when the
    // code is missing or unknown. If both leave nothing, no toast appears.
    const QString text = approvalNoticeText(event.code, event.tool).value_or(event.message);
    if (text.isEmpty())
        return;
    // The text is the engine's: the toast shows it as plain text.
    Q_EMIT platform::AppNotifications::shared().vdApprovalNotice(QVariantMap {
            {QStringLiteral("severity"), event.severity}, {QStringLiteral("message"), text}});
}

ChatEngineEvents::OptionalString ChatEngineEvents::approvalNoticeText(const OptionalString &code,
                                                                      const OptionalString &tool)
{
    // No value, as opposed to an empty text, is what makes the caller fall back to the engine's
    // message.
    if (!hasText(code))
        return std::nullopt;
    // "%@" is replaced as plain text (every occurrence): a tool name is never
    // read as a template.
    const QString toolName = tool.value_or(QString());
    if (*code == ApprovalNoticeCode::highRiskNotPersistable)
        return QString(qtTrId("%@ requires fresh approval every call (paid or permanent public "
                              "output). Cannot be saved as Always Allow."))
                .replace(u"%@"_qs, toolName);
    if (*code == ApprovalNoticeCode::bashAlwaysAskNotPersisted)
        return qtTrId("Allowed for this turn. High-risk commands are never saved as Always Allow.");
    if (*code == ApprovalNoticeCode::persistFailed)
        return QString(qtTrId("%@ allowed for this session, but saving to config failed — you may "
                              "be asked again after a daemon restart."))
                .replace(u"%@"_qs, toolName);
    return std::nullopt;
}

// ---- Request rows.

void ChatEngineEvents::bindRequestRow(StringMap &table, const QString &requestID,
                                      const QString &rowID)
{
    // An empty id on either side would create a mark or an entry that no later release could match
    // to a real conversation.
    if (requestID.isEmpty() || rowID.isEmpty())
        return;
    // A request that already has a different row may have been announced under both ids of one
    // conversation, so the two are linked before the new row is resolved.
    if (const auto bound = table.constFind(requestID); bound != table.cend() && *bound != rowID) {
        // A pending id and the real id it became, in either order.
        const QString previousRow = *bound;
        bindPendingSessionIfNeeded(previousRow, rowID);
        bindPendingSessionIfNeeded(rowID, previousRow);
    }
    // Resolved after the binding above, so that a link made just now already counts and the table
    // stores the id the registry currently gives for the conversation.
    const QString row = m_model.sessionIdentityRegistry()->resolvedID(rowID);
    const OptionalString previous =
            table.contains(requestID) ? OptionalString(table.value(requestID)) : std::nullopt;
    // The table changes before the old row is tested, as the test reads the tables. When "r1"
    // moves from row "A" to "B" and nothing else waits in "A", the mark leaves "A" and goes to
    // "B".
    table.insert(requestID, row);
    if (previous && *previous != row && !isRowAwaitingInteraction(*previous))
        setAwaitingApproval(*previous, false);
    setAwaitingApproval(row, true);
}

void ChatEngineEvents::bindApprovalRequestRow(const QString &requestID, const QString &rowID)
{
    bindRequestRow(m_approvalRequestRowIDs, requestID, rowID);
}

void ChatEngineEvents::bindQuestionRequestRow(const QString &requestID, const QString &rowID)
{
    bindRequestRow(m_questionRequestRowIDs, requestID, rowID);
}

// The two request tables decide this, not the set of marks. The marks are derived from it, which
// is why callers change a table first and ask afterwards. The search runs over values, so its cost
// grows with the number of waiting requests.
bool ChatEngineEvents::isRowAwaitingInteraction(const QString &rowID) const
{
    const auto names = [&](const StringMap &table) {
        return std::find(table.cbegin(), table.cend(), rowID) != table.cend();
    };
    return names(m_approvalRequestRowIDs) || names(m_questionRequestRowIDs);
}

void ChatEngineEvents::setAwaitingApproval(const QString &rowID, bool awaiting)
{
    // Works on a copy and hands it to the setter, because the set is an observed property that
    // other surfaces follow; editing the member directly would bypass that.
    StringSet rows = m_awaitingApprovalRowIDs;
    if (awaiting)
        rows.insert(rowID);
    else
        rows.remove(rowID);
    setAwaitingApprovalRowIDs(std::move(rows));
}

void ChatEngineEvents::clearSessionRequests(const QString &sessionID, const OptionalString &otherID)
{
    const bool hasOther = otherID && !otherID->isEmpty();
    // The ids are collected before anything is withdrawn, since each withdrawal erases from the
    // table this loop walks.
    const auto requestsOf = [&](const StringMap &table) {
        QStringList ids;
        for (auto it = table.cbegin(); it != table.cend(); ++it) {
            if (it.value() == sessionID || (hasOther && it.value() == *otherID))
                ids.append(it.key());
        }
        // A stable order, independent of hashing.
        ids.sort();
        return ids;
    };
    for (const QString &requestID : requestsOf(m_approvalRequestRowIDs))
        withdrawRequest(RequestTable::approvals, requestID);
    for (const QString &requestID : requestsOf(m_questionRequestRowIDs))
        withdrawRequest(RequestTable::questions, requestID);
    // A mark can be set without a request behind it, through setAwaitingApproval, and then no
    // withdrawal above would remove it. The test keeps the mark if something still maps to the
    // row.
    if (!isRowAwaitingInteraction(sessionID))
        setAwaitingApproval(sessionID, false);
    if (hasOther && !isRowAwaitingInteraction(*otherID))
        setAwaitingApproval(*otherID, false);
}

void ChatEngineEvents::withdrawAllRequests()
{
    // Both key lists are copies taken up front, so the withdrawals can shrink the tables safely
    // while the loops run. Sorting makes the order of the resulting signals independent of
    // hashing.
    QStringList approvals = m_approvalRequestRowIDs.keys();
    QStringList questions = m_questionRequestRowIDs.keys();
    approvals.sort();
    questions.sort();
    for (const QString &requestID : std::as_const(approvals))
        withdrawRequest(RequestTable::approvals, requestID);
    for (const QString &requestID : std::as_const(questions))
        withdrawRequest(RequestTable::questions, requestID);
}

void ChatEngineEvents::withdrawRequest(RequestTable table, const QString &requestID)
{
    if (requestID.isEmpty())
        return;
    // A request without a row passes through this harmlessly, and the remaining steps still run,
    // so its marks, card and island entry go as well.
    releaseRequestRow(requestRows(table), requestID);
    m_host.forgetRequestMarks(table, requestID);
    // A late repeat of the same request is then ignored (an approval's is
    // recorded with its card's removal).
    if (table == RequestTable::questions)
        m_model.requestAnswers()->noteResolvedQuestionRequestID(requestID);
    m_host.dropRequestCard(table, requestID);
    // The island's card of a request no one can answer any more goes too,
    // so that its row no longer waits for the person.
    if (m_model.islandAgentSink())
        m_model.islandAgentSink()->resolveRequest(requestID);
    Q_EMIT requestSettled(requestID);
}

// A pending id counts as known in any of three places: the conversation on screen, the running
// pending sessions, or the model's list of pending sessions.
bool ChatEngineEvents::isKnownPendingSession(const QString &localID) const
{
    if (m_model.currentPendingSessionLocalID() == localID
        || m_model.runningPendingSessionIDs().contains(localID))
        return true;
    return std::any_of(m_model.pendingSessions().cbegin(), m_model.pendingSessions().cend(),
                       [&](const PendingSession &pending) { return pending.id == localID; });
}

// The direction matters: the first id must be the pending one. Callers that don't know which is
// which call it twice with the arguments swapped, and the call that doesn't fit returns here.
void ChatEngineEvents::bindPendingSessionIfNeeded(const QString &first, const QString &second)
{
    if (first.isEmpty() || second.isEmpty() || first == second || !isKnownPendingSession(first))
        return;
    m_model.sessionIdentityRegistry()->bind(first, second);
}

void ChatEngineEvents::releaseApprovalRequestRow(const QString &requestID)
{
    releaseRequestRow(m_approvalRequestRowIDs, requestID);
    // Sent even when the request had no row, so surfaces that count it by its id are told either
    // way.
    Q_EMIT requestSettled(requestID);
}

void ChatEngineEvents::releaseQuestionRequestRow(const QString &requestID)
{
    releaseRequestRow(m_questionRequestRowIDs, requestID);
    Q_EMIT requestSettled(requestID);
}

void ChatEngineEvents::releaseRequestRow(StringMap &table, const QString &requestID)
{
    const auto bound = table.constFind(requestID);
    if (bound == table.cend())
        return;
    // Copied before the erase, which invalidates the iterator. The test below must follow the
    // erase: if "r1" and a question "q1" both wait in row "A", releasing "r1" keeps the mark, and
    // releasing "q1" then removes it.
    const QString rowID = *bound;
    table.erase(bound);
    if (!isRowAwaitingInteraction(rowID))
        setAwaitingApproval(rowID, false);
}

void ChatEngineEvents::moveRequestRows(RequestTable table, const QString &oldID,
                                       const QString &newID)
{
    StringMap &rows = requestRows(table);
    // Keys are gathered first because inserting into the hash while iterating over it could
    // invalidate the iterator.
    QStringList moving;
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        if (it.value() == oldID)
            moving.append(it.key());
    }
    // With nothing to move, the marks stay as they are; going on would mark the new row as waiting
    // with no request behind it.
    if (moving.isEmpty())
        return;
    // The keys already exist, so each insert replaces the row and adds no entry. The new id is
    // stored as given, without the registry lookup that binding a row does.
    for (const QString &requestID : moving)
        rows.insert(requestID, newID);
    // One mark covers approvals and questions alike.
    StringSet awaiting = m_awaitingApprovalRowIDs;
    // Both edits are made on one copy and set once, so followers don't see a state in between
    // where neither row is marked.
    awaiting.remove(oldID);
    awaiting.insert(newID);
    setAwaitingApprovalRowIDs(std::move(awaiting));
}

} // namespace vantor
