#pragma once

#include "chat/model/ChatModelCollaborators.h"
#include "platform/NotificationRequest.h"

#include <QString>
#include <QVariantMap>

#include <optional>

namespace vantor {

class DaemonChatViewModel;

// What the chat tells the world outside its window, one per chat session
// model, which owns it: the system notifications of turns and requests (the
// one way one is posted; it raises the unread badge), their sound (none
// while the island plays its own cue), and the island row of a turn.
//
// Who calls it: the turn runner and the engine-event part post and update
// through the model's notifications(); the owner of the model hands it the
// desktop's notifier. It reads the island sink, the session a stream key
// stands for and the conversation's title from the model.
class ChatNotifications
{
public:
    using OptionalString = std::optional<QString>;

    explicit ChatNotifications(DaemonChatViewModel &model);
    ~ChatNotifications();

    // The desktop's notifier; none in tests and headless runs.
    void setSystemNotifier(SystemNotifier *notifier) { m_systemNotifier = notifier; }
    static platform::NotificationRequest::Sound defaultNotificationSound()
    {
        return platform::NotificationRequest::Sound::standard;
    }
    // None while the island plays its own cue.
    platform::NotificationRequest::Sound requestNotificationSound() const;
    // The one way a system notification is posted; it raises the unread badge.
    void postSystemNotification(const QString &identifier, const QString &title,
                                const QString &body, platform::NotificationRequest::Sound sound,
                                const QVariantMap &userInfo);
    // The island's summary of a finished reply: its body without the trailing
    // sources section, line breaks kept so the island can still tell a
    // heading or a bullet from text when it reduces the markdown to one line.
    static QString islandReplyPreview(const QString &reply, qsizetype limit = 220);
    // The island row of a turn: what the session's own turn is doing.
    void updateIslandSession(const OptionalString &streamKey, const OptionalString &agent,
                             const OptionalString &line = std::nullopt,
                             const OptionalString &detail = std::nullopt,
                             const OptionalString &userPrompt = std::nullopt,
                             std::optional<qint64> taskCompleted = std::nullopt,
                             std::optional<qint64> taskTotal = std::nullopt);

private:
    DaemonChatViewModel &m_model;
    SystemNotifier *m_systemNotifier = nullptr;
};

} // namespace vantor
