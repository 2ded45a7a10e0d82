// Runs the app did not start in the foreground: replies and failures, the
// phases of scheduled runs, heartbeats, the engine's own notifications and
// messages that reached a session through a messaging channel. Three bounded
// memories keep a run from being announced, or a message handled, twice.

#include "chat/model/DaemonChatViewModel.h"

#include "chat/streaming/AgentFailureTexts.h"
#include "core/Text.h"

#include <QCryptographicHash>

namespace vantor {

namespace {

// Turns engine events about runs and incoming messages into island updates, system notifications,
// sidebar marks and refreshes of the open conversation. A system notification is posted only when
// isSessionInBackground holds for the session. An engine notification leaves a mark for its
// session in m_scheduleRunAgentNotified; a later scheduled reply uses that mark up and stays
// silent, while a scheduled failure or a new scheduled message just clears it. The island sink is
// optional, so it is tested before each use.
bool nonEmpty(const std::optional<QString> &text)
{
    return text && !text->isEmpty();
}

// Passes the general "Partial result" wording along with the failure code, which may be absent.
QString partialReason(const std::optional<QString> &failureCode)
{
    return localizedAgentPartialText(
            failureCode, EventTextHelpers::localized("island.row.partial", u"Partial result"));
}

// Attached to the schedule notifications built here. handleEngineNotification uses the same three
// keys but leaves out empty values.
QVariantMap scheduleUserInfo(const QString &sessionID, const QString &agent)
{
    return {{QStringLiteral("sessionID"), sessionID},
            {QStringLiteral("agent"), agent},
            {QStringLiteral("kind"), QStringLiteral("schedule")}};
}

} // namespace

// The busy flag and the streaming status belong to the conversation on screen, so they are reset
// only when sessionID is that one; the session's background state is cleared either way. With no
// session open the comparison is false.
void DaemonChatViewModel::clearSessionProcessing(const QString &sessionID)
{
    if (m_currentSessionID == sessionID) {
        m_backgroundProcessing = false;
        setStreamingStatus(std::nullopt);
    }
    clearBackgroundState(sessionID);
}

// Works in stages, and each early return cuts off what follows. The island, the queue of channel
// messages and the sidebar's progress mark are dealt with first; the recorded result,
// notification, usage and refresh are skipped for a local echo or while the session's own stream
// is still active.
void DaemonChatViewModel::handleAgentReply(const DaemonEvent::AgentReply &event)
{
    const QString &sessionID = event.sessionID;
    m_skillRecommendations->noteSkillRecommendationAgentReply(sessionID, event.source, event.text);
    markWorkPlanLocallyClosed(sessionID);

    // Derived once, so that the island, the recorded result and the notification title agree on
    // whether the run finished fully.
    const bool partial = DaemonEvent::isPartial(event.partial, event.failureCode);
    const QString preview = collapsedPreview(event.text, 220);
    const OptionalString tag = islandSourceTag(event.source);
    if (m_islandAgentSink) {
        if (partial)
            m_islandAgentSink->markSessionPartial(
                    sessionID, preview, partialReason(event.failureCode), event.agent, tag);
        else
            m_islandAgentSink->markSessionDone(sessionID, preview, event.agent, tag);
    }
    clearBackgroundState(sessionID);
    updateExternalQueuedMessageStore(
            [&](ExternalQueuedMessageStore &store) { store.removeAll(sessionID); });
    clearSidebarSessionInProgress(sessionID);

    if (isDadezizLocalEcho(sessionID, event.source, event.agent))
        return;
    // The scope key of an open session is "session:" followed by its id, so session "abc" is
    // compared as "session:abc".
    const QString key = u"session:" + sessionID;
    if (currentSessionScopeKey() == key && hasActiveStream(key))
        return;
    const bool onScreen = m_currentSessionID == sessionID;
    // The second argument is true only when the session is current and the message view is
    // visible; being current behind another view is not enough.
    recordSessionResult(sessionID, onScreen && m_isMessagesViewVisible, partial);

    if (event.source == u"schedule") {
        // The removal doubles as the test: true means a notification was already noted for this
        // session. The mark is used up by it, so the next scheduled reply is judged afresh.
        const bool engineAnnounced = removeFromBoundedIDSet(sessionID, m_scheduleRunAgentNotified,
                                                            m_scheduleRunAgentNotifiedOrder);
        const bool hidden =
                m_islandAgentSink && m_islandAgentSink->shouldHideCompletionNotifications();
        if (!engineAnnounced && isSessionInBackground(sessionID) && !hidden) {
            // Only one side makes a sound: when the island plays sounds, the notification is
            // posted silently.
            const bool islandSounds = m_islandAgentSink && m_islandAgentSink->shouldPlaySounds();
            postSystemNotification(
                    QUuid::createUuid().toString(QUuid::WithoutBraces),
                    partial ? localized("notification.schedule.partial.title",
                                        u"Scheduled task finished with a partial result")
                            : localized("notification.schedule.done.title",
                                        u"Scheduled task finished"),
                    text::leftGraphemes(event.text, 100),
                    islandSounds ? platform::NotificationRequest::Sound::none
                                 : defaultNotificationSound(),
                    scheduleUserInfo(sessionID, event.agent));
        }
    }

    std::optional<UsageSnapshot> usage;
    if (onScreen && m_streamingStatus && m_streamingStatus->usage)
        usage = m_streamingStatus->usage;
    else if (const auto background = m_backgroundStreamingStatuses.constFind(sessionID);
             background != m_backgroundStreamingStatuses.cend())
        usage = background->usage;
    if (usage) {
        UsageInfo info;
        info.inputTokens = usage->inputTokens;
        info.outputTokens = usage->outputTokens;
        // Cache reads are carried in their own field and not added: 1200 input, 300 output and
        // 5000 cache-read tokens give a total of 1500.
        info.totalTokens = usage->inputTokens + usage->outputTokens;
        info.costUsd = usage->costUSD;
        info.model = usage->model;
        info.cacheReadTokens = usage->cacheReadTokens;
        setPendingAssistantUsage(sessionID, info);
    }
    if (onScreen) {
        m_backgroundProcessing = false;
        setStreamingStatus(std::nullopt);
    }
    clearBackgroundState(sessionID);
    // The app's own stream already showed a reply it finished.
    if (onScreen && !consumeStreamDoneSession(sessionID))
        scheduleCurrentSessionRefresh();
    promoteSessionInSidebar(sessionID, event.agent);
}

// The session id is optional here. The island and the schedule notice need a non-empty one,
// whereas a failure without any id is taken to concern the shown conversation and can still appear
// as its error.
void DaemonChatViewModel::handleAgentError(const DaemonEvent::AgentError &event)
{
    m_skillRecommendations->noteSkillRecommendationAgentError(event.sessionID);
    markWorkPlanLocallyClosed(event.sessionID);
    // One localized text serves the island, the chat error and the notification, which cuts it to
    // 200 graphemes.
    const QString text = localizedAgentErrorText(event.failureCode, event.error);
    if (nonEmpty(event.sessionID) && m_islandAgentSink)
        m_islandAgentSink->markSessionFailed(*event.sessionID, text, event.agent,
                                             islandSourceTag(event.source));

    // Only a failure of the selected agent, and of no other conversation than
    // the one on screen, shows as the chat's error: a scheduled or channel
    // run of another session must not mark this one as failed.
    const bool concernsSelectedAgent = m_selectedAgent && !m_selectedAgent->id.isEmpty()
            ? m_selectedAgent->name == event.agent
            : event.agent.isEmpty() || event.agent == u"default";
    const bool concernsShownSession = !event.sessionID || m_currentSessionID == event.sessionID;
    if (concernsSelectedAgent && concernsShownSession)
        setError(text);

    if (event.sessionID) {
        const QString &sessionID = *event.sessionID;
        if (m_currentSessionID == sessionID) {
            const OptionalString key = currentSessionScopeKey();
            // A live stream under the current scope key keeps its status; the flag and the status
            // are reset here only when there is none.
            if (!key || !hasActiveStream(*key)) {
                m_backgroundProcessing = false;
                setStreamingStatus(std::nullopt);
            }
        }
        clearBackgroundState(sessionID);
        updateExternalQueuedMessageStore(
                [&](ExternalQueuedMessageStore &store) { store.removeAll(sessionID); });
        clearSidebarSessionInProgress(sessionID);
    }

    if (event.source == u"schedule" && nonEmpty(event.sessionID)) {
        const QString &sessionID = *event.sessionID;
        // A failure is announced even after the engine's own notification.
        removeFromBoundedIDSet(sessionID, m_scheduleRunAgentNotified,
                               m_scheduleRunAgentNotifiedOrder);
        // Unlike the notice for a finished run, this one is not held back by the island's wish to
        // hide completions, and its sound does not depend on the island's.
        if (isSessionInBackground(sessionID))
            postSystemNotification(
                    QUuid::createUuid().toString(QUuid::WithoutBraces),
                    localized("notification.schedule.failed.title", u"Scheduled task failed"),
                    text::leftGraphemes(text, 200), defaultNotificationSound(),
                    scheduleUserInfo(sessionID, event.agent));
    }
}

// Touches only the remembered scope, the work plan and the island; notifications for scheduled
// runs come from the reply, error and engine notification handlers. A phase not named here still
// closes the work plan but marks nothing on the island.
void DaemonChatViewModel::handleScheduleRun(const DaemonEvent::ScheduleRun &event)
{
    const QString &sessionID = event.sessionID;
    if (sessionID.isEmpty())
        return;
    rememberTaskScope(sessionID, event.agent);
    const QString kind = QStringLiteral("schedule");
    if (event.phase == u"started") {
        if (m_islandAgentSink) {
            IslandActivityUpdate update;
            update.sessionID = sessionID;
            update.title = sessionDisplayTitle(sessionID, event.agent);
            update.agent = event.agent;
            update.ownerIsAuthoritative = true;
            update.kind = kind;
            m_islandAgentSink->updateActivity(update);
        }
        // A start must not fall through, because the code below closes the work plan and marks the
        // run as ended.
        return;
    }
    markWorkPlanLocallyClosed(sessionID);
    if (!m_islandAgentSink)
        return;
    const bool partial = DaemonEvent::isPartial(event.partial, event.failureCode);
    // Tested before plain success, since a run may report "succeeded" and still be judged partial
    // by its flag or failure code. The phase "partial" needs neither.
    if ((event.phase == u"succeeded" && partial) || event.phase == u"partial")
        m_islandAgentSink->markSessionPartial(sessionID, std::nullopt,
                                              partialReason(event.failureCode), event.agent, kind);
    else if (event.phase == u"succeeded")
        m_islandAgentSink->markSessionDone(sessionID, std::nullopt, event.agent, kind);
    else if (event.phase == u"failed")
        m_islandAgentSink->markSessionFailed(sessionID, event.error, event.agent, kind);
}

// An alert from the selected agent brings its session up, by opening it or by refreshing it when
// it is already open. The sidebar move and the background notice do not depend on which agent is
// selected.
void DaemonChatViewModel::handleHeartbeatAlert(const DaemonEvent::HeartbeatAlert &event)
{
    // An empty name and "default" both stand for the default agent, recognised by its empty id.
    // With no agent selected nothing matches.
    const bool matches = !event.agent.isEmpty() && event.agent != u"default"
            ? m_selectedAgent && m_selectedAgent->name == event.agent
            : m_selectedAgent && m_selectedAgent->id.isEmpty();
    const bool background = isSessionInBackground(event.sessionID);
    if (nonEmpty(event.sessionID)) {
        const QString sessionID = *event.sessionID;
        if (matches) {
            if (m_currentSessionID != sessionID) {
                // Opens the session later; the notice below still goes out.
                QPointer<DaemonChatViewModel> self(this);
                const QString agent = event.agent;
                // Runs after this handler has returned, so the id and the agent are captured as
                // copies instead of through event, and the QPointer covers the model being
                // destroyed in between.
                clock().callAfter(0, this, [self, sessionID, agent] {
                    if (self)
                        self->resumeSessionForAgent(sessionID, agent);
                });
            } else {
                scheduleCurrentSessionRefresh();
            }
        }
        promoteSessionInSidebar(sessionID, event.agent);
    }
    if (!background)
        return;
    // The agent key is present even when the name is empty; the session id is added only when
    // there is one.
    QVariantMap info {{QStringLiteral("agent"), event.agent}};
    if (nonEmpty(event.sessionID))
        info.insert(QStringLiteral("sessionID"), *event.sessionID);
    postSystemNotification(
            QUuid::createUuid().toString(QUuid::WithoutBraces),
            formatTemplate(localized("notification.heartbeat.title", u"%@ has an update"),
                           event.agent),
            event.text, defaultNotificationSound(), info);
}

// A notification without a title, or for a session that is not in the background, is dropped
// before the mark at the end is set, so a later scheduled reply can still announce itself.
void DaemonChatViewModel::handleEngineNotification(const DaemonEvent::Notification &event)
{
    if (event.title.isEmpty() || !isSessionInBackground(event.sessionID))
        return;
    const OptionalString kind =
            event.source == u"schedule" ? OptionalString(QStringLiteral("schedule")) : std::nullopt;
    QVariantMap info;
    const auto put = [&](const char *key, const OptionalString &value) {
        if (nonEmpty(value))
            info.insert(QLatin1StringView(key), *value);
    };
    put("sessionID", event.sessionID);
    put("agent", event.agent);
    put("kind", kind);
    postSystemNotification(
            QUuid::createUuid().toString(QUuid::WithoutBraces), event.title, event.body,
            event.sound ? defaultNotificationSound() : platform::NotificationRequest::Sound::none,
            info);
    // Noted whatever the event's source is. handleAgentReply looks for this mark to avoid a second
    // notice for the same run.
    if (nonEmpty(event.sessionID))
        noteScheduleRunAgentNotified(*event.sessionID);
}

// Needs a session id and a text. A local echo is dropped before its key is recorded, so it takes
// no place in the memory of handled ids. What remains is either queued or shown as island
// activity, never both.
void DaemonChatViewModel::handleMessageReceived(const DaemonEvent::MessageReceived &event)
{
    if (!nonEmpty(event.sessionID) || event.text.isEmpty())
        return;
    const QString &sessionID = *event.sessionID;
    if (isDadezizLocalEcho(sessionID, event.source, event.agent))
        return;
    rememberTaskScope(sessionID, event.agent);
    // A new scheduled message begins another run, so a mark left from an earlier one must not
    // silence the coming reply.
    if (event.source == u"schedule")
        removeFromBoundedIDSet(sessionID, m_scheduleRunAgentNotified,
                               m_scheduleRunAgentNotifiedOrder);
    // Messages without an id are told apart by sender and text, so a second
    // message of the same session is not taken for the first.
    QString key;
    if (nonEmpty(event.messageID)) {
        key = *event.messageID;
    } else {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        hash.addData(event.sender.toUtf8());
        // The zero byte keeps the two fields apart: sender "ab" with text "c" and sender "a" with
        // text "bc" would otherwise hash alike. The explicit length of 1 makes the byte count as
        // data.
        hash.addData(QByteArrayView("\0", 1));
        hash.addData(event.text.toUtf8());
        // Sixteen hex digits keep 64 bits of the digest. The session id in the key separates equal
        // messages that reach different sessions.
        key = u"legacy-" + sessionID + u'-' + QString::fromLatin1(hash.result().toHex().left(16));
    }
    if (m_handledMessageReceivedIDs.contains(key))
        return;
    // Recorded before the message has any effect below, so a repeat with the same key returns at
    // the check above.
    noteHandledMessageReceivedID(key);

    if (event.queued) {
        // A queued message from any other source is not stored, yet the refresh and the sidebar
        // move below still apply to it.
        if (isMessagingChannelSource(event.source)) {
            ExternalQueuedMessage queued;
            queued.id = key;
            queued.source = event.source;
            queued.sender = event.sender;
            queued.text = event.text;
            queued.receivedAt = clock().now();
            updateExternalQueuedMessageStore(
                    [&](ExternalQueuedMessageStore &store) { store.enqueue(queued, sessionID); });
        }
    } else if (m_islandAgentSink) {
        IslandActivityUpdate update;
        update.sessionID = sessionID;
        update.title = sessionDisplayTitle(sessionID, event.agent);
        update.agent = event.agent;
        update.ownerIsAuthoritative = false;
        update.kind = islandSourceTag(event.source);
        update.userPrompt = firstLinePreview(event.text, 100);
        m_islandAgentSink->updateActivity(update);
    }
    if (m_currentSessionID == sessionID) {
        scheduleCurrentSessionRefresh();
        ensureLiveStatusOnScreen();
    }
    promoteSessionInSidebar(sessionID, event.agent);
}

} // namespace vantor
