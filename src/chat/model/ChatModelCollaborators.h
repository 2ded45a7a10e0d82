#pragma once

#include "chat/model/ChatModelTypes.h"
#include "core/Message.h"
#include "platform/NotificationRequest.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <variant>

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

// An approval the island shows for a session until it is decided.
struct IslandApprovalRequest
{
    // The session's id, or "request-" + request id when the engine named none.
    QString sessionID;
    QString title;
    QString tool;
    // What the request shows the user, derived from the tool's arguments.
    QString detail;
    QString requestID;
    QStringList flags;
    std::optional<QString> agent;
    // The caller knows the session's owner (the session's own turn).
    bool authoritative = false;
    std::optional<QString> kind;

    bool operator==(const IslandApprovalRequest &) const = default;
};

// An approval or question the island shows for a session.
struct IslandInteractionRequest
{
    QString sessionID;
    QString title;
    std::variant<ApprovalInfo, QuestionInfo> interaction;
    std::optional<QString> agent;
    bool authoritative = false;
    std::optional<QString> kind;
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

    // ---- Global engine events (island calls). Bodies do nothing, so a
    // store or fake that has no use for one need not implement it.
    // The row finishes: done with the preview as its detail, partial with the
    // reason, or failed with the text as its line (only a listed row).
    virtual void markSessionDone(const QString &sessionID, const std::optional<QString> &preview,
                                 const std::optional<QString> &agent,
                                 const std::optional<QString> &kind)
    {
        Q_UNUSED(sessionID)
        Q_UNUSED(preview)
        Q_UNUSED(agent)
        Q_UNUSED(kind)
    }
    virtual void markSessionPartial(const QString &sessionID, const std::optional<QString> &preview,
                                    const QString &reason, const std::optional<QString> &agent,
                                    const std::optional<QString> &kind)
    {
        Q_UNUSED(sessionID)
        Q_UNUSED(preview)
        Q_UNUSED(reason)
        Q_UNUSED(agent)
        Q_UNUSED(kind)
    }
    virtual void markSessionFailed(const QString &sessionID, const std::optional<QString> &text,
                                   const std::optional<QString> &agent,
                                   const std::optional<QString> &kind)
    {
        Q_UNUSED(sessionID)
        Q_UNUSED(text)
        Q_UNUSED(agent)
        Q_UNUSED(kind)
    }
    // The person stopped the session's turn: the row is done, and says it was
    // stopped rather than finished.
    virtual void markSessionStopped(const QString &sessionID, const QString &line)
    {
        markSessionDone(sessionID, line, std::nullopt, std::nullopt);
    }
    // Shows an approval (or a question) on the session's row and plays the
    // needs-you cue.
    virtual void presentApproval(const IslandApprovalRequest &request) { Q_UNUSED(request) }
    virtual void presentInteraction(const IslandInteractionRequest &request) { Q_UNUSED(request) }
    // The row of the session, when it has no pending interaction, offers the text.
    virtual void setSuggestedReply(const QString &sessionID, const QString &text,
                                   const std::optional<QString> &agent)
    {
        Q_UNUSED(sessionID)
        Q_UNUSED(text)
        Q_UNUSED(agent)
    }
    virtual void clearSuggestedReply(const QString &sessionID) { Q_UNUSED(sessionID) }
    // Moves a provisional session's row and pending activity to its engine id.
    virtual void renameSession(const QString &oldID, const QString &newID, const QString &title,
                               const std::optional<QString> &agent)
    {
        Q_UNUSED(oldID)
        Q_UNUSED(newID)
        Q_UNUSED(title)
        Q_UNUSED(agent)
    }
    // The island is enabled and its sounds are not muted.
    virtual bool shouldPlaySounds() const { return false; }
    // The island is enabled and completion notifications are hidden.
    virtual bool shouldHideCompletionNotifications() const { return false; }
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
