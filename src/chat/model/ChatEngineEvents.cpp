// The engine's global event stream in the chat: the subscription, the
// dispatch that hands each event to the conversation on screen, the
// background statuses, the island or the rules of its own kind, and the
// results of runs the app did not start in the foreground (replies and
// failures, the phases of scheduled runs, heartbeats, the engine's own
// notifications and messages that reached a session through a messaging
// channel). Bounded memories keep a run from being announced, or a message
// handled, twice.

#include "chat/model/ChatEngineEvents.h"

#include "chat/model/DaemonChatViewModel.h"
#include "chat/streaming/AgentFailureTexts.h"
#include "core/RunStatus.h"
#include "core/Text.h"
#include "engine/history/SessionIdentityRegistry.h"
#include "engine/streams/EventStreamClient.h"
#include "engine/streams/LocalEchoSuppressor.h"
#include "platform/Log.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QUrl>
#include <QUuid>

namespace vantor {

VANTOR_DECLARE_LOG(lcChatModel)

namespace {

// Absent and empty text count alike here, so callers may dereference the value after a true
// result. The dispatch's own hasSession is looser: it tests presence alone and lets an empty id
// through.
bool nonEmpty(const std::optional<QString> &text)
{
    return text && !text->isEmpty();
}

// Supplies the reason the island shows beside a partial result. The general "Partial result"
// wording goes along as the fallback for the failure code's own text, and the code itself may be
// absent.
QString partialReason(const std::optional<QString> &failureCode)
{
    return localizedAgentPartialText(
            failureCode, EventTextHelpers::localized("island.row.partial", u"Partial result"));
}

// The reply and the failure of a scheduled run both attach this map to their system notification.
// handleEngineNotification builds its map under the same three keys, so a change of key here has
// to be made there as well.
QVariantMap scheduleUserInfo(const QString &sessionID, const QString &agent)
{
    return {{QStringLiteral("sessionID"), sessionID},
            {QStringLiteral("agent"), agent},
            {QStringLiteral("kind"), QStringLiteral("schedule")}};
}

} // namespace

// Both arguments are kept as references, not copies, so the model and the host must outlive this
// object.
ChatEngineEvents::ChatEngineEvents(DaemonChatViewModel &model, ChatEngineEventsHost &host)
    : m_model(model)
    , m_host(host)
{
}

// The subscription is a child of the part: it ends, and leaves the client,
// with it.
ChatEngineEvents::~ChatEngineEvents() = default;

// ---- The subscription.

void ChatEngineEvents::subscribeToEngineEvents(EventStreamClient *client)
{
    // The old subscription goes first, even when the client is null, so calling this again
    // replaces the stream instead of dispatching each event twice. With a null client the wake
    // signal is still connected and the part is left unsubscribed.
    cancelEngineEventSubscription();
    m_model.skillRecommendations()->connectWakeSignal();
    if (!client)
        return;
    // Owned by the part: it ends, and leaves the client, with the model.
    EventStreamSubscription *subscription = client->subscribe(this);
    // Held before the signals are connected, since drainEngineEvents reads from this pointer and
    // not from the sender.
    m_engineEventSubscription = subscription;
    connect(subscription, &EventStreamSubscription::eventsAvailable, this,
            &ChatEngineEvents::drainEngineEvents);
    // The comparison matters when an older subscription reports its end late: by then the member
    // may already hold a replacement, which must not be cleared. The object that ended is released
    // with deleteLater because this runs inside its own signal.
    connect(subscription, &EventStreamSubscription::ended, this, [this, subscription] {
        // The client shut down or dropped us: the loop is over.
        if (m_engineEventSubscription == subscription)
            m_engineEventSubscription.clear();
        subscription->deleteLater();
    });
}

void ChatEngineEvents::cancelEngineEventSubscription()
{
    // The member is emptied before the subscription is cancelled and deleted. A drain loop further
    // up the call stack then finds null and stops, and an "ended" signal raised by the cancel no
    // longer matches the held subscription.
    EventStreamSubscription *subscription = m_engineEventSubscription.data();
    m_engineEventSubscription.clear();
    if (!subscription)
        return;
    // Buffered events go with it; nothing more is dispatched.
    subscription->cancel();
    delete subscription;
}

void ChatEngineEvents::drainEngineEvents()
{
    // One event at a time, in arrival order. A dispatch may end or replace
    // the subscription: the next event is taken only from the one still held.
    while (EventStreamSubscription *subscription = m_engineEventSubscription.data()) {
        // The event is moved out into a local value, so it stays valid through its dispatch even
        // if that dispatch deletes the subscription it came from. An empty result means the buffer
        // is drained, and the next eventsAvailable signal starts the loop again.
        std::optional<DaemonEvent> event = subscription->next();
        if (!event)
            return;
        handleDaemonEvent(*event);
    }
}

// ---- The dispatch.

void ChatEngineEvents::handleDaemonEvent(const DaemonEvent &event)
{
    using E = DaemonEvent;
    const auto hasSession = [](const std::optional<QString> &id) { return id.has_value(); };
    // The branch is chosen at compile time for each alternative of the variant, which is why a
    // branch may use fields that other event types lack. An alternative without a branch compiles
    // and is silently ignored, so a new event type needs its branch added here by hand. A return
    // inside the lambda ends only the handling of this one event.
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
                    // Usage is applied whether or not a foreground stream is live for the session,
                    // unlike the three cloud events below, which are left out while one is.
                    if (hasSession(e.sessionID))
                        applyUsageEvent(*e.sessionID, std::nullopt,
                                        UsageSnapshot {e.inputTokens, e.outputTokens,
                                                       e.cacheReadTokens, e.costUSD, e.model});
                } else if constexpr (std::is_same_v<T, E::CloudAgent>) {
                    if (hasSession(e.sessionID) && !m_model.isForegroundStreamLive(*e.sessionID))
                        applyCloudAgentEvent(*e.sessionID, std::nullopt, e.agentID, e.status,
                                             runStatusDisplayText(e.agentID, e.status, e.message));
                } else if constexpr (std::is_same_v<T, E::CloudProgress>) {
                    if (hasSession(e.sessionID) && !m_model.isForegroundStreamLive(*e.sessionID))
                        applyTaskProgress(*e.sessionID, std::nullopt, e.completed, e.total);
                } else if constexpr (std::is_same_v<T, E::CloudPlan>) {
                    if (hasSession(e.sessionID) && !m_model.isForegroundStreamLive(*e.sessionID))
                        applyCloudPlanEvent(*e.sessionID, std::nullopt, e.planType, e.content,
                                            e.needsReview);
                } else if constexpr (std::is_same_v<T, E::RunStatus>) {
                    if (hasSession(e.sessionID)) {
                        // The state is worked out once, and the callback holds it by reference, so
                        // the callback must run before updateSessionStatus returns and must not be
                        // stored for later.
                        const RunState state = runStateForEvent(e.code, e.detail);
                        updateSessionStatus(*e.sessionID, std::nullopt,
                                            [&state](StreamingStatus &status) {
                                                DaemonChatViewModel::applyRunState(status, state);
                                            });
                    }
                } else if constexpr (std::is_same_v<T, E::Notification>) {
                    handleEngineNotification(e);
                } else if constexpr (std::is_same_v<T, E::ScheduleRun>) {
                    handleScheduleRun(e);
                } else if constexpr (std::is_same_v<T, E::ShareProgress>) {
                    m_model.shareTasks()->applyShareProgress(e.taskID, e.sessionID, e.phase, e.url,
                                                             e.uploadId, e.error);
                } else if constexpr (std::is_same_v<T, E::AuthStateChanged>) {
                    m_model.skillRecommendations()->handleAuthStateChanged(e.snapshot);
                } else if constexpr (std::is_same_v<T, E::SessionTitleUpdated>) {
                    // While the user's own rename is under way, a title from the engine is
                    // ignored, since it would overwrite the new name on screen and in the sidebar.
                    if (m_model.sessionActions()->isRenameInFlight(e.sessionID))
                        return;
                    if (e.title.trimmed().isEmpty())
                        return;
                    // The title on screen is kept apart from the sidebar list, so each is updated
                    // by itself. A session that is open but not in the loaded sidebar page still
                    // gets its new title this way.
                    if (m_model.currentSessionID() == e.sessionID) {
                        if (const OptionalString title = meaningfulSessionTitle(e.title))
                            m_model.setCurrentSessionTitle(title);
                    }
                    // This is a copy of the list, edited and handed back whole. It is handed back
                    // only if the session is found with a different title, so a repeated title
                    // event leaves the sidebar untouched. The message count is passed through
                    // unchanged.
                    QList<DaemonSession> sessions =
                            m_model.sidebarSessions()->sidebarSessionPager().sessions;
                    for (DaemonSession &session : sessions) {
                        if (session.id != e.sessionID || session.title == e.title)
                            continue;
                        session = session.withTitleAndMessageCount(e.title, session.msgCount);
                        m_model.replaceSidebarSessions(sessions);
                        break;
                    }
                } else if constexpr (std::is_same_v<T, E::Deliverable>) {
                    handleDeliverable(e);
                } else if constexpr (std::is_same_v<T, E::SkillRecommendation>) {
                    m_model.skillRecommendations()->handleSkillRecommendationEvent(
                            e.recommendation);
                } else if constexpr (std::is_same_v<T, E::WorkPlanUpdated>) {
                    m_model.workPlans()->applyWorkPlanUpdate(e.plan, e.sessionID);
                }
                // Computer-use activity has its own consumers.
            },
            event.value);
}

