#pragma once

#include "chat/sharing/ShareTaskState.h"

#include <QCoroTask>
#include <QHash>
#include <QMetaObject>
#include <QObject>

#include <functional>
#include <optional>

namespace vantor {

// What the share sheet's model needs of the one that keeps the share tasks
// (the chat session model's share tasks part): their records by session, a start, the removal
// of a record and the mark of an open sheet. The sheet's model holds it
// weakly, through its object.
class ShareTaskHost
{
public:
    using ShareTaskRecords = QHash<QString, ShareTaskState>;

    virtual const ShareTaskRecords &shareTaskRecords() const = 0;
    // Sends nothing while the session's share still runs; never throws.
    virtual QCoro::Task<> startShareTask(QString sessionID, std::optional<QString> agent) = 0;
    virtual void clearShareTaskRecord(const QString &sessionID) = 0;
    // The person called the session's share off: nothing of it is to show,
    // and what the engine publishes for it is taken back.
    virtual void withdrawShareTask(const QString &sessionID) = 0;
    // While a session's sheet is open, a finished share raises no notice.
    virtual void setShareSheetOpen(const QString &sessionID, bool open) = 0;
    // `changed` runs in `context` after every change of the records.
    virtual QMetaObject::Connection observeShareTaskRecords(QObject *context,
                                                            std::function<void()> changed) = 0;
    // The object whose lifetime is the host's.
    virtual QObject *shareTaskHostObject() = 0;

protected:
    ~ShareTaskHost() = default;
};

} // namespace vantor
