/*
 * Builds requests to show something in the main window and keeps the untaken ones in a bounded
 * first-in, first-out queue. The factories set only the fields their intent needs and leave the
 * fresh id to the struct's default initialiser; the box uses that id to refuse duplicates and to
 * remove a single request.
 */
#include "app/shell/TaskWindowRequest.h"

#include "platform/Log.h"

VANTOR_DEFINE_LOG(lcTaskWindow, "task-window")

namespace vantor::app {

NewSessionInput NewSessionInput::fromNotification(const QVariant &object)
{
    NewSessionInput input;
    // The type has to match exactly: a value that could merely be converted is not accepted, and
    // the payload stays default-built.
    if (object.metaType() == QMetaType::fromType<NewSessionPayload>())
        input.payload = object.value<NewSessionPayload>();
    return input;
}

TaskWindowRequest TaskWindowRequest::make(Intent intent)
{
    TaskWindowRequest request;
    request.intent = intent;
    return request;
}

TaskWindowRequest TaskWindowRequest::newSession(NewSessionInput input)
{
    TaskWindowRequest request = make(Intent::newSession);
    request.newSessionInput = std::move(input);
    return request;
}

TaskWindowRequest TaskWindowRequest::resumeSession(QString sessionID, SessionScope scope,
                                                   std::optional<QString> title)
{
    TaskWindowRequest request = make(Intent::resumeSession);
    request.sessionID = std::move(sessionID);
    request.sessionScope = std::move(scope);
    request.sessionTitle = std::move(title);
    return request;
}

std::optional<TaskWindowRequest> TaskWindowRequest::fromNotification(const QVariant &object)
{
    if (object.metaType() != QMetaType::fromType<TaskWindowRequest>())
        return std::nullopt;
    return object.value<TaskWindowRequest>();
}

void PendingTaskRequestBox::put(const TaskWindowRequest &request)
{
    // A known id returns before the append, so the entry keeps both its place and the contents it
    // was first put with.
    for (const TaskWindowRequest &waiting : std::as_const(m_queue)) {
        if (waiting.id == request.id)
            return;
    }
    m_queue.append(request);
    // Trimming follows the append, so a 17th request pushes out the oldest one and never itself.
    while (m_queue.size() > capacity) {
        qCWarning(lcTaskWindow).noquote()
                << platform::LogLine(u"task-window"_qs, u"pending request dropped"_qs)
                           .kv(u"id", m_queue.first().id.toString(QUuid::WithoutBraces));
        m_queue.removeFirst();
    }
}

std::optional<TaskWindowRequest> PendingTaskRequestBox::pending() const
{
    if (m_queue.isEmpty())
        return std::nullopt;
    return m_queue.first();
}

std::optional<TaskWindowRequest> PendingTaskRequestBox::take()
{
    if (m_queue.isEmpty())
        return std::nullopt;
    return m_queue.takeFirst();
}

QList<TaskWindowRequest> PendingTaskRequestBox::takeAll()
{
    // The member is emptied before the caller sees the list, so requests put while it is being
    // worked through land in a fresh queue.
    return std::exchange(m_queue, {});
}

void PendingTaskRequestBox::clear(const QUuid &matching)
{
    m_queue.removeIf([&](const TaskWindowRequest &r) { return r.id == matching; });
}

} // namespace vantor::app