// Shows a status for work the app learns of through events. A status already present, or a send in
// progress, is left as it is, so repeated tool and text events do not reset what the status has
// gathered.
void ChatEngineEvents::ensureLiveStatusOnScreen(const OptionalString &owner)
{
    if (m_model.streamingStatus() || m_model.isSending())
        return;
    // Marks the status as raised by background work. handleAgentReply and handleAgentError lower
    // the flag together with the status when the run ends, so the two should be changed as a pair.
    m_backgroundProcessing = true;
    StreamingStatus fresh;
    fresh.ownerSessionID = owner;
    m_model.setStreamingStatus(fresh);
}

void ChatEngineEvents::handleToolStatus(const DaemonEvent::ToolStatus &event)
{
    if (!event.sessionID)
        return;
    const QString &sessionID = *event.sessionID;
    // The tool that sets the work plan is not shown as a running tool; the plan itself arrives
    // through WorkPlanUpdated. Sessions with a live foreground stream are skipped as well, so that
    // the same tool call is not reported along two paths.
    if (event.name == DaemonWorkPlan::setWorkPlanToolName
        || m_model.isForegroundStreamLive(sessionID))
        return;
    ToolStatusChange change;
    change.name = event.name;
    change.statusWord = event.status;
    // The error flag wins over the status word: an event with isError set becomes denied whatever
    // its status says.
    change.runStatus = event.isError ? ToolRunStatus::denied : toolRunStatus(event.status);
    change.elapsed = event.elapsed;
    change.isError = event.isError;
    // Limits the arguments and the preview to 4096 bytes each, counted in UTF-8 and not in
    // characters: text made only of "é", two bytes each, keeps at most 2048 of them. Absent text
    // stays absent and does not become empty.
    const auto cut = [](const OptionalString &text) -> OptionalString {
        if (!text)
            return std::nullopt;
        return truncatedToUTF8Bytes(*text, 4096);
    };
    change.args = cut(event.args);
    change.preview = cut(event.preview);
    change.toolUseId = event.toolUseId;
    // Off screen, the change is kept in the session's background status. On screen it is not
    // applied; a refresh of the transcript is scheduled instead.
    if (m_model.currentSessionID() != sessionID) {
        applyToolStatusEvent(sessionID, std::nullopt, change);
        return;
    }
    // The refreshed transcript brings the tool block itself.
    ensureLiveStatusOnScreen();
    // This comes after ensureLiveStatusOnScreen so that there is normally a status to mark. The
    // check for one is still needed, because that call adds none while a send is in progress, and
    // the callback dereferences the status without a test of its own. The flag is set once per
    // status, which spares an update for each further browser call.
    if (DaemonChatViewModel::isBrowserTool(event.name) && m_model.streamingStatus()
        && !m_model.streamingStatus()->browserToolUsedThisTurn)
        m_model.updateStreamingStatus([](DaemonChatViewModel::OptionalStreamingStatus &status) {
            status->browserToolUsedThisTurn = true;
        });
    m_model.scheduleCurrentSessionRefresh();
}

