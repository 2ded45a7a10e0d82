#pragma once

#include "engine/history/SessionScope.h"
#include "engine/records/EngineControlRecords.h"

#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <optional>

namespace vantor {

class DaemonChatViewModel;

// What a task-window request needs of the chat, one per chat session model,
// which owns it: the foreground hint the next send carries, and an open of a
// session that answers whether it ended up on screen.
//
// Who calls it: the task surface store and tests through the model's
// taskRequests(); the turn runner takes the hint. It opens through the
// model's session windows and reads the load generation, the current session
// and the transcript from the model.
class ChatTaskRequests : public QObject
{
    Q_OBJECT

public:
    using OptionalString = std::optional<QString>;

    explicit ChatTaskRequests(DaemonChatViewModel &model);
    ~ChatTaskRequests() override;

    const std::optional<ForegroundHint> &pendingForegroundHint() const
    {
        return m_pendingForegroundHint;
    }
    // The next send takes it and leaves it absent.
    void setPendingForegroundHint(std::optional<ForegroundHint> hint)
    {
        m_pendingForegroundHint = std::move(hint);
    }
    // resumeSession, answering whether the session ended up on screen: false
    // when its scope could not be resolved, its history could not be read,
    // a later open superseded it or the model went away.
    QCoro::Task<bool> resumeSessionAnswering(QString sessionID, SessionScope scope,
                                             OptionalString searchText = std::nullopt,
                                             OptionalString title = std::nullopt);

private:
    DaemonChatViewModel &m_model;
    std::optional<ForegroundHint> m_pendingForegroundHint;
};

} // namespace vantor
