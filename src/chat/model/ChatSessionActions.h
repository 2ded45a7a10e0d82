#pragma once

#include "chat/model/SessionActionFailure.h"
#include "chat/sidebar/SidebarSessionPager.h"
#include "engine/records/DaemonSession.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <optional>

namespace vantor {

class DaemonChatViewModel;

// What the session actions part asks of the model it belongs to.
class ChatSessionActionsHost
{
public:
    // The transcript of a deleted session leaves the screen: a new task's
    // compose state, else the first pending session, else a new one.
    virtual void leaveDeletedConversation(bool clearComposeProject) = 0;

protected:
    ~ChatSessionActionsHost() = default;
};

// What the sidebar and the project pages do to an existing session, one per
// chat session model, which owns it: rename, pin, favourite, move to a
// project and delete, the local clean-up after a project was deleted, and
// accepting a session suggestion. The sidebar row changes first where that
// is safe and is reverted on failure only while it still shows the
// optimistic value; the renames in flight and the failure of the last move
// or delete are kept here.
//
// Who calls it: the sidebar, the project pages, the move sheet, task-window
// requests, the samples and tests, through the model's sessionActions(); the
// engine-event part asks whether a rename is in flight; the model's agent
// deletion reports its failure through reportingFailure. It reads and
// changes the sidebar's list, the current session, the per-conversation
// stores and `error` through the model's public members, and asks the model
// (ChatSessionActionsHost) to leave a deleted conversation.
class ChatSessionActions : public QObject
{
    Q_OBJECT

public:
    using OptionalString = std::optional<QString>;

    ChatSessionActions(DaemonChatViewModel &model, ChatSessionActionsHost &host);
    ~ChatSessionActions() override;

    // The agent sent with a session route for this row.
    OptionalString sessionAgentRoute(const DaemonSession &row) const;
    bool isRenameInFlight(const QString &sessionID) const
    {
        return m_inFlightSessionRenameCounts.value(sessionID) > 0;
    }
    // Applies the title at once; the returned task runs on its own and ends
    // true once the engine holds the title (also when it was unchanged or
    // blank, as nothing was asked), false when the engine refused it.
    QCoro::Task<bool> renameSession(DaemonSession row, QString newTitle);
    QCoro::Task<bool> togglePinned(DaemonSession row);
    QCoro::Task<bool> toggleFavorite(DaemonSession row);
    // Why the last move or delete of a conversation failed, in a person's
    // words; empty after one that succeeded. Kept apart from `error`, which
    // the chat screen shows and clears at once, for the sheet that made it.
    const QString &sessionActionFailure() const { return m_sessionActionFailure; }
    QCoro::Task<bool> moveSessionToProject(DaemonSession row, QString projectID);
    QCoro::Task<bool> deleteSession(DaemonSession row);
    // After the caller deleted the project on the engine.
    void removeProjectSessionsLocally(const QString &projectID);
    QCoro::Task<> acceptSuggestion(QString sessionID, OptionalString agent = std::nullopt);

    // Awaits the engine request of a user action; its failure goes to
    // `error` while the model exists, worded for a person when the call was
    // a change to a conversation (`action`), else the failure's own text.
    // True on success.
    QCoro::Task<bool> reportingFailure(QCoro::Task<> request,
                                       std::optional<SessionAction> action = std::nullopt);

private:
    void applySessionTitleLocally(const QString &title, const QString &sessionID);
    // What deleting a session clears besides its transcript.
    void forgetDeletedSession(const QString &sessionID);
    void resetPagerCursor(SidebarSessionPager::Cursor &cursor);
    QCoro::Task<bool> toggleSessionMark(DaemonSession row, bool pinned);
    QCoro::Task<bool> runRename(QString sessionID, QString title, OptionalString agent,
                                QString previousTitle);

    DaemonChatViewModel &m_model;
    ChatSessionActionsHost &m_host;
    QHash<QString, qint64> m_inFlightSessionRenameCounts;
    QString m_sessionActionFailure;
};

} // namespace vantor