void ChatEngineEvents::handleAssistantText(const DaemonEvent::AssistantText &event)
{
    if (!event.sessionID)
        return;
    const QString &sessionID = *event.sessionID;
    if (m_model.isForegroundStreamLive(sessionID))
        return;
    // On screen, the event's text is not used: the refreshed transcript brings it. Off screen,
    // only a preview of the first line, limited to 100, goes into the background status.
    if (m_model.currentSessionID() == sessionID) {
        ensureLiveStatusOnScreen(sessionID);
        m_model.scheduleCurrentSessionRefresh();
        return;
    }
    applyAssistantTextEvent(sessionID, event.agent, firstLinePreview(event.text, 100));
}

void ChatEngineEvents::handleSuggestionReady(const DaemonEvent::SuggestionReady &event)
{
    if (event.text.isEmpty())
        return;
    // The suggestion is filed under the scope key made from the session and the agent, so it
    // belongs to that conversation even if another one is on screen when it arrives. The island
    // gets the same text, if there is one.
    const QString key =
            DaemonChatViewModel::sessionScopeKey(event.sessionID, event.agent, std::nullopt);
    m_model.starterPrompts()->updateSessionPromptSuggestions(
            [&](DaemonChatViewModel::PromptSuggestionStore &store) {
                store.setValue(event.text, key);
            });
    if (m_model.islandAgentSink())
        m_model.islandAgentSink()->setSuggestedReply(event.sessionID, event.text, event.agent);
}

