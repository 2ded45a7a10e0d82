#pragma once

#include "core/ChatContent.h"
#include "platform/Error.h"

#include <QList>
#include <QString>

#include <exception>
#include <optional>

namespace vantor {

// A message the model did not take: there was nothing to send it with or
// nothing in it, another send was still preparing, or the conversation's
// file cannot be read (what is sent there could not be kept with it).
class MessageNotSentError : public Error
{
public:
    enum class Reason { noAgent, sendInProgress, nothingToSend, unreadableConversation };

    explicit MessageNotSentError(Reason reason);
    Reason reason() const { return m_reason; }

private:
    Reason m_reason;
};

// The engine ended the turn with an error record; the text is the engine's.
class TurnErrorRecordError : public Error
{
public:
    using Error::Error;
};

// How a send, a queued send or a force send ended: success, or the typed
// error that stopped it (the engine client's, a stream's, or one of the
// above). Callers decide from this, never from the model's `error`, which
// an observer may already have cleared. A turn the user stopped counts as
// sent: the engine had the message.
struct SendOutcome
{
    std::exception_ptr error;
    // What was sent, when the engine refused it before its turn began and
    // kept nothing of it: it is not in the transcript either, and the
    // sender gives it back to the person (a force send sends more than was
    // typed: the queued messages with it).
    struct Unsent
    {
        QString text;
        QList<Attachment> attachments;
        std::optional<QList<ContentBlockPayload>> contentBlocks;
    };
    std::optional<Unsent> notTaken;

    static SendOutcome success() { return {}; }
    static SendOutcome failure(std::exception_ptr error) { return {std::move(error), {}}; }
    template<typename E>
    static SendOutcome failure(E error)
    {
        return {std::make_exception_ptr(std::move(error)), {}};
    }

    bool succeeded() const { return !error; }
    explicit operator bool() const { return succeeded(); }
};

} // namespace vantor
