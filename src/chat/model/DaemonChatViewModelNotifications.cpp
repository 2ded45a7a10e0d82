// What a turn tells the world outside the chat: system notifications with the
// unread badge, the island row of the turn, and the small task bodies the
// per-turn event loop starts.

#include "chat/model/DaemonChatViewModel.h"

#include "core/Text.h"
#include "design/markdown/MarkdownCache.h"
#include "design/markdown/SourcesParser.h"

namespace vantor {

void DaemonChatViewModel::postSystemNotification(const QString &identifier, const QString &title,
                                                 const QString &body,
                                                 platform::NotificationRequest::Sound sound,
                                                 const QVariantMap &userInfo)
{
    // Without a desktop (tests, a headless run) there is nobody to tell.
    if (!m_systemNotifier)
        return;
    m_systemNotifier->post({identifier, title, body, sound, userInfo});
    m_systemNotifier->markUnread();
}

platform::NotificationRequest::Sound DaemonChatViewModel::requestNotificationSound() const
{
    return m_islandAgentSink && m_islandAgentSink->shouldPlaySounds()
            ? platform::NotificationRequest::Sound::none
            : defaultNotificationSound();
}

QString DaemonChatViewModel::islandReplyPreview(const QString &reply, qsizetype limit)
{
    const QString body = SourcesParser::parse(reply).body.trimmed();
    if (text::graphemeCount(body) <= limit)
        return body;
    return text::leftGraphemes(body, limit) + QChar(0x2026);
}

void DaemonChatViewModel::updateIslandSession(
        const OptionalString &streamKey, const OptionalString &agent, const OptionalString &line,
        const OptionalString &detail, const OptionalString &userPrompt,
        std::optional<qint64> taskCompleted, std::optional<qint64> taskTotal)
{
    const OptionalString sessionID = resolveSessionID(streamKey);
    // A key such as "session:" alone names no row.
    if (!sessionID || sessionID->isEmpty() || !m_islandAgentSink)
        return;
    IslandActivityUpdate update;
    update.sessionID = *sessionID;
    update.title = sessionDisplayTitle(*sessionID, agent);
    update.agent = agent;
    update.ownerIsAuthoritative = true;
    update.line = line;
    update.detail = detail;
    update.userPrompt = userPrompt;
    update.taskCompleted = taskCompleted;
    update.taskTotal = taskTotal;
    m_islandAgentSink->updateActivity(update);
}

QCoro::Task<> DaemonChatViewModel::preparseMarkdown(QString id, QString content)
{
    QList<MessageCacheEntry> entries;
    entries.append(MessageCacheEntry {std::move(id), std::move(content)});
    co_await m_markdownCache->prepare(std::move(entries));
}

QCoro::Task<> DaemonChatViewModel::refreshChromeStatusTask()
{
    co_await refreshChromeStatus();
}

} // namespace vantor
