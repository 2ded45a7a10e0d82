// Approvals and questions the engine announces on its global stream: the card
// in the conversation that asked (on screen or in its saved state), the island
// card and the notification for a session out of view, and the clean-up when
// the request is decided. Also the approval notices shown as toasts.

#include "chat/model/DaemonChatViewModel.h"

#include "core/ApprovalArguments.h"
#include "core/Capabilities.h"
#include "platform/AppNotifications.h"

namespace vantor {

namespace {

// An engaged optional that holds an empty string counts as no value, so "" and nullopt take the
// same path through the handlers.
bool nonEmpty(const std::optional<QString> &text)
{
    return text && !text->isEmpty();
}

// The notification's user info: "agent" always, "sessionID" only with one.
QVariantMap requestUserInfo(const std::optional<QString> &agent,
                            const std::optional<QString> &sessionID)
{
    QVariantMap info {{QStringLiteral("agent"), agent.value_or(QString())}};
    if (nonEmpty(sessionID))
        info.insert(QStringLiteral("sessionID"), *sessionID);
    return info;
}

// A card of the agent's: no text of its own, only the action.
Message requestCard(const QString &id, const QString &agentName, const std::optional<QUrl> &avatar,
                    AgentAction action, const QDateTime &now)
{
    Message card;
    card.id = id;
    card.channelID = agentName;
    // The author id comes from the shown name, not from an agent id: "Nova" gives "agent-Nova",
    // while the channel id is the bare name.
    card.author = User {u"agent-" + agentName, agentName, avatar, true};
    card.timestamp = now;
    card.agentAction = std::move(action);
    return card;
}

} // namespace

// Tells whether the request already has a row, in which case both request handlers stop. It is
// more than a query: a repeat that names a session also ties the recorded row to that session.
bool DaemonChatViewModel::isKnownRequest(const StringMap &rows, const QString &requestID,
                                         const OptionalString &sessionID)
{
    const auto row = rows.constFind(requestID);
    if (row == rows.cend())
        return false;
    // A pending session that showed the request is bound to the real
    // session the engine now names.
    if (nonEmpty(sessionID)) {
        const QString known = *row;
        // Either id may be the pending one as far as this code can tell, so the pair is passed in
        // both orders.
        bindPendingSessionIfNeeded(known, *sessionID);
        bindPendingSessionIfNeeded(*sessionID, known);
    }
    return true;
}

// Silent only when an island sink is attached and says it plays sounds. Without a sink, or with a
// muted one, the notification carries the default sound.
platform::NotificationRequest::Sound DaemonChatViewModel::requestNotificationSound() const
{
    // The island plays its own cue.
    return m_islandAgentSink && m_islandAgentSink->shouldPlaySounds()
            ? platform::NotificationRequest::Sound::none
            : defaultNotificationSound();
}

// Posts only if the session is out of view, which is checked either at once or after a delay.
// Approvals and questions both come through here.
void DaemonChatViewModel::notifyRequestInBackground(const QString &requestID,
                                                    const OptionalString &sessionID,
                                                    RequestNotification notification)
{
    const auto post = [this](const RequestNotification &n) {
        postSystemNotification(n.identifier, n.title, n.body, n.sound, n.userInfo);
    };
    // The engine announces a turn's request on its global stream as well as
    // on the turn's own, and the global copy can come first: while a new
    // task streams on screen without having named its session yet, any
    // named session looks out of view. Decide once that turn has had the
    // time to name its session, unless the request is decided by then.
    const bool unnamedTurnOnScreen = m_isStreamActive && !m_currentSessionID && nonEmpty(sessionID);
    // The usual case: no stream runs, the current session already has its id, or the request names
    // none, so there is no name to wait for.
    if (!unnamedTurnOnScreen) {
        if (isSessionInBackground(sessionID))
            post(notification);
        return;
    }
    // The ids and the notification are captured by value, because the references point into the
    // caller's event, which need not outlive this call.
    clock().callAfter(kUnnamedTurnNotificationDelayMs, this,
                      [this, requestID, sessionID, post, notification = std::move(notification)] {
                          // Both sets are consulted because the request may be an approval or a
                          // question.
                          if (m_resolvedRequestIDs.contains(requestID)
                              || m_resolvedQuestionRequestIDs.contains(requestID))
                              return;
                          // Asked afresh: if the turn has meanwhile named its session s1 and the
                          // request is for s1, nothing is posted as long as the messages view is
                          // visible.
                          if (isSessionInBackground(sessionID))
                              post(notification);
                      });
}

// Works in a fixed order: drop repeats, bind the request to a row, build the card, place it, and
// only then tell the island and the notification centre. A return before the placing therefore
// also keeps those two quiet.
void DaemonChatViewModel::handleApprovalRequest(const DaemonEvent::ApprovalRequest &event)
{
    const QString &requestID = event.requestID;
    const bool hasSession = nonEmpty(event.sessionID);
    // A turn of this app on screen: its stream, a decision being posted, or
    // an undecided card it placed.
    const bool liveTurnOnScreen = m_isStreamActive
            || m_pendingApprovalRequestIDs.contains(requestID) || hasUnresolvedApproval(m_messages);
    // A request that is already decided must not come back as an open card when its announcement
    // arrives late.
    if (m_resolvedRequestIDs.contains(requestID))
        return;
    // Has to run before the binding below; afterwards a first announcement would find its own
    // fresh row and look like a repeat.
    if (isKnownRequest(m_approvalRequestRowIDs, requestID, event.sessionID))
        return;
    // Catches the repeat of a request that was placed without a row, which the table lookup cannot
    // see.
    if (m_activeRequestIDs.contains(requestID))
        return;
    // A named session is the row. Without one the request is tied to the conversation on screen,
    // but only while a turn is live there, since nothing else links the two.
    if (hasSession) {
        bindApprovalRequestRow(requestID, *event.sessionID);
    } else if (liveTurnOnScreen) {
        // Even a live turn may have no key; the request then stays without a row and only the
        // active set guards against a repeat.
        if (const OptionalString key = currentSessionScopeKey())
            withSessionKeyID(requestID, *key, [this](const QString &request, const QString &row) {
                bindApprovalRequestRow(request, row);
            });
    }

    const OptionalString displayName = event.agent ? agentDisplayName(*event.agent) : std::nullopt;
    const QString agentName = displayName.value_or(QStringLiteral("Agent"));
    AgentAction action;
    action.type = AgentAction::ActionType::approval;
    // For agent "Nova" and tool "bash" the label reads "Nova wants to run bash".
    action.label = agentName + u" wants to run " + event.tool;
    action.approval = ApprovalInfo {requestID, event.tool, event.args, event.flags};
    const QDateTime now = clock().now();
    // Request r1 gives the card id "approval-r1". The duplicate checks below and dropApprovalCard
    // rely on the same form, so it must change in all of these places together.
    const Message card =
            requestCard(u"approval-" + requestID, agentName,
                        agentAvatarURL(event.agent, agentName, std::nullopt), action, now);

    // Shared by the two on-screen cases below: the named session is the one shown, or a live turn
    // takes a request that names no session.
    const auto showOnScreen = [&] {
        m_activeRequestIDs.insert(requestID);
        updateMessages([&](MessageList &messages) { placeRequestCard(messages, card, now); });
        requestScroll(QString::fromLatin1(scrollToBottomAnchor));
    };
    if (hasSession) {
        const QString key = u"session:" + *event.sessionID;
        // With no conversation key the comparison is false, and the card goes to the saved state
        // of the named session.
        if (currentSessionScopeKey() == key) {
            // The turn's own stream may have placed the card first; returning here skips the
            // island and the notification as well.
            if (containsMessage(card.id))
                return;
            showOnScreen();
        } else {
            // Out of view, the card waits in the state saved under the session's key. Nothing
            // scrolls, because the transcript on screen is unchanged.
            m_activeRequestIDs.insert(requestID);
            appendMessageToInFlightState(card, key);
        }
    } else {
        // Without a session there is no key to save the card under, so a request that belongs to
        // no live turn ends here, with no island card and no notification.
        if (containsMessage(card.id) || !liveTurnOnScreen)
            return;
        showOnScreen();
    }

    // Requests of a messaging channel are answered there.
    const QString source = event.source.value_or(QString());
    // An empty source and the two named ones go on to the island. Other sources stop here, after
    // their card has been placed in the conversation.
    if (!source.isEmpty() && source != u"dadeziz" && source != u"schedule")
        return;
    if (m_islandAgentSink) {
        IslandApprovalRequest island;
        // Without a session the island card gets an id made from the request, such as
        // "request-r1", so two such requests do not share one.
        island.sessionID = hasSession ? *event.sessionID : u"request-" + requestID;
        island.title = agentName;
        island.tool = event.tool;
        island.detail = ApprovalArgsParser::parse(event.tool, event.args).displayLabel;
        island.requestID = requestID;
        island.flags = event.flags;
        island.agent = event.agent;
        island.authoritative = false;
        island.kind = islandSourceTag(event.source);
        m_islandAgentSink->presentApproval(island);
    }
    // The identifier equals the card's message id, so both can be traced to the same request.
    notifyRequestInBackground(
            requestID, event.sessionID,
            {u"approval-" + requestID,
             formatTemplate(localized("notification.approval.title", u"%@ needs your approval"),
                            agentName),
             formatTemplate(localized("notification.approval.body", u"Allow %@ to run?"),
                            event.tool),
             requestNotificationSound(), requestUserInfo(event.agent, event.sessionID)});
}

// Follows handleApprovalRequest, with differences: a question without a session is placed on
// screen even when no turn is live there, and it gets a row only if the engine names the session.
void DaemonChatViewModel::handleQuestionRequest(const DaemonEvent::QuestionRequest &event)
{
    const QString &requestID = event.requestID;
    const bool hasSession = nonEmpty(event.sessionID);
    if (m_resolvedQuestionRequestIDs.contains(requestID))
        return;
    if (isKnownRequest(m_questionRequestRowIDs, requestID, event.sessionID))
        return;
    if (m_activeQuestionRequestIDs.contains(requestID))
        return;
    if (hasSession)
        bindQuestionRequestRow(requestID, *event.sessionID);

    const OptionalString displayName = event.agent ? agentDisplayName(*event.agent) : std::nullopt;
    const QString agentName = displayName.value_or(localized("Agent", u"Agent"));
    const QuestionInfo info {requestID, event.questions, event.autoResolutionMs};
    AgentAction action;
    action.type = AgentAction::ActionType::question;
    action.label = agentName;
    action.question = info;
    const Message card = requestCard(u"question-" + requestID, agentName,
                                     agentAvatarURL(event.agent, agentName, std::nullopt), action,
                                     clock().now());

    // Empty without a session. The test below reads hasSession first, so the empty key is not used
    // for saving.
    const QString key = hasSession ? u"session:" + *event.sessionID : QString();
    if (hasSession && currentSessionScopeKey() != key) {
        m_activeQuestionRequestIDs.insert(requestID);
        appendMessageToInFlightState(card, key);
    } else {
        if (containsMessage(card.id))
            return;
        m_activeQuestionRequestIDs.insert(requestID);
        updateMessages(
                [&](MessageList &messages) { placeRequestCard(messages, card, clock().now()); });
        requestScroll(QString::fromLatin1(scrollToBottomAnchor));
    }

    // Here the bucket decides rather than the source name: a question outside the scheduled and
    // direct buckets stays a card only.
    const ChannelBucket bucket = classifyChannelBucket(event.source.value_or(QString()));
    if (bucket != ChannelBucket::scheduled && bucket != ChannelBucket::direct)
        return;
    if (m_islandAgentSink) {
        IslandInteractionRequest island;
        island.sessionID = hasSession ? *event.sessionID : u"request-" + requestID;
        island.title = agentName;
        island.interaction = info;
        island.agent = event.agent;
        island.authoritative = false;
        island.kind = islandSourceTag(event.source);
        m_islandAgentSink->presentInteraction(island);
    }
    notifyRequestInBackground(
            requestID, event.sessionID,
            {u"question-" + requestID,
             formatTemplate(localized("notification.question.title", u"%@ has a question"),
                            agentName),
             questionNotificationBody(event.questions), requestNotificationSound(),
             requestUserInfo(event.agent, event.sessionID)});
}

// Ends the bookkeeping of a decided request in whichever pair of tables is passed, and returns the
// row it belonged to, or nullopt if it had none. The island is told even when no row is known.
DaemonChatViewModel::OptionalString
DaemonChatViewModel::forgetResolvedRequest(StringMap &rows, StringSet &active,
                                           const QString &requestID)
{
    if (m_islandAgentSink)
        m_islandAgentSink->resolveRequest(requestID);
    active.remove(requestID);
    // Read before the release below, since the caller needs the row afterwards to clean up.
    const OptionalString row =
            rows.contains(requestID) ? OptionalString(rows.value(requestID)) : std::nullopt;
    releaseRequestRow(rows, requestID);
    return row;
}

// The order matters: the request leaves the tables, its card becomes an answered one, and the
// clean-up comes last because it asks whether the row still waits for something.
void DaemonChatViewModel::handleApprovalResolved(const DaemonEvent::ApprovalResolved &event)
{
    const OptionalString row =
            forgetResolvedRequest(m_approvalRequestRowIDs, m_activeRequestIDs, event.requestID);
    keepAnsweredApprovalCard(event.requestID, event.decision);
    cleanUpResolvedRow(row);
}

void DaemonChatViewModel::handleQuestionResolved(const DaemonEvent::QuestionResolved &event)
{
    const OptionalString row = forgetResolvedRequest(m_questionRequestRowIDs,
                                                     m_activeQuestionRequestIDs, event.requestID);
    // No answer is handed on for a question, so its card is kept with nullopt.
    keepAnsweredQuestionCard(event.requestID, std::nullopt);
    cleanUpResolvedRow(row);
}

// Keeps the background state while something still needs it: another open request in the row, or a
// running turn under a real or pending id. With two approvals open in an otherwise idle s1, the
// first decision leaves the state and the second clears it.
void DaemonChatViewModel::cleanUpResolvedRow(const OptionalString &row)
{
    if (!nonEmpty(row) || isRowAwaitingInteraction(*row) || m_runningSessionIDs.contains(*row)
        || m_runningPendingSessionIDs.contains(*row))
        return;
    clearBackgroundState(*row);
}

void DaemonChatViewModel::handleApprovalNotice(const DaemonEvent::ApprovalNotice &event)
{
    // Wording known for the code wins over the engine's own message; if both are missing, no toast
    // appears.
    const QString text = approvalNoticeText(event.code, event.tool).value_or(event.message);
    if (text.isEmpty())
        return;
    // The text is the engine's: the toast shows it as plain text.
    Q_EMIT platform::AppNotifications::shared().vdApprovalNotice(QVariantMap {
            {QStringLiteral("severity"), event.severity}, {QStringLiteral("message"), text}});
}

// Returns nullopt for a missing, empty or unknown code, which tells the caller to fall back on the
// engine's message.
DaemonChatViewModel::OptionalString
DaemonChatViewModel::approvalNoticeText(const OptionalString &code, const OptionalString &tool)
{
    if (!nonEmpty(code))
        return std::nullopt;
    // "%@" is replaced as plain text (every occurrence): a tool name is never
    // read as a template.
    const QString toolName = tool.value_or(QString());
    // With tool "bash" the text starts "bash requires fresh approval"; a missing tool replaces the
    // placeholder with nothing, so no raw "%@" is shown.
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

} // namespace vantor