void ChatEngineEvents::handleDeliverable(const DaemonEvent::Deliverable &event)
{
    // Only a real, regular file named by its canonical absolute path becomes
    // a file link; anything else (relative, "..", a link, a folder, a device)
    // is dropped. The file is opened only when the user asks, never run.
    const QFileInfo file(event.path);
    // isFile() follows symbolic links, so it is the comparison with the canonical path that turns
    // links away. A path such as "/a/../b.txt" resolves to "/b.txt", differs from the text given
    // and is dropped. A missing file already fails isFile().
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
    // While a send is in progress, the last assistant message may still be that of the previous
    // turn, so the file stays without a message until attachLiveDeliverables ties it to the reply.
    // The same goes for a session that is not on screen, whose transcript is not at hand.
    QString messageID;
    if (m_model.currentSessionID() == event.sessionID && !m_model.isSending())
        messageID = m_model.lastAssistantTextMessageID().value_or(QString());
    SessionResource resource;
    resource.id = event.id;
    resource.kind = event.mime.startsWith(u"image/") ? SessionResource::Kind::image
                                                     : SessionResource::Kind::file;
    resource.source = SessionResource::Source::deliverable;
    resource.url = QUrl::fromLocalFile(event.path).toString();
    resource.filePath = event.path;
    resource.mimeType = event.mime;
    resource.title = event.title;
    resource.messageID = messageID;
    resource.timestamp = m_model.clock().now();
    QList<SessionResource> list = m_model.deliverables()->liveDeliverables().value(event.sessionID);
    // Deliverables are unique by id within a session. A repeated event replaces the entry in its
    // old place, with the new title, path and time, but a message it was already tied to is kept,
    // so a late repeat cannot move the file to another reply.
    const auto same = std::find_if(list.begin(), list.end(),
                                   [&](const SessionResource &r) { return r.id == resource.id; });
    if (same != list.end()) {
        if (!same->messageID.isEmpty())
            resource.messageID = same->messageID;
        *same = resource;
    } else {
        list.append(resource);
    }
    // The list is stored before the tick moves, so whoever reads the table in answer to the tick
    // finds the new entry. The tick also moves when an entry is merely replaced.
    m_model.deliverables()->updateLiveDeliverables(
            [&](ChatDeliverables::DeliverableMap &map) { map.insert(event.sessionID, list); });
    m_model.deliverables()->setDeliverableTick(m_model.deliverables()->deliverableTick() + 1);
}

// ---- Run results.

