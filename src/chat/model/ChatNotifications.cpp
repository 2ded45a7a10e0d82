// What a turn tells the world outside the chat: system notifications with the
// unread badge, and the island row of the turn.

#include "chat/model/ChatNotifications.h"

#include "chat/model/DaemonChatViewModel.h"
#include "core/Text.h"
#include "design/markdown/SourcesParser.h"

namespace vantor {

// Only the reference is stored and nothing is called on the model here, so the model may still be
// under construction; it has to outlive this object.
ChatNotifications::ChatNotifications(DaemonChatViewModel &model)
    : m_model(model)
{
}

ChatNotifications::~ChatNotifications() = default;

void ChatNotifications::postSystemNotification(const QString &identifier, const QString &title,
                                               const QString &body,
                                               platform::NotificationRequest::Sound sound,
                                               const QVariantMap &userInfo)
{
    // Without a desktop (tests, a headless run) there is nobody to tell.
    if (!m_systemNotifier)
        return;
    m_systemNotifier->post({identifier, title, body, sound, userInfo});
    // Reached only when a notifier is set, and raised whatever became of the post, whose outcome
    // is not looked at.
    m_systemNotifier->markUnread();
}

platform::NotificationRequest::Sound ChatNotifications::requestNotificationSound() const
{
    // The sink is tested before it is asked, so without an island the default sound is used.
    return m_model.islandAgentSink() && m_model.islandAgentSink()->shouldPlaySounds()
            ? platform::NotificationRequest::Sound::none
            : defaultNotificationSound();
}

QString ChatNotifications::islandReplyPreview(const QString &reply, qsizetype limit)
{
    // Sources are dropped and the ends trimmed before measuring, so neither uses up the limit.
    const QString body = SourcesParser::parse(reply).body.trimmed();
    if (text::graphemeCount(body) <= limit)
        return body;
    // The ellipsis comes on top of the limit: with a limit of 5, "Hello world" becomes "Hello…",
    // six graphemes. Cutting by graphemes keeps an emoji or accented letter whole.
    return text::leftGraphemes(body, limit) + QChar(0x2026);
}

void ChatNotifications::updateIslandSession(const OptionalString &streamKey,
                                            const OptionalString &agent, const OptionalString &line,
                                            const OptionalString &detail,
                                            const OptionalString &userPrompt,
                                            std::optional<qint64> taskCompleted,
                                            std::optional<qint64> taskTotal)
{
    const OptionalString sessionID = m_model.resolveSessionID(streamKey);
    // A key such as "session:" alone names no row.
    if (!sessionID || sessionID->isEmpty() || !m_model.islandAgentSink())
        return;
    // Built afresh on each call: an argument the caller leaves out goes to the sink as an empty
    // optional, not as the value sent last time.
    IslandActivityUpdate update;
    update.sessionID = *sessionID;
    // Looked up by the resolved session id, the same one that names the row, not by the stream
    // key.
    update.title = m_model.sessionDisplayTitle(*sessionID, agent);
    update.agent = agent;
    update.ownerIsAuthoritative = true;
    update.line = line;
    update.detail = detail;
    update.userPrompt = userPrompt;
    update.taskCompleted = taskCompleted;
    update.taskTotal = taskTotal;
    m_model.islandAgentSink()->updateActivity(update);
}

} // namespace vantor
