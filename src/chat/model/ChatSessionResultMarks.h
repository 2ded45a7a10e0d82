#pragma once

#include "chat/model/ObservedProperty.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace vantor {

class DaemonChatViewModel;

// The result marks of finished conversations, one set per chat session
// model, which owns it: the sessions whose result the person has not seen
// (unread) and those that ended partial, newest first, 100 of each, stored
// per account in the defaults and read back with the agents.
//
// Who calls it: the end of a turn and the engine-event part record results;
// opening a session marks it read; deleting one clears its marks; the
// sidebar shows them and tests read them through the model's
// sessionResultMarks(). It reads the defaults and the account from the model.
class ChatSessionResultMarks : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList completedUnreadSessionIDs READ completedUnreadSessionIDs NOTIFY
                       completedUnreadSessionIDsChanged)
    Q_PROPERTY(QStringList partialSessionIDs READ partialSessionIDs NOTIFY partialSessionIDsChanged)

public:
    explicit ChatSessionResultMarks(DaemonChatViewModel &model);
    ~ChatSessionResultMarks() override;

    VD_OBSERVED(ChatSessionResultMarks, QStringList, completedUnreadSessionIDs,
                CompletedUnreadSessionIDs);
    VD_OBSERVED(ChatSessionResultMarks, QStringList, partialSessionIDs, PartialSessionIDs);

public:
    // Marks a finished session unread (unless viewed) and partial (when so),
    // newest first, keeping 100 of each, and stores both lists.
    void recordSessionResult(const QString &sessionID, bool viewed, bool partial);
    // Removes the unread mark; stores the list only when it changed.
    void markSessionRead(const QString &sessionID);
    void clearSessionResultMarks(const QString &sessionID);
    void restoreSessionResultMarks();
    QString sessionResultMarksKey(const QString &suffix) const;

Q_SIGNALS:
    void completedUnreadSessionIDsChanged();
    void partialSessionIDsChanged();

private:
    static constexpr qsizetype maxSessionResultMarks = 100;

    DaemonChatViewModel &m_model;
};

} // namespace vantor
