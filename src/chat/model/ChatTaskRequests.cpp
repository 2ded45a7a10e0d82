// What the task surface store needs of the model to carry out a task-window
// request: the foreground hint of the next send, and an open that answers
// whether the session ended up on screen.

#include "chat/model/ChatTaskRequests.h"

#include "chat/model/DaemonChatViewModel.h"

#include <QPointer>

namespace vantor {

ChatTaskRequests::ChatTaskRequests(DaemonChatViewModel &model)
    : m_model(model)
{
}

ChatTaskRequests::~ChatTaskRequests() = default;

QCoro::Task<bool> ChatTaskRequests::resumeSessionAnswering(QString sessionID, SessionScope scope,
                                                           OptionalString searchText,
                                                           OptionalString title)
{
    QPointer<ChatTaskRequests> self(this);
    const qint64 before = m_model.sessionLoadGeneration();
    QCoro::Task<> opening = m_model.sessionWindows()->resumeSession(
            sessionID, std::move(scope), std::move(searchText), std::move(title));
    co_await std::move(opening);
    if (!self)
        co_return false;
    // No load began: the scope could not be resolved.
    if (m_model.sessionLoadGeneration() == before)
        co_return false;
    // Another open or a new task took the screen meanwhile.
    if (m_model.currentSessionID() != sessionID)
        co_return false;
    // The history could not be read: only the failure notice is shown.
    const bool failureShown = m_model.messages().size() == 1
            && m_model.messages().constFirst().id == QString(u"error-" + sessionID);
    co_return !failureShown;
}

} // namespace vantor