void ChatEngineEvents::handleAgentReply(const DaemonEvent::AgentReply &event)
{
    // The work falls into three stages, and the order is deliberate. Closing the plan, updating
    // the island and clearing the background and queue state happen for every reply. An echo of
    // the app's own run then stops, and so does a reply to the session on screen whose own stream
    // is active. Only what passes both checks is recorded as a result, announced and refreshed. A
    // step moved across one of these returns changes which replies it applies to.
    const QString &sessionID = event.sessionID;
    m_model.skillRecommendations()->noteSkillRecommendationAgentReply(sessionID, event.source,
                                                                      event.text);
    m_model.workPlans()->markWorkPlanLocallyClosed(sessionID);

    const bool partial = DaemonEvent::isPartial(event.partial, event.failureCode);
    const QString preview = ChatNotifications::islandReplyPreview(event.text);
    const OptionalString tag = islandSourceTag(event.source);
    if (m_model.islandAgentSink()) {
        if (partial)
            m_model.islandAgentSink()->markSessionPartial(
                    sessionID, preview, partialReason(event.failureCode), event.agent, tag);
        else
            m_model.islandAgentSink()->markSessionDone(sessionID, preview, event.agent, tag);
    }
    // The run is over, so its background status goes, along with the messages shown as waiting in
    // its queue. This happens before the early returns below; otherwise an echoed reply would
    // leave the session marked as running.
    clearBackgroundState(sessionID);
    m_model.updateExternalQueuedMessageStore(
            [&](ExternalQueuedMessageStore &store) { store.removeAll(sessionID); });
    m_model.clearSidebarSessionInProgress(sessionID);

    if (isDadezizLocalEcho(sessionID, event.source, event.agent))
        return;
    // Scope keys of sessions have the form "session:" plus the id, so session "s1" gives
    // "session:s1". Both tests are needed: the reply must be for the conversation on screen, and
    // that conversation must still have an active stream, which then finishes the turn itself.
    const QString key = u"session:" + sessionID;
    if (m_model.currentSessionScopeKey() == key && m_model.streamRegistry()->hasActiveStream(key))
        return;
    const bool onScreen = m_model.currentSessionID() == sessionID;
    // A result counts as seen only if its session is the current one and the messages view is
    // visible; being the selected session behind another view is not enough.
    m_model.sessionResultMarks()->recordSessionResult(
            sessionID, onScreen && m_model.isMessagesViewVisible(), partial);

    if (event.source == u"schedule") {
        // The mark is taken out before the other conditions are looked at, so it is used up even
        // when no notification follows. Left in place, it would silence the next run of the same
        // session.
        const bool engineAnnounced = forgetEngineAnnouncedRun(sessionID);
        const bool hidden = m_model.islandAgentSink()
                && m_model.islandAgentSink()->shouldHideCompletionNotifications();
        if (!engineAnnounced && m_model.isSessionInBackground(sessionID) && !hidden) {
            // If the island plays sounds, the system notification is posted silently, so that one
            // result does not sound twice.
            const bool islandSounds =
                    m_model.islandAgentSink() && m_model.islandAgentSink()->shouldPlaySounds();
            m_model.notifications()->postSystemNotification(
                    QUuid::createUuid().toString(QUuid::WithoutBraces),
                    partial ? localized("notification.schedule.partial.title",
                                        u"Scheduled task finished with a partial result")
                            : localized("notification.schedule.done.title",
                                        u"Scheduled task finished"),
                    text::leftGraphemes(event.text, 100),
                    islandSounds ? platform::NotificationRequest::Sound::none
                                 : ChatNotifications::defaultNotificationSound(),
                    scheduleUserInfo(sessionID, event.agent));
        }
    }

    std::optional<UsageSnapshot> usage;
    if (onScreen && m_model.streamingStatus() && m_model.streamingStatus()->usage)
        usage = m_model.streamingStatus()->usage;
    else if (const auto background = m_backgroundStreamingStatuses.constFind(sessionID);
             background != m_backgroundStreamingStatuses.cend())
        usage = background->usage;
    if (usage) {
        UsageInfo info;
        // The total is input plus output: 1200 in and 300 out give 1500. Tokens read from the
        // cache are reported in their own field and are not added to it.
        info.inputTokens = usage->inputTokens;
        info.outputTokens = usage->outputTokens;
        info.totalTokens = usage->inputTokens + usage->outputTokens;
        info.costUsd = usage->costUSD;
        info.model = usage->model;
        info.cacheReadTokens = usage->cacheReadTokens;
        m_model.setPendingAssistantUsage(sessionID, info);
    }
    if (onScreen) {
        m_backgroundProcessing = false;
        // The status is dropped only after its usage has been copied into the pending usage above.
        // Done earlier, this would lose the token counts of the reply on screen.
        m_model.setStreamingStatus(std::nullopt);
    }
    clearBackgroundState(sessionID);
    // The app's own stream already showed a reply it finished.
    if (onScreen && !consumeStreamDoneSession(sessionID))
        m_model.scheduleCurrentSessionRefresh();
    // Runs for sessions on and off screen alike, once the result is recorded, so the sidebar moves
    // the session up even when no refresh was needed.
    m_model.sidebarSessions()->promoteSessionInSidebar(sessionID, event.agent);
}

