// The engine's global event stream in the chat: the model's subscription and
// the dispatch that hands each event to the conversation on screen, the
// background statuses, the island or the rules of its own kind.

#include "chat/model/DaemonChatViewModel.h"

#include "core/RunStatus.h"
#include "engine/streams/EventStreamClient.h"
#include "platform/Log.h"

#include <QFileInfo>
#include <QUrl>

namespace vantor {

// Takes events from one engine subscription in order and routes each by its type, either to a
// handler or straight into the model's state. Many events name a session, and that decides the
// path: for the session on screen, tool and text events raise a live status and schedule a
// transcript refresh, while for other sessions they update a background status. Several kinds are
// skipped while the session's foreground stream is live. Deliverables are checked against the file
// system and kept per session. Subscribing again cancels the previous subscription first, so the
// model holds at most one.
VANTOR_DECLARE_LOG(lcChatModel)

// ---- The subscription.

void DaemonChatViewModel::subscribeToEngineEvents(EventStreamClient *client)
{
    cancelEngineEventSubscription();
    // Placed ahead of the null check, so the wake signal is connected even when there is no client
    // to subscribe to.
    m_skillRecommendations->connectWakeSignal();
    if (!client)
        return;
    // Owned by the model: it ends, and leaves the client, with the model.
    EventStreamSubscription *subscription = client->subscribe(this);
    m_engineEventSubscription = subscription;
    connect(subscription, &EventStreamSubscription::eventsAvailable, this,
            &DaemonChatViewModel::drainEngineEvents);
    // The subscription is captured for comparison: a late end from one that was replaced must not
    // clear its successor. It is deleted later rather than here because this runs inside a signal
    // it is emitting.
    connect(subscription, &EventStreamSubscription::ended, this, [this, subscription] {
        // The client shut down or dropped us: the loop is over.
        if (m_engineEventSubscription == subscription)
            m_engineEventSubscription.clear();
        subscription->deleteLater();
    });
}

void DaemonChatViewModel::cancelEngineEventSubscription()
{
    EventStreamSubscription *subscription = m_engineEventSubscription.data();
    // The member is cleared before cancelling, so code that runs during the cancellation, the
    // drain loop included, no longer finds this subscription.
    m_engineEventSubscription.clear();
    if (!subscription)
        return;
    // Buffered events go with it; nothing more is dispatched.
    subscription->cancel();
    delete subscription;
}

void DaemonChatViewModel::drainEngineEvents()
{
    // One event at a time, in arrival order. A dispatch may end or replace
    // the subscription: the next event is taken only from the one still held.
    while (EventStreamSubscription *subscription = m_engineEventSubscription.data()) {
        std::optional<DaemonEvent> event = subscription->next();
        // An empty answer means nothing is buffered now; the next eventsAvailable signal starts
        // the loop again.
        if (!event)
            return;
        handleDaemonEvent(*event);
    }
}

// ---- The dispatch.

void DaemonChatViewModel::handleDaemonEvent(const DaemonEvent &event)
{
    using E = DaemonEvent;
    const auto hasSession = [](const std::optional<QString> &id) { return id.has_value(); };
    // The type tests are resolved at compile time for each alternative, so a branch may use fields
    // that only its own event has. An alternative without a branch is accepted and does nothing. A
    // return inside the visitor ends the handling of this one event only, not the drain loop.
    std::visit(
            [&](const auto &e) {
                using T = std::decay_t<decltype(e)>;
                if constexpr (std::is_same_v<T, E::MessageReceived>) {
                    handleMessageReceived(e);
                } else if constexpr (std::is_same_v<T, E::AgentReply>) {
                    handleAgentReply(e);
                } else if constexpr (std::is_same_v<T, E::ApprovalRequest>) {
                    handleApprovalRequest(e);
                } else if constexpr (std::is_same_v<T, E::ApprovalResolved>) {
                    handleApprovalResolved(e);
                } else if constexpr (std::is_same_v<T, E::QuestionRequest>) {
                    handleQuestionRequest(e);
                } else if constexpr (std::is_same_v<T, E::QuestionResolved>) {
                    handleQuestionResolved(e);
                } else if constexpr (std::is_same_v<T, E::ApprovalNotice>) {
                    handleApprovalNotice(e);
                } else if constexpr (std::is_same_v<T, E::AgentError>) {
                    handleAgentError(e);
                } else if constexpr (std::is_same_v<T, E::HeartbeatAlert>) {
                    handleHeartbeatAlert(e);
                } else if constexpr (std::is_same_v<T, E::ToolStatus>) {
                    handleToolStatus(e);
                } else if constexpr (std::is_same_v<T, E::AssistantText>) {
                    handleAssistantText(e);
                } else if constexpr (std::is_same_v<T, E::SuggestionReady>) {
                    handleSuggestionReady(e);
                } else if constexpr (std::is_same_v<T, E::Usage>) {
                    // Usage without a session has no place to be counted and is dropped.
                    if (hasSession(e.sessionID))
                        applyUsageEvent(*e.sessionID, std::nullopt,
                                        UsageSnapshot {e.inputTokens, e.outputTokens,
                                                       e.cacheReadTokens, e.costUSD, e.model});
                } else if constexpr (std::is_same_v<T, E::CloudAgent>) {
                    // An event from the global stream is passed over while the foreground stream
                    // of the same session is live. The cloud progress and plan branches, tool
                    // status and assistant text keep the same rule, so a new background update of
                    // this kind should too.
                    if (hasSession(e.sessionID) && !isForegroundStreamLive(*e.sessionID))
                        applyCloudAgentEvent(*e.sessionID, std::nullopt, e.agentID, e.status,
                                             runStatusDisplayText(e.agentID, e.status, e.message));
                } else if constexpr (std::is_same_v<T, E::CloudProgress>) {
                    if (hasSession(e.sessionID) && !isForegroundStreamLive(*e.sessionID))
                        applyTaskProgress(*e.sessionID, std::nullopt, e.completed, e.total);
                } else if constexpr (std::is_same_v<T, E::CloudPlan>) {
                    if (hasSession(e.sessionID) && !isForegroundStreamLive(*e.sessionID))
                        applyCloudPlanEvent(*e.sessionID, std::nullopt, e.planType, e.content,
                                            e.needsReview);
                } else if constexpr (std::is_same_v<T, E::RunStatus>) {
                    if (hasSession(e.sessionID)) {
                        // Worked out once, outside the callback that applies it. Run status has no
                        // foreground check, so it is applied while a foreground stream is live as
                        // well.
                        const RunState state = runStateForEvent(e.code, e.detail);
                        updateSessionStatus(*e.sessionID, std::nullopt,
                                            [&state](StreamingStatus &status) {
                                                applyRunState(status, state);
                                            });
                    }
                } else if constexpr (std::is_same_v<T, E::Notification>) {
                    handleEngineNotification(e);
                } else if constexpr (std::is_same_v<T, E::ScheduleRun>) {
                    handleScheduleRun(e);
                } else if constexpr (std::is_same_v<T, E::ShareProgress>) {
                    applyShareProgress(e.taskID, e.sessionID, e.phase, e.url, e.uploadId, e.error);
                } else if constexpr (std::is_same_v<T, E::AuthStateChanged>) {
                    m_skillRecommendations->handleAuthStateChanged(e.snapshot);
                } else if constexpr (std::is_same_v<T, E::SessionTitleUpdated>) {
                    // While a rename of this session is in flight the event is ignored, since its
                    // title could overwrite the name just given. A session without an entry counts
                    // as zero.
                    if (m_inFlightSessionRenameCounts.value(e.sessionID) > 0)
                        return;
                    if (e.title.trimmed().isEmpty())
                        return;
                    if (m_currentSessionID == e.sessionID) {
                        // The heading takes only a meaningful title and otherwise keeps the one it
                        // has, while the sidebar row below takes the event's title as it came.
                        if (const OptionalString title = meaningfulSessionTitle(e.title))
                            setCurrentSessionTitle(title);
                    }
                    // A copy is edited and handed back whole, so the change passes through the
                    // same path as a full list update, with its removal of duplicates and title
                    // lookup. If no row matches, or the row already has this title, nothing is
                    // published.
                    QList<DaemonSession> sessions = sidebarSessionPager().sessions;
                    for (DaemonSession &session : sessions) {
                        if (session.id != e.sessionID || session.title == e.title)
                            continue;
                        session = session.withTitleAndMessageCount(e.title, session.msgCount);
                        replaceSidebarSessions(sessions);
                        break;
                    }
                } else if constexpr (std::is_same_v<T, E::Deliverable>) {
                    handleDeliverable(e);
                } else if constexpr (std::is_same_v<T, E::SkillRecommendation>) {
                    m_skillRecommendations->handleSkillRecommendationEvent(e.recommendation);
                } else if constexpr (std::is_same_v<T, E::WorkPlanUpdated>) {
                    applyWorkPlanUpdate(e.plan, e.sessionID);
                }
                // Computer-use activity has its own consumers.
            },
            event.value);
}

QList<SessionResource> DaemonChatViewModel::currentLiveDeliverables() const
{
    if (!m_currentSessionID)
        return {};
    return m_liveDeliverables.value(*m_currentSessionID);
}

void DaemonChatViewModel::ensureLiveStatusOnScreen(const OptionalString &owner)
{
    // A status already on screen is kept, and a send in progress is left to manage its own.
    // Callers therefore cannot assume that a status exists afterwards.
    if (m_streamingStatus || isSending())
        return;
    m_backgroundProcessing = true;
    StreamingStatus fresh;
    // The owner decides where the status shows: visibleStreamingStatus lets one without an owner
    // through for whichever session is current, but one with an owner only for that session.
    fresh.ownerSessionID = owner;
    setStreamingStatus(fresh);
}

void DaemonChatViewModel::handleToolStatus(const DaemonEvent::ToolStatus &event)
{
    if (!event.sessionID)
        return;
    const QString &sessionID = *event.sessionID;
    // The work plan tool is left out here; plans reach the model through applyWorkPlanUpdate
    // instead.
    if (event.name == DaemonWorkPlan::setWorkPlanToolName || isForegroundStreamLive(sessionID))
        return;
    ToolStatusChange change;
    change.name = event.name;
    change.statusWord = event.status;
    // The error flag outranks the status word, so a failed call is recorded as denied whatever its
    // word says.
    change.runStatus = event.isError ? ToolRunStatus::denied : toolRunStatus(event.status);
    change.elapsed = event.elapsed;
    change.isError = event.isError;
    const auto cut = [](const OptionalString &text) -> OptionalString {
        if (!text)
            return std::nullopt;
        // The limit counts UTF-8 bytes, not characters: 5000 ASCII letters come out as 4096.
        // Missing text stays missing instead of becoming empty.
        return truncatedToUTF8Bytes(*text, 4096);
    };
    change.args = cut(event.args);
    change.preview = cut(event.preview);
    change.toolUseId = event.toolUseId;
    // Only a session that is not on screen gets the change itself; for the current one the details
    // built above are not used.
    if (m_currentSessionID != sessionID) {
        applyToolStatusEvent(sessionID, std::nullopt, change);
        return;
    }
    // The refreshed transcript brings the tool block itself.
    ensureLiveStatusOnScreen();
    // The status may still be absent when a send is in progress, and the update dereferences it,
    // so the check is needed. Testing the flag as well avoids a needless update for each further
    // browser event in the turn.
    if (isBrowserTool(event.name) && m_streamingStatus
        && !m_streamingStatus->browserToolUsedThisTurn)
        updateStreamingStatus(
                [](OptionalStreamingStatus &status) { status->browserToolUsedThisTurn = true; });
    scheduleCurrentSessionRefresh();
}

void DaemonChatViewModel::handleAssistantText(const DaemonEvent::AssistantText &event)
{
    if (!event.sessionID)
        return;
    const QString &sessionID = *event.sessionID;
    if (isForegroundStreamLive(sessionID))
        return;
    // On screen the event's text is not shown directly, since the scheduled refresh fetches it
    // with the transcript. Elsewhere only a preview of its first line, limited to 100, goes into
    // the background status.
    if (m_currentSessionID == sessionID) {
        ensureLiveStatusOnScreen(sessionID);
        scheduleCurrentSessionRefresh();
        return;
    }
    applyAssistantTextEvent(sessionID, event.agent, firstLinePreview(event.text, 100));
}

void DaemonChatViewModel::handleSuggestionReady(const DaemonEvent::SuggestionReady &event)
{
    if (event.text.isEmpty())
        return;
    // The key is built from the event's session and agent, not from the current selection, so a
    // suggestion for a background session is stored under that session.
    const QString key = sessionScopeKey(event.sessionID, event.agent, std::nullopt);
    updateSessionPromptSuggestions(
            [&](PromptSuggestionStore &store) { store.setValue(event.text, key); });
    if (m_islandAgentSink)
        m_islandAgentSink->setSuggestedReply(event.sessionID, event.text, event.agent);
}

void DaemonChatViewModel::handleDeliverable(const DaemonEvent::Deliverable &event)
{
    // Only a real, regular file named by its canonical absolute path becomes
    // a file link; anything else (relative, "..", a link, a folder, a device)
    // is dropped. The file is opened only when the user asks, never run.
    const QFileInfo file(event.path);
    // isFile() follows links, so a link to a regular file would pass it; the comparison with the
    // canonical path is what rejects links. It also rejects "/tmp/a/../b.txt", whose canonical
    // form is "/tmp/b.txt".
    if (event.sessionID.isEmpty() || !file.isAbsolute() || !file.isFile()
        || file.canonicalFilePath() != event.path) {
        qCInfo(lcChatModel).noquote()
                << platform::LogLine(QStringLiteral("chat"),
                                     QStringLiteral("deliverable skipped: not a plain file"))
                           .kv(u"session", event.sessionID)
                           .kv(u"id", event.id)
                           .text();
        return;
    }
    QString messageID;
    // The deliverable is tied to the last assistant message only when its session is on screen and
    // no send is running; otherwise the link stays empty.
    if (m_currentSessionID == event.sessionID && !isSending())
        messageID = lastAssistantTextMessageID().value_or(QString());
    SessionResource resource;
    resource.id = event.id;
    // The MIME prefix picks the kind: "image/png" becomes an image, "application/pdf" a file.
    resource.kind = event.mime.startsWith(u"image/") ? SessionResource::Kind::image
                                                     : SessionResource::Kind::file;
    resource.source = SessionResource::Source::deliverable;
    resource.url = QUrl::fromLocalFile(event.path).toString();
    resource.filePath = event.path;
    resource.mimeType = event.mime;
    resource.title = event.title;
    resource.messageID = messageID;
    resource.timestamp = clock().now();
    QList<SessionResource> list = m_liveDeliverables.value(event.sessionID);
    const auto same = std::find_if(list.begin(), list.end(),
                                   [&](const SessionResource &r) { return r.id == resource.id; });
    // A repeated ID replaces the entry in place, so its position in the list holds. A message link
    // already known wins over the new one: if the first event was tied to "m4" and the repeat
    // arrives when "m7" is last, it stays with "m4". An empty link is filled by the repeat.
    if (same != list.end()) {
        if (!same->messageID.isEmpty())
            resource.messageID = same->messageID;
        *same = resource;
    } else {
        list.append(resource);
    }
    updateLiveDeliverables([&](DeliverableMap &map) { map.insert(event.sessionID, list); });
    // Raised after the map is updated, so whoever reacts to the tick reads the new list. Replacing
    // an entry raises it too.
    setDeliverableTick(m_deliverableTick + 1);
}

} // namespace vantor
