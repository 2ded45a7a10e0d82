#include "chat/model/SessionActionFailure.h"

#include "engine/records/DaemonClientError.h"
#include "platform/Error.h"

namespace vantor {

namespace {

QString whatFailed(SessionAction action)
{
    switch (action) {
    case SessionAction::rename:
        //% "Couldn't rename this conversation."
        return qtTrId("Couldn't rename this conversation.");
    case SessionAction::pin:
        //% "Couldn't pin this conversation."
        return qtTrId("Couldn't pin this conversation.");
    case SessionAction::unpin:
        //% "Couldn't unpin this conversation."
        return qtTrId("Couldn't unpin this conversation.");
    case SessionAction::favorite:
        //% "Couldn't add this conversation to favorites."
        return qtTrId("Couldn't add this conversation to favorites.");
    case SessionAction::unfavorite:
        //% "Couldn't remove this conversation from favorites."
        return qtTrId("Couldn't remove this conversation from favorites.");
    case SessionAction::move:
        //% "Couldn't move this conversation."
        return qtTrId("Couldn't move this conversation.");
    case SessionAction::remove:
        //% "Couldn't delete this conversation."
        return qtTrId("Couldn't delete this conversation.");
    }
    return {};
}

// The engine's own reason as a sentence: its first letter upper-case, a
// full stop at its end.
QString sentence(QString text)
{
    text = text.trimmed();
    if (text.isEmpty())
        return text;
    text[0] = text.at(0).toUpper();
    if (!text.endsWith(u'.') && !text.endsWith(u'!') && !text.endsWith(u'?'))
        text += u'.';
    return text;
}

QString why(const std::exception &error)
{
    if (const auto *transport = dynamic_cast<const DaemonTransportError *>(&error)) {
        if (transport->isTimeout())
            //% "The engine took too long to answer. Try again."
            return qtTrId("The engine took too long to answer. Try again.");
        //% "The engine isn't answering. Check that it is running, then try again."
        return qtTrId("The engine isn't answering. Check that it is running, then try again.");
    }
    const auto *engine = dynamic_cast<const DaemonClientError *>(&error);
    if (!engine)
        return sentence(describeError(error));
    if (engine->errorCase() == DaemonClientError::Case::serverError) {
        const QString text = engine->text().toLower();
        if (engine->status() == 404 && text.contains(u"project"))
            //% "That project no longer exists. Choose another one."
            return qtTrId("That project no longer exists. Choose another one.");
        if (engine->status() == 404)
            //% "The engine no longer has this conversation; it may have been deleted."
            return qtTrId("The engine no longer has this conversation; it may have been deleted.");
        if (engine->status() >= 500 && engine->text().trimmed().isEmpty())
            //% "The engine ran into a problem. Try again."
            return qtTrId("The engine ran into a problem. Try again.");
        return sentence(engine->text());
    }
    return sentence(engine->errorDescription());
}

} // namespace

QString sessionActionFailureText(SessionAction action, const std::exception &error)
{
    const QString reason = why(error);
    return reason.isEmpty() ? whatFailed(action) : whatFailed(action) + u' ' + reason;
}

} // namespace vantor