void ChatEngineEvents::handleAgentError(const DaemonEvent::AgentError &event)
{
    m_model.skillRecommendations()->noteSkillRecommendationAgentError(event.sessionID);
    m_model.workPlans()->markWorkPlanLocallyClosed(event.sessionID);
    // The localized text is made once and shared by the island, the chat's error and the
    // notification, so all three name the same cause.
    const QString text = localizedAgentErrorText(event.failureCode, event.error);
    if (nonEmpty(event.sessionID) && m_model.islandAgentSink())
        m_model.islandAgentSink()->markSessionFailed(*event.sessionID, text, event.agent,
                                                     islandSourceTag(event.source));

    // Only a failure of the selected agent, and of no other conversation than
    // the one on screen, shows as the chat's error: a scheduled or channel
    // run of another session must not mark this one as failed.
    const bool concernsSelectedAgent =
            m_model.selectedAgent() && !m_model.selectedAgent()->id.isEmpty()
            ? m_model.selectedAgent()->name == event.agent
            : event.agent.isEmpty() || event.agent == u"default";
    // An error without a session id cannot be tied to another conversation, so it counts as
    // concerning the one on screen. With an id, it must equal the current session's.
    const bool concernsShownSession =
            !event.sessionID || m_model.currentSessionID() == event.sessionID;
    if (concernsSelectedAgent && concernsShownSession)
        m_model.setError(text);

    if (event.sessionID) {
        const QString &sessionID = *event.sessionID;
        if (m_model.currentSessionID() == sessionID) {
            const OptionalString key = m_model.currentSessionScopeKey();
            // An active stream keeps its status, as it reports its own end. Without a scope key
            // there can be no stream to wait for, so the status is cleared.
            if (!key || !m_model.streamRegistry()->hasActiveStream(*key)) {
                m_backgroundProcessing = false;
                m_model.setStreamingStatus(std::nullopt);
            }
        }
        clearBackgroundState(sessionID);
        m_model.updateExternalQueuedMessageStore(
                [&](ExternalQueuedMessageStore &store) { store.removeAll(sessionID); });
        m_model.clearSidebarSessionInProgress(sessionID);
    }

    if (event.source == u"schedule" && nonEmpty(event.sessionID)) {
        const QString &sessionID = *event.sessionID;
        // A failure is announced even after the engine's own notification.
        forgetEngineAnnouncedRun(sessionID);
        // Unlike a finished run, a failed one does not ask the island whether to hide the
        // notification, and it uses the default sound. The only condition is that the session is
        // in the background.
        if (m_model.isSessionInBackground(sessionID))
            m_model.notifications()->postSystemNotification(
                    QUuid::createUuid().toString(QUuid::WithoutBraces),
                    localized("notification.schedule.failed.title", u"Scheduled task failed"),
                    text::leftGraphemes(text, 200), ChatNotifications::defaultNotificationSound(),
                    scheduleUserInfo(sessionID, event.agent));
    }
}

void ChatEngineEvents::handleScheduleRun(const DaemonEvent::ScheduleRun &event)
{
    const QString &sessionID = event.sessionID;
    if (sessionID.isEmpty())
        return;
    rememberTaskScope(sessionID, event.agent);
    const QString kind = QStringLiteral("schedule");
    // A start only raises the island's activity. The phases after this return are treated as the
    // end of the run, and they close its work plan even if there is no island to tell.
    if (event.phase == u"started") {
        if (m_model.islandAgentSink()) {
            IslandActivityUpdate update;
            update.sessionID = sessionID;
            update.title = m_model.sessionDisplayTitle(sessionID, event.agent);
            update.agent = event.agent;
            update.ownerIsAuthoritative = true;
            update.kind = kind;
            m_model.islandAgentSink()->updateActivity(update);
        }
        return;
    }
    m_model.workPlans()->markWorkPlanLocallyClosed(sessionID);
    if (!m_model.islandAgentSink())
        return;
    const bool partial = DaemonEvent::isPartial(event.partial, event.failureCode);
    // A run can be partial in two ways: by the phase "partial", or by the phase "succeeded" with
    // isPartial true for its flag and failure code. The partial case must be tested before plain
    // success, or the second kind would be shown as done. A phase not named here changes nothing
    // on the island. No system notification is posted from this handler; the reply and error
    // handlers do that.
    if ((event.phase == u"succeeded" && partial) || event.phase == u"partial")
        m_model.islandAgentSink()->markSessionPartial(
                sessionID, std::nullopt, partialReason(event.failureCode), event.agent, kind);
    else if (event.phase == u"succeeded")
        m_model.islandAgentSink()->markSessionDone(sessionID, std::nullopt, event.agent, kind);
    else if (event.phase == u"failed")
        m_model.islandAgentSink()->markSessionFailed(sessionID, event.error, event.agent, kind);
}

void ChatEngineEvents::handleHeartbeatAlert(const DaemonEvent::HeartbeatAlert &event)
{
    // An alert for a named agent matches if the selected agent has that name. For an empty name or
    // "default", the selected agent must be the one with an empty id. With no agent selected,
    // neither case matches.
    const bool matches = !event.agent.isEmpty() && event.agent != u"default"
            ? m_model.selectedAgent() && m_model.selectedAgent()->name == event.agent
            : m_model.selectedAgent() && m_model.selectedAgent()->id.isEmpty();
    // Read before anything below can change the session on screen, since opening the alert's
    // session would otherwise influence whether the notice is posted.
    const bool background = m_model.isSessionInBackground(event.sessionID);
    if (nonEmpty(event.sessionID)) {
        const QString sessionID = *event.sessionID;
        if (matches) {
            if (m_model.currentSessionID() != sessionID) {
                // Opens the session later; the notice below still goes out.
                QPointer<DaemonChatViewModel> self(&m_model);
                const QString agent = event.agent;
                // The session is opened from the event loop, after this handler has returned, so
                // the conversation does not change in the middle of a dispatch. The id and agent
                // are captured as copies because the event is gone by then, and the guarded
                // pointer covers a model destroyed in between.
                m_model.clock().callAfter(0, this, [self, sessionID, agent] {
                    if (self)
                        self->sessionWindows()->resumeSessionForAgent(sessionID, agent);
                });
            } else {
                m_model.scheduleCurrentSessionRefresh();
            }
        }
        m_model.sidebarSessions()->promoteSessionInSidebar(sessionID, event.agent);
    }
    if (!background)
        return;
    QVariantMap info {{QStringLiteral("agent"), event.agent}};
    if (nonEmpty(event.sessionID))
        info.insert(QStringLiteral("sessionID"), *event.sessionID);
    m_model.notifications()->postSystemNotification(
            QUuid::createUuid().toString(QUuid::WithoutBraces),
            formatTemplate(localized("notification.heartbeat.title", u"%@ has an update"),
                           event.agent),
            event.text, ChatNotifications::defaultNotificationSound(), info);
}

