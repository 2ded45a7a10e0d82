/*
 * Finds the retry action, the edit action and the streaming flag that apply to an item, and holds
 * the rules for which messages can be retried or edited. The setters mark a value as provided, and
 * the three lookups climb the parents through nearestMessageProvision, each for its own value, so
 * an item may get its retry action from one ancestor and its streaming flag from another. The
 * offer tests and sendEdit take the action as an argument and do no lookup themselves.
 */
#include "chat/transcript/MessageActions.h"

#include <QQuickItem>

namespace vantor {

void MessageActionsAttached::setRetryMessageAction(RetryMessageAction *action)
{
    // Marked before the comparison, so that assigning null, which equals the initial value, still
    // counts as a provision and hides an outer view's action.
    m_retrySet = true;
    if (m_retry == action)
        return;
    m_retry = action;
    Q_EMIT changed();
}

void MessageActionsAttached::setEditMessageAction(EditMessageAction *action)
{
    m_editSet = true;
    if (m_edit == action)
        return;
    m_edit = action;
    Q_EMIT changed();
}

void MessageActionsAttached::setIsStreaming(bool streaming)
{
    // Likewise, an explicit false counts as provided and overrides a true set further up.
    m_streamingSet = true;
    if (m_streaming == streaming)
        return;
    m_streaming = streaming;
    Q_EMIT changed();
}

namespace {

const QObject *messageActionsParentOf(const QObject *object)
{
    // Items climb by visual parent, which can differ from the QObject parent; the latter serves
    // only when an item has no visual parent.
    if (const auto *item = qobject_cast<const QQuickItem *>(object))
        return item->parentItem() ? static_cast<const QObject *>(item->parentItem())
                                  : item->parent();
    return object->parent();
}

template<typename Pick>
auto nearestMessageProvision(const QObject *item, Pick pick)
        -> decltype(pick(static_cast<MessageActionsAttached *>(nullptr)))
{
    for (const QObject *at = item; at; at = messageActionsParentOf(at)) {
        // The false argument keeps the lookup from creating an attached object on each ancestor it
        // merely passes.
        auto *attached = qobject_cast<MessageActionsAttached *>(
                qmlAttachedPropertiesObject<MessageActions>(const_cast<QObject *>(at), false));
        if (attached) {
            // This tests whether the optional holds a value, not the value itself, so a provided
            // null or false ends the climb.
            if (auto found = pick(attached))
                return found;
        }
    }
    return {};
}

} // namespace

RetryMessageAction *MessageActions::retryFor(const QObject *item)
{
    return nearestMessageProvision(item,
                                   [](MessageActionsAttached *a) {
                                       return a && a->providesRetry()
                                               ? std::optional<RetryMessageAction *>(
                                                       a->retryMessageAction())
                                               : std::nullopt;
                                   })
            .value_or(nullptr);
}

EditMessageAction *MessageActions::editFor(const QObject *item)
{
    return nearestMessageProvision(item,
                                   [](MessageActionsAttached *a) {
                                       return a && a->providesEdit()
                                               ? std::optional<EditMessageAction *>(
                                                       a->editMessageAction())
                                               : std::nullopt;
                                   })
            .value_or(nullptr);
}

bool MessageActions::isStreamingFor(const QObject *item)
{
    return nearestMessageProvision(item,
                                   [](MessageActionsAttached *a) {
                                       return a && a->providesStreaming()
                                               ? std::optional<bool>(a->isStreaming())
                                               : std::nullopt;
                                   })
            .value_or(false);
}

bool MessageActions::offersRetry(const Message &message, const RetryMessageAction *action,
                                 bool isStreaming)
{
    // The predicate is checked for being set before it is called, because calling an empty
    // std::function throws.
    return !isStreaming && action && message.author.id == QLatin1String("local") && action->canRetry
            && action->canRetry(message);
}

bool MessageActions::offersEdit(const Message &message, const EditMessageAction *action,
                                bool isStreaming)
{
    return !isStreaming && action && message.author.id == QLatin1String("local") && action->canEdit
            && action->canEdit(message);
}

bool MessageActions::sendEdit(const Message &message, const QString &editorText,
                              const EditMessageAction *action)
{
    const QString text = editorText.trimmed();
    if (text.isEmpty() || !action || !action->handler)
        return false;
    action->handler(message, text);
    return true;
}

bool MessageActions::isStoredMessageID(const QString &sessionID, const QString &messageID)
{
    // For session "s1" the id needs at least four characters: "s1-7" passes and "s1-" does not.
    // The length test comes before the hyphen test and keeps that index in range.
    if (sessionID.isEmpty() || !messageID.startsWith(sessionID)
        || messageID.size() < sessionID.size() + 2 || messageID[sessionID.size()] != u'-')
        return false;
    // Compares with ASCII digits only and never converts the number, so its length cannot overflow
    // anything.
    for (qsizetype i = sessionID.size() + 1; i < messageID.size(); ++i) {
        if (messageID[i] < u'0' || messageID[i] > u'9')
            return false;
    }
    return true;
}

const Message *MessageActions::retriedMessage(const QList<Message> &messages,
                                              const QString &messageID)
{
    const auto isPersons = [](const Message &m) { return m.author.id == QLatin1String("local"); };
    // From the end: Retry is pressed under the newest messages mostly.
    qsizetype at = messages.size() - 1;
    // If an id occurs twice, the later message wins. The pointer returned below refers into the
    // caller's list and holds only while that list is left unchanged.
    while (at >= 0 && messages.at(at).id != messageID)
        --at;
    if (at < 0)
        return nullptr;
    const Message &message = messages.at(at);
    if (isPersons(message))
        return &message;
    if (message.author.id == QLatin1String("system") || message.toolBlock || message.agentAction)
        return nullptr;
    // Steps over whatever lies between: with a person's message, a tool step and a reply at 0, 1
    // and 2, a retry under 2 passes 1 and returns 0.
    while (--at >= 0) {
        if (isPersons(messages.at(at)))
            return &messages.at(at);
    }
    return nullptr;
}

} // namespace vantor
