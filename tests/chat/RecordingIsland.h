// A recording island and notifier for the chat session model's tests: every
// call is kept, in order, so a test can read what reached the island.
#pragma once

#include "chat/model/ChatModelCollaborators.h"
#include "chat/model/DaemonChatViewModel.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vantor::chattest {

// Stands in for the island behind the IslandAgentSink interface. Each call the model makes is
// stored unchanged in a list of its own, so order is kept within one kind of call but not between
// kinds. The fields are public: a test reads the lists to check what arrived, and writes the flags
// and maps to choose what the getters answer.
class RecordingIsland final : public IslandAgentSink
{
public:
    // One record for the three ways a session can be marked as ended. The methods below fill it
    // with positional braces, so the member order here must match their argument order.
    struct Finish
    {
        // Tells which of the three mark calls made the record, since they all share one list.
        enum class Kind { done, partial, failed };
        Kind kind = Kind::done;
        QString sessionID;
        std::optional<QString> text; // preview (done, partial) or failure text
        QString reason;              // partial only
        std::optional<QString> agent;
        // The `kind` argument as the caller passed it; the underscore keeps it apart from the
        // outcome in `kind` above.
        std::optional<QString> kind_;
    };
    struct SuggestedReply
    {
        QString sessionID;
        QString text;
        std::optional<QString> agent;
    };
    // Both ids are kept, so a test can check which session the new id and title were given to.
    struct Rename
    {
        QString oldID;
        QString newID;
        QString title;
        std::optional<QString> agent;
    };

    // Unlike the lists, the two maps hold state: a set call replaces the whole map, and the
    // matching getter returns what was set last.
    QHash<QString, QString> displayNames;
    QHash<QString, DaemonChatViewModel::AgentItem> items;
    QList<IslandActivityUpdate> updates;
    QStringList resolvedRequests;
    QList<Finish> finishes;
    QList<IslandApprovalRequest> approvals;
    QList<IslandInteractionRequest> interactions;
    QList<SuggestedReply> suggestedReplies;
    QStringList clearedSuggestedReplies;
    QList<Rename> renames;
    // Answers for the two should... queries. Both start as false; a test sets them before it
    // drives the model.
    bool playsSounds = false;
    bool hidesCompletionNotifications = false;

    QHash<QString, QString> agentDisplayNames() const override { return displayNames; }
    void setAgentDisplayNames(const QHash<QString, QString> &names) override
    {
        displayNames = names;
    }
    QHash<QString, DaemonChatViewModel::AgentItem> agentItems() const override { return items; }
    void setAgentItems(const QHash<QString, DaemonChatViewModel::AgentItem> &agents) override
    {
        items = agents;
    }
    void updateActivity(const IslandActivityUpdate &update) override { updates.append(update); }
    void resolveRequest(const QString &requestID) override { resolvedRequests.append(requestID); }
    void markSessionDone(const QString &sessionID, const std::optional<QString> &preview,
                         const std::optional<QString> &agent,
                         const std::optional<QString> &kind) override
    {
        // The empty braces leave `reason` blank, as a done session has none.
        finishes.append({Finish::Kind::done, sessionID, preview, {}, agent, kind});
    }
    void markSessionPartial(const QString &sessionID, const std::optional<QString> &preview,
                            const QString &reason, const std::optional<QString> &agent,
                            const std::optional<QString> &kind) override
    {
        finishes.append({Finish::Kind::partial, sessionID, preview, reason, agent, kind});
    }
    void markSessionFailed(const QString &sessionID, const std::optional<QString> &text,
                           const std::optional<QString> &agent,
                           const std::optional<QString> &kind) override
    {
        // The failure text goes in the same slot as the preview, so a reader must look at the
        // outcome first to know which one it holds.
        finishes.append({Finish::Kind::failed, sessionID, text, {}, agent, kind});
    }
    void presentApproval(const IslandApprovalRequest &request) override
    {
        approvals.append(request);
    }
    void presentInteraction(const IslandInteractionRequest &request) override
    {
        interactions.append(request);
    }
    void setSuggestedReply(const QString &sessionID, const QString &text,
                           const std::optional<QString> &agent) override
    {
        suggestedReplies.append({sessionID, text, agent});
    }
    // Clearing adds to its own list and leaves `suggestedReplies` as it was, so a test can still
    // see the reply that was set earlier.
    void clearSuggestedReply(const QString &sessionID) override
    {
        clearedSuggestedReplies.append(sessionID);
    }
    void renameSession(const QString &oldID, const QString &newID, const QString &title,
                       const std::optional<QString> &agent) override
    {
        renames.append({oldID, newID, title, agent});
    }
    bool shouldPlaySounds() const override { return playsSounds; }
    bool shouldHideCompletionNotifications() const override { return hidesCompletionNotifications; }
};

// Keeps system notifications apart from the island's records, so a test can tell which of the two
// ways the model took.
class RecordingNotifier final : public SystemNotifier
{
public:
    QList<platform::NotificationRequest> posted;
    // A count is enough here, because markUnread carries no arguments.
    int unreadMarks = 0;

    void post(const platform::NotificationRequest &request) override { posted.append(request); }
    void markUnread() override { ++unreadMarks; }
};

} // namespace vantor::chattest
