#pragma once

#include "core/Question.h"
#include "engine/records/DaemonClientError.h"
#include "engine/records/DaemonSession.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace vantor {

// One event of a turn's reply stream ("/message", edit-and-resend, side
// chat). Built only by DaemonClient::decodeStreamEvent; it has no wire form
// of its own.
struct SSEEvent
{
    struct Tool
    {
        QString name;
        QString status;
        std::optional<double> elapsed;
        bool isError = false;
        std::optional<QString> args;
        std::optional<QString> preview;
        std::optional<QString> toolUseId;
    };
    struct Delta
    {
        QString text;
    };
    struct AssistantText
    {
        QString text;
    };
    struct Approval
    {
        QString requestID;
        QString tool;
        QString args;
        QStringList flags;
    };
    struct Question
    {
        QString requestID;
        std::optional<QString> sessionID;
        std::optional<QString> agent;
        std::optional<QString> source;
        std::optional<QString> channel;
        std::optional<QString> threadID;
        QList<vantor::Question> questions;
        std::optional<qint64> autoResolutionMs;
    };
    struct ErrorText
    {
        QString message;
    };
    struct Failure
    {
        DaemonClientError error;
    };
    struct Done
    {
        MessageReply reply;
    };
    struct InjectedCommitted
    {
        QString messageID;
        QString text;
    };
    struct SessionStarted
    {
        QString sessionID;
    };
    struct CloudAgent
    {
        QString agentID;
        QString status;
        QString message;
    };
    struct CloudProgress
    {
        qint64 completed = 0;
        qint64 total = 0;
    };
    struct CloudPlan
    {
        QString type;
        QString content;
        bool needsReview = false;
    };
    struct Injected
    {
    };

    enum class Kind {
        tool,
        delta,
        assistantText,
        approval,
        question,
        error,
        failure,
        done,
        injectedCommitted,
        sessionStarted,
        cloudAgent,
        cloudProgress,
        cloudPlan,
        injected,
    };

    // Alternatives in the order of Kind.
    std::variant<Tool, Delta, AssistantText, Approval, Question, ErrorText, Failure, Done,
                 InjectedCommitted, SessionStarted, CloudAgent, CloudProgress, CloudPlan, Injected>
            value;

    Kind kind() const { return Kind(value.index()); }
    template<typename T>
    const T *as() const
    {
        return std::get_if<T>(&value);
    }

    // Critical events must survive a full buffer; the others may be dropped.
    bool isCritical() const { return isCritical(kind()); }
    static bool isCritical(Kind kind);
};

// Ends a turn's stream when its consumer fell so far behind that a critical
// event could not be kept.
class SSEBufferOverflowError : public vantor::Error
{
public:
    SSEBufferOverflowError();
};

// Ends a turn's stream that was cancelled (by its handle, or because the
// consumer went away).
class StreamCancelledError : public vantor::Error
{
public:
    StreamCancelledError();
};

} // namespace vantor