void ChatEngineEvents::handleEngineNotification(const DaemonEvent::Notification &event)
{
    if (event.title.isEmpty() || !m_model.isSessionInBackground(event.sessionID))
        return;
    const OptionalString kind =
            event.source == u"schedule" ? OptionalString(QStringLiteral("schedule")) : std::nullopt;
    QVariantMap info;
    // Leaves out absent and empty values, so a key that is in the map always has text behind it.
    const auto put = [&](const char *key, const OptionalString &value) {
        if (nonEmpty(value))
            info.insert(QLatin1StringView(key), *value);
    };
    put("sessionID", event.sessionID);
    put("agent", event.agent);
    put("kind", kind);
    m_model.notifications()->postSystemNotification(
            QUuid::createUuid().toString(QUuid::WithoutBraces), event.title, event.body,
            event.sound ? ChatNotifications::defaultNotificationSound()
                        : platform::NotificationRequest::Sound::none,
            info);
    // Reached only once a notification was really posted. The mark lets handleAgentReply stay
    // quiet about a scheduled run the engine has already announced; without it the user would be
    // told twice.
    if (nonEmpty(event.sessionID))
        noteScheduleRunAgentNotified(*event.sessionID);
}

void ChatEngineEvents::handleMessageReceived(const DaemonEvent::MessageReceived &event)
{
    if (!nonEmpty(event.sessionID) || event.text.isEmpty())
        return;
    const QString &sessionID = *event.sessionID;
    // Checked before the message is remembered as handled, so a suppressed echo takes no place in
    // the bounded list and raises neither activity nor a status.
    if (isDadezizLocalEcho(sessionID, event.source, event.agent))
        return;
    rememberTaskScope(sessionID, event.agent);
    // A message from the schedule opens a new run, so a mark left by an earlier run of the session
    // is removed. Otherwise it would keep the new run's completion from being announced.
    if (event.source == u"schedule")
        forgetEngineAnnouncedRun(sessionID);
    // Messages without an id are told apart by sender and text, so a second
    // message of the same session is not taken for the first.
    QString key;
    if (nonEmpty(event.messageID)) {
        key = *event.messageID;
    } else {
        // The zero byte between sender and text keeps the two apart: "ab" with "c" and "a" with
        // "bc" would otherwise hash alike. The first 16 hex digits, 64 bits, are kept, so session
        // "s1" gets a key of "legacy-s1-" and 16 digits. The same sender and text in the same
        // session give the same key.
        QCryptographicHash hash(QCryptographicHash::Sha256);
        hash.addData(event.sender.toUtf8());
        hash.addData(QByteArrayView("\0", 1));
        hash.addData(event.text.toUtf8());
        key = u"legacy-" + sessionID + u'-' + QString::fromLatin1(hash.result().toHex().left(16));
    }
    if (m_handledMessageReceivedIDs.contains(key))
        return;
    noteHandledMessageReceivedID(key);

    // A message that waits behind a running turn is not yet activity, so it goes to the queue and
    // the island is not updated. Only messages from a messaging channel are listed there; the key
    // made above serves as the entry's id.
    if (event.queued) {
        if (isMessagingChannelSource(event.source)) {
            ExternalQueuedMessage queued;
            queued.id = key;
            queued.source = event.source;
            queued.sender = event.sender;
            queued.text = event.text;
            queued.receivedAt = m_model.clock().now();
            m_model.updateExternalQueuedMessageStore(
                    [&](ExternalQueuedMessageStore &store) { store.enqueue(queued, sessionID); });
        }
    } else if (m_model.islandAgentSink()) {
        IslandActivityUpdate update;
        update.sessionID = sessionID;
        update.title = m_model.sessionDisplayTitle(sessionID, event.agent);
        update.agent = event.agent;
        // handleScheduleRun sets this to true for the agent of a scheduled run; for a received
        // message the agent is passed on without that claim.
        update.ownerIsAuthoritative = false;
        update.kind = islandSourceTag(event.source);
        update.userPrompt = firstLinePreview(event.text, 100);
        m_model.islandAgentSink()->updateActivity(update);
    }
    if (m_model.currentSessionID() == sessionID) {
        m_model.scheduleCurrentSessionRefresh();
        ensureLiveStatusOnScreen();
    }
    m_model.sidebarSessions()->promoteSessionInSidebar(sessionID, event.agent);
}

