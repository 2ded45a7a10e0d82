#pragma once

#include "chat/model/ChatModelTypes.h"
#include "chat/model/ObservedProperty.h"
#include "chat/sharing/ShareTaskHost.h"
#include "chat/sharing/ShareTaskState.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include <optional>

namespace vantor {

class DaemonClient;

// The tasks that share a session as a public link, one table per chat session
// model, which owns it: the state of each session's latest share (at most 20
// sessions, the least recently stored dropped first), the starts whose request
// is still out, the sessions whose share sheet is open, and the notice of a
// share that finished while its sheet was closed.
//
// Who calls it: the share sheet's model, through ShareTaskHost; the chat
// screen (whether a share runs) and the shell (the notice), through the chat
// model's shareTasks(); the engine-event dispatch hands it share progress;
// the application ends the running shares when the engine restarts. It asks
// the engine through the chat model's client and knows nothing else of it.
class ChatShareTasks : public QObject, public ShareTaskHost
{
    Q_OBJECT

public:
    using OptionalString = std::optional<QString>;
    using StringSet = QSet<QString>;
    using ShareTaskStateMap = QHash<QString, ShareTaskState>;
    using OptionalShareNotice = std::optional<ShareCompletedNotice>;

    static constexpr qsizetype shareTaskStatesCap = 20;

    // `client` is the chat model's, which outlives the part.
    explicit ChatShareTasks(const DaemonClient &client);
    ~ChatShareTasks() override;

    VD_OBSERVED(ChatShareTasks, ShareTaskStateMap, shareTaskStates, ShareTaskStates);
    VD_OBSERVED(ChatShareTasks, StringSet, sessionsWithActiveShareSheet,
                SessionsWithActiveShareSheet);
    VD_OBSERVED(ChatShareTasks, OptionalShareNotice, shareCompletedNotice, ShareCompletedNotice);

public:
    // Never throws: a failure becomes a failed state with the user's text.
    QCoro::Task<> startSessionShare(QString sessionID, OptionalString agent);
    // Stores the session's state as its newest; forgets a start still out.
    void storeShareTaskState(const QString &sessionID, const ShareTaskState &state);
    void removeShareTaskState(const QString &sessionID);
    // The person called the session's share off. The engine has no route
    // that stops a share, so a start still out is left to answer; the task
    // is followed apart from the table, raises no notice, and the link it
    // publishes is retracted as soon as it is known.
    void withdrawShare(const QString &sessionID);
    // The supervisor restarted the engine: shares still running become
    // cancelled, which the share sheet offers to retry.
    void cancelRunningShareTasks();
    // The engine's progress of a share task; a completed link raises the
    // notice unless the session's sheet is open.
    void applyShareProgress(const QString &taskID, const QString &sessionID, const QString &phase,
                            const OptionalString &url, const OptionalString &uploadId,
                            const OptionalString &error);
    bool isShareInProgress(const QString &sessionID) const;

    // ---- The share sheet's view of the share tasks (ShareTaskHost).
    const ShareTaskRecords &shareTaskRecords() const override { return m_shareTaskStates; }
    QCoro::Task<> startShareTask(QString sessionID, OptionalString agent) override
    {
        return startSessionShare(std::move(sessionID), std::move(agent));
    }
    void clearShareTaskRecord(const QString &sessionID) override
    {
        removeShareTaskState(sessionID);
    }
    void withdrawShareTask(const QString &sessionID) override { withdrawShare(sessionID); }
    void setShareSheetOpen(const QString &sessionID, bool open) override;
    QMetaObject::Connection observeShareTaskRecords(QObject *context,
                                                    std::function<void()> changed) override
    {
        return connect(this, &ChatShareTasks::shareTaskStatesChanged, context, std::move(changed));
    }
    QObject *shareTaskHostObject() override { return this; }

Q_SIGNALS:
    void shareTaskStatesChanged();
    void sessionsWithActiveShareSheetChanged();
    void shareCompletedNoticeChanged();

private:
    const DaemonClient &m_client;
    QStringList m_shareTaskStateOrder;
    // The share starts whose request is out, by session; storing or removing
    // the session's state forgets its start, whose answer is then dropped.
    struct ShareStart
    {
        quint64 serial = 0;
        OptionalString agent;
    };
    QHash<QString, ShareStart> m_shareStartsInFlight;
    quint64 m_shareStartSerial = 0;

    // A share the person called off, known by its start while that is out
    // and by its task once the engine named it. Oldest first, at most
    // withdrawnSharesCap.
    struct WithdrawnShare
    {
        quint64 startSerial = 0;
        QString taskID;
        QString sessionID;
        OptionalString agent;
    };
    static constexpr qsizetype withdrawnSharesCap = 20;
    QList<WithdrawnShare> m_withdrawnShares;
    void keepWithdrawnShare(WithdrawnShare share);
    std::optional<WithdrawnShare> takeWithdrawnShare(quint64 startSerial, const QString &taskID);
    // Read once when called off or named: its end may have gone by before
    // it was followed apart.
    QCoro::Task<> followWithdrawnShare(WithdrawnShare share);
    // A called-off task ended: the link it made, if any, is retracted.
    void endWithdrawnShare(const WithdrawnShare &share, SharePhase phase, const OptionalString &url,
                           const OptionalString &uploadId);
    static QCoro::Task<> retractWithdrawnShare(DaemonClient client, WithdrawnShare share,
                                               OptionalString url, OptionalString uploadId);
};

} // namespace vantor
