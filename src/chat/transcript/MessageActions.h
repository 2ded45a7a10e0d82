#pragma once

#include "core/Message.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>

#include <functional>

namespace vantor {

// Retry and Edit of a message the user wrote, provided by an enclosing view
// to the views inside it (attached `MessageActions`), with the streaming
// flag beside them. The provider decides what retrying or editing means and
// for which messages it is allowed; a reader only asks and invokes.
class RetryMessageAction : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the providing view from C++")

public:
    using Handler = std::function<void(const Message &)>;
    using Predicate = std::function<bool(const Message &)>;

    RetryMessageAction(Handler handler, Predicate canRetry, QObject *parent = nullptr)
        : QObject(parent)
        , handler(std::move(handler))
        , canRetry(std::move(canRetry))
    {
    }

    const Handler handler;
    const Predicate canRetry;
};

class EditMessageAction : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the providing view from C++")

public:
    using Handler = std::function<void(const Message &, const QString &newText)>;
    using Predicate = std::function<bool(const Message &)>;

    EditMessageAction(Handler handler, Predicate canEdit, QObject *parent = nullptr)
        : QObject(parent)
        , handler(std::move(handler))
        , canEdit(std::move(canEdit))
    {
    }

    const Handler handler;
    const Predicate canEdit;
};

// What one item provides. A value counts only where it was set; readers
// take the nearest provision up the item's parents.
class MessageActionsAttached : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(vantor::RetryMessageAction *retryMessageAction READ retryMessageAction WRITE
                       setRetryMessageAction NOTIFY changed)
    Q_PROPERTY(vantor::EditMessageAction *editMessageAction READ editMessageAction WRITE
                       setEditMessageAction NOTIFY changed)
    Q_PROPERTY(bool isStreaming READ isStreaming WRITE setIsStreaming NOTIFY changed)

public:
    using QObject::QObject;

    RetryMessageAction *retryMessageAction() const { return m_retry; }
    void setRetryMessageAction(RetryMessageAction *action);
    EditMessageAction *editMessageAction() const { return m_edit; }
    void setEditMessageAction(EditMessageAction *action);
    bool isStreaming() const { return m_streaming; }
    void setIsStreaming(bool streaming);

    bool providesRetry() const { return m_retrySet; }
    bool providesEdit() const { return m_editSet; }
    bool providesStreaming() const { return m_streamingSet; }

Q_SIGNALS:
    void changed();

private:
    QPointer<RetryMessageAction> m_retry;
    QPointer<EditMessageAction> m_edit;
    bool m_streaming = false;
    bool m_retrySet = false;
    bool m_editSet = false;
    bool m_streamingSet = false;
};

class MessageActions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_ATTACHED(vantor::MessageActionsAttached)
    QML_UNCREATABLE("An attached type")

public:
    static MessageActionsAttached *qmlAttachedProperties(QObject *object)
    {
        return new MessageActionsAttached(object);
    }

    // The nearest provision at or above `item` (none: absent, false).
    static RetryMessageAction *retryFor(const QObject *item);
    static EditMessageAction *editFor(const QObject *item);
    static bool isStreamingFor(const QObject *item);

    // What a message row offers: only for a message the user wrote, never
    // while a reply streams, and only where the provider's test allows.
    static bool offersRetry(const Message &message, const RetryMessageAction *action,
                            bool isStreaming);
    static bool offersEdit(const Message &message, const EditMessageAction *action,
                           bool isStreaming);
    // An edit's Send: the text trimmed at both ends; a blank text or an
    // absent action calls nothing. True when the handler was called.
    static bool sendEdit(const Message &message, const QString &editorText,
                         const EditMessageAction *action);

    // The chat screen's test: a message the engine stored, addressable by
    // its index: "<session id>-<decimal number>".
    static bool isStoredMessageID(const QString &sessionID, const QString &messageID);
    // The message of the person's a Retry under `messageID` sends again: the
    // message itself when it is the person's; under an agent's reply (its
    // text, finished, stopped or cut short) the person's message it answers,
    // the nearest before it, so that the reply is made anew. None under
    // anything else (a tool's step, a card, a system line), and none when
    // the message is not in `messages` or no message of the person's comes
    // before it there.
    static const Message *retriedMessage(const QList<Message> &messages, const QString &messageID);
};

} // namespace vantor