void ChatEngineEvents::noteHandledMessageReceivedID(const QString &eventID)
{
    m_handledMessageReceivedIDs.append(eventID);
    // The newest id is appended first and the surplus then cut from the front, so the oldest are
    // forgotten: one entry over the limit gives a surplus of 1 and removes the first. A message
    // repeated after its id has dropped out is handled as new.
    const qsizetype surplus = m_handledMessageReceivedIDs.size() - maxHandledMessageReceivedIDs;
    if (surplus > 0)
        m_handledMessageReceivedIDs.remove(0, surplus);
}

// Pairs with consumeStreamDoneSession: the mark made here lets handleAgentReply skip one refresh
// of the session on screen. The set answers the lookup and the order list tells which id is
// oldest, so both must change together.
void ChatEngineEvents::noteStreamDoneSession(const QString &sessionID)
{
    rememberInBoundedSet(sessionID, m_recentSSEDoneSessions, m_recentSSEDoneSessionOrder,
                         maxRecentSSEDoneSessionCount);
}

bool ChatEngineEvents::consumeStreamDoneSession(const QString &sessionID)
{
    return removeFromBoundedIDSet(sessionID, m_recentSSEDoneSessions, m_recentSSEDoneSessionOrder);
}

// The key passed in is the session id, and forgetEngineAnnouncedRun looks it up by the same id, so
// there is at most one mark per session and not one per run.
void ChatEngineEvents::noteScheduleRunAgentNotified(const QString &runKey)
{
    rememberInBoundedSet(runKey, m_scheduleRunAgentNotified, m_scheduleRunAgentNotifiedOrder,
                         maxScheduleRunAgentNotifiedCount);
}

void ChatEngineEvents::clearStreamDoneSessions()
{
    // The set and its order list are emptied together; an id left in only one of them would upset
    // the bound or the lookup.
    m_recentSSEDoneSessions.clear();
    m_recentSSEDoneSessionOrder.clear();
}

// The result tells whether the engine had announced the run. handleAgentReply uses it to decide on
// a notification, while the error and message handlers call this just to drop the mark.
bool ChatEngineEvents::forgetEngineAnnouncedRun(const QString &sessionID)
{
    return removeFromBoundedIDSet(sessionID, m_scheduleRunAgentNotified,
                                  m_scheduleRunAgentNotifiedOrder);
}

// Only gathers the facts, and changes nothing; the decision is left to the suppressor. Both
// handleAgentReply and handleMessageReceived ask here, so the two sides of one exchange are judged
// by the same state.
bool ChatEngineEvents::isDadezizLocalEcho(const QString &sessionID, const QString &source,
                                          const QString &agentName) const
{
    DadezizLocalEchoSuppressionState state;
    state.source = source;
    state.agent = agentName;
    state.eventSessionID = sessionID;
    // False when no agent is selected at all: the default agent is a selected one with an empty
    // id.
    state.selectedAgentIsDefault = m_model.selectedAgent() && m_model.selectedAgent()->id.isEmpty();
    state.currentSessionID = m_model.currentSessionID();
    state.currentPendingSessionLocalID = m_model.currentPendingSessionLocalID();
    // A conversation may still be running under its local pending id when the engine already names
    // it by session id. The alias, together with the pending ids below, lets the event be matched
    // in that case too.
    state.pendingAliasForEventSession = m_model.sessionIdentityRegistry()->pendingID(sessionID);
    state.runningSessionIDs = m_model.runningSessionIDs();
    state.runningPendingSessionIDs = m_model.runningPendingSessionIDs();
    state.sessionsContainEventSession =
            std::any_of(m_model.sidebarSessions()->sidebarSessionPager().sessions.cbegin(),
                        m_model.sidebarSessions()->sidebarSessionPager().sessions.cend(),
                        [&](const DaemonSession &session) { return session.id == sessionID; });
    state.isForegroundStreamActive = m_model.isForegroundStreamLive();
    return DadezizLocalEchoSuppressor::shouldSuppress(state);
}

} // namespace vantor
