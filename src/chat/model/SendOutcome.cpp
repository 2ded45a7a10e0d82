/*
 * Turns the reason a message was not taken into an exception that carries both a fixed English
 * sentence and the reason itself.
 */
#include "chat/model/SendOutcome.h"

namespace vantor {

namespace {

QString reasonText(MessageNotSentError::Reason reason)
{
    switch (reason) {
    case MessageNotSentError::Reason::noAgent:
        return QStringLiteral("No agent is selected to send the message to.");
    case MessageNotSentError::Reason::sendInProgress:
        return QStringLiteral("Another message is still being sent.");
    case MessageNotSentError::Reason::nothingToSend:
        return QStringLiteral("The message is empty.");
    case MessageNotSentError::Reason::unreadableConversation:
        return QStringLiteral("The conversation's file cannot be read.");
    }
    // Reached only by a value outside the enumerators; the text is then a null string.
    return QString();
}

} // namespace

// The base is built before `m_reason`, so the text must come from the parameter.
MessageNotSentError::MessageNotSentError(Reason reason)
    : Error(reasonText(reason))
    , m_reason(reason)
{
}

} // namespace vantor
