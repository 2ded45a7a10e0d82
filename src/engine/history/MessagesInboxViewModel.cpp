/*
 * Turns engine events into a list of pending approval requests. A request event becomes an item
 * that is merged into a copy of the list, and a resolution removes it. Both paths end in setTodos,
 * which signals only real changes. Resolved ids sit in a set for lookup and in a list for age, and
 * the two must change together.
 */
#include "engine/history/MessagesInboxViewModel.h"

#include "core/Json.h"
#include "platform/Clock.h"

namespace vantor {

TodoItem TodoItem::fromApprovalRequest(const DaemonEvent::ApprovalRequest &request,
                                       const QDateTime &now)
{
    TodoItem item;
    item.id = request.requestID;
    item.sessionID = request.sessionID;
    item.agent = request.agent.value_or(QString());
    // Only an absent title falls back to the tool name; an empty one is kept.
    item.title = request.title.value_or(request.tool);
    item.bucket = classifyChannelBucket(request.source);
    std::optional<QDateTime> time;
    if (request.ts)
        time = json::tryParseEngineDate(*request.ts);
    item.timestamp = time.value_or(now);
    item.flags = request.flags;
    return item;
}

MessagesInboxViewModel::MessagesInboxViewModel(platform::Clock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
{
}

void MessagesInboxViewModel::setChannelFilter(ChannelBucket bucket)
{
    if (bucket == m_channelFilter)
        return;
    m_channelFilter = bucket;
    emit channelFilterChanged();
}

void MessagesInboxViewModel::setChannelFilterText(const QString &text)
{
    if (const auto bucket = channelBucketFromString(text))
        setChannelFilter(*bucket);
}

void MessagesInboxViewModel::handle(const DaemonEvent &event)
{
    if (const auto *request = event.as<DaemonEvent::ApprovalRequest>()) {
        if (m_resolvedRequestIDs.contains(request->requestID))
            return;
        TodoItem item = TodoItem::fromApprovalRequest(*request, m_clock.now());
        QList<TodoItem> todos = m_todos;
        // A repeated request replaces its item in place, so it keeps its position; only a new id
        // goes to the front.
        const auto existing = std::find_if(todos.begin(), todos.end(),
                                           [&](const TodoItem &t) { return t.id == item.id; });
        if (existing != todos.end())
            *existing = std::move(item);
        else
            todos.prepend(std::move(item));
        setTodos(std::move(todos));
        return;
    }
    if (const auto *resolved = event.as<DaemonEvent::ApprovalResolved>())
        resolve(resolved->requestID);
}

void MessagesInboxViewModel::resolve(const QString &requestID)
{
    if (requestID.isEmpty())
        return;
    // Done even when no item matches, so a resolution that comes before its request still keeps
    // that request out.
    rememberResolved(requestID);
    QList<TodoItem> todos = m_todos;
    todos.removeIf([&](const TodoItem &t) { return t.id == requestID; });
    setTodos(std::move(todos));
}

void MessagesInboxViewModel::rememberResolved(const QString &requestID)
{
    // A repeated id keeps its first place in the order, so resolving it again does not delay its
    // removal.
    if (m_resolvedRequestIDs.contains(requestID))
        return;
    m_resolvedRequestIDs.insert(requestID);
    m_resolvedRequestIDOrder.append(requestID);
    // With 500 ids held, the 501st pushes out the oldest from both containers.
    while (m_resolvedRequestIDOrder.size() > maxResolvedRequestIDCount)
        m_resolvedRequestIDs.remove(m_resolvedRequestIDOrder.takeFirst());
    emit resolvedRequestIDsChanged();
}

void MessagesInboxViewModel::setTodos(QList<TodoItem> todos)
{
    if (todos == m_todos)
        return;
    // Stored before the signal, so directly connected slots already read the new list.
    m_todos = std::move(todos);
    emit todosChanged();
}

} // namespace vantor
