#pragma once

#include "chat/model/ChatModelTypes.h"
#include "platform/NotificationRequest.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace vantor {

// What a running session is doing, for its row on the island. Absent values
// keep what the row already shows.
struct IslandActivityUpdate
{
    QString sessionID;
    QString title;
    std::optional<QString> agent;
    // The update comes from the session's own turn and knows its owner.
    bool ownerIsAuthoritative = false;
    std::optional<QString> kind;
    std::optional<QString> line;
    std::optional<QString> detail;
    std::optional<QString> userPrompt;
    std::optional<qint64> taskCompleted;
    std::optional<qint64> taskTotal;

    bool operator==(const IslandActivityUpdate &) const = default;
};

// The island panel as the chat session model feeds it: the agent maps, which
// the model replaces whenever its agent list changes, and the activity of
// running sessions. The island's own store implements it.
class IslandAgentSink
{
public:
    virtual ~IslandAgentSink() = default;

    virtual QHash<QString, QString> agentDisplayNames() const = 0;
    virtual void setAgentDisplayNames(const QHash<QString, QString> &names) = 0;
    virtual QHash<QString, DaemonChatViewModelTypes::AgentItem> agentItems() const = 0;
    virtual void
    setAgentItems(const QHash<QString, DaemonChatViewModelTypes::AgentItem> &items) = 0;

    // A session the island lists merges the update into its queued one
    // (title replaced; the other values replaced only when given; the agent of
    // an authoritative entry kept unless the update is authoritative too) and
    // applies it at its next flush. Any other session gets its row at once.
    virtual void updateActivity(const IslandActivityUpdate &update) = 0;

    // The request (an approval or a question) was answered; the island drops
    // what it shows for it.
    virtual void resolveRequest(const QString &requestID) = 0;
};

// System notifications and the unread badge; the application shell implements
// it over the desktop's notification service and its badge.
class SystemNotifier
{
public:
    virtual ~SystemNotifier() = default;
    virtual void post(const platform::NotificationRequest &request) = 0;
    // One more notification the user has not seen.
    virtual void markUnread() = 0;
};

// The agent avatar image pipeline, warmed with the image addresses of the
// agents the model lists; the avatar cache implements it.
class AgentAvatarPrefetcher
{
public:
    virtual ~AgentAvatarPrefetcher() = default;
    virtual void prefetch(const QList<QUrl> &addresses) = 0;
};

} // namespace vantor
