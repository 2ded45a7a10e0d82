/*
 * Carries events of the engine's stream to readers as plain values: DaemonEvent wraps a
 * std::variant with one small struct for each kind, and decodeDaemonEvent builds it from an
 * event's name and data. EventStreamClient pushes a copy into the buffer of each live
 * subscription. A reader branches on kind() and gets at the payload with as<T>(). When a buffer is
 * full, isDroppable() decides whether an evicted event may be lost or is pushed back in. Kind and
 * Value have to list the cases in the same order, because kind() is only a cast of the variant's
 * index.
 */
#pragma once

#include "core/Question.h"
#include "engine/computeruse/ComputerUseActivity.h"
#include "engine/records/AuthSnapshot.h"
#include "engine/records/DaemonWorkPlan.h"
#include "engine/records/SkillRecommendation.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace vantor {

// One event of the engine's global event stream. Subscribers rely on these
// values only, never on the wire form.
struct DaemonEvent
{
    struct MessageReceived
    {
        QString agent;
        QString source;
        // The optional keeps "not given" apart from "given but empty": std::nullopt and an engaged
        // empty string compare unequal. A plain QString can't do that, since Qt treats null and
        // empty strings as equal.
        std::optional<QString> sessionID;
        QString sender;
        QString text;
        std::optional<QString> messageID;
        bool queued = false;
        // Defaulted, so a field added to the struct joins the comparison without further edits.
        // The field's type needs its own operator==, or this one becomes deleted and Value can no
        // longer be compared.
        bool operator==(const MessageReceived &) const = default;
    };
    struct AgentReply
    {
        QString agent;
        QString source;
        QString sessionID;
        QString text;
        // Three states, to be read through isPartial() together with failureCode. `if
        // (reply.partial)` tests presence, not truth. With partial absent and the code
        // "iteration_limit" the reply counts as cut short; with partial set to false and the same
        // code it does not.
        std::optional<bool> partial;
        std::optional<QString> failureCode;
        bool operator==(const AgentReply &) const = default;
    };
    struct ApprovalRequest
    {
        QString requestID;
        std::optional<QString> sessionID;
        std::optional<QString> agent;
        QString tool;
        std::optional<QString> title;
        std::optional<QString> source;
        std::optional<QString> channel;
        QString args;
        QStringList flags;
        std::optional<QString> ts;
        bool operator==(const ApprovalRequest &) const = default;
    };
    struct ApprovalResolved
    {
        // The resolution repeats none of the request's tool, title or args, so a reader that wants
        // to show what was decided has to keep the ApprovalRequest and look it up by this id.
        QString requestID;
        QString decision;
        QString resolvedBy;
        bool operator==(const ApprovalResolved &) const = default;
    };
    struct QuestionRequest
    {
        QString requestID;
        std::optional<QString> sessionID;
        std::optional<QString> agent;
        std::optional<QString> source;
        std::optional<QString> channel;
        std::optional<QString> threadID;
        QList<Question> questions;
        // Absent and 0 are different values here; test has_value() before using the number.
        std::optional<qint64> autoResolutionMs;
        std::optional<QString> ts;
        bool operator==(const QuestionRequest &) const = default;
    };
    struct QuestionResolved
    {
        QString requestID;
        QString action;
        QString resolvedBy;
        std::optional<QString> ts;
        bool operator==(const QuestionResolved &) const = default;
    };
    struct ApprovalNotice
    {
        QString severity;
        std::optional<QString> code;
        std::optional<QString> tool;
        QString message;
        bool operator==(const ApprovalNotice &) const = default;
    };
    struct AgentError
    {
        QString agent;
        QString error;
        std::optional<QString> failureCode;
        std::optional<QString> source;
        std::optional<QString> sessionID;
        bool operator==(const AgentError &) const = default;
    };
    struct HeartbeatAlert
    {
        QString agent;
        QString text;
        std::optional<QString> sessionID;
        bool operator==(const HeartbeatAlert &) const = default;
    };
    struct ToolStatus
    {
        QString name;
        QString status;
        // Compared exactly, as doubles are: a NaN here would make an event unequal even to its own
        // copy.
        std::optional<double> elapsed;
        bool isError = false;
        std::optional<QString> args;
        std::optional<QString> preview;
        std::optional<QString> toolUseId;
        std::optional<QString> sessionID;
        bool operator==(const ToolStatus &) const = default;
    };
    struct AssistantText
    {
        QString text;
        std::optional<QString> agent;
        std::optional<QString> sessionID;
        bool operator==(const AssistantText &) const = default;
    };
    struct SuggestionReady
    {
        QString sessionID;
        QString agent;
        QString text;
        bool operator==(const SuggestionReady &) const = default;
    };
    struct Usage
    {
        // The initialisers matter: without them a default-constructed Usage would hold
        // indeterminate numbers. A 0 can't tell "none" from "not reported", unlike the optional
        // fields.
        qint64 inputTokens = 0;
        qint64 outputTokens = 0;
        qint64 cacheReadTokens = 0;
        qint64 cacheWriteTokens = 0;
        double costUSD = 0;
        qint64 llmCalls = 0;
        QString model;
        std::optional<QString> sessionID;
        bool operator==(const Usage &) const = default;
    };
    struct CloudAgent
    {
        QString agentID;
        QString status;
        std::optional<QString> message;
        std::optional<QString> sessionID;
        bool operator==(const CloudAgent &) const = default;
    };
    struct CloudProgress
    {
        qint64 completed = 0;
        // Starts at 0, so code that works out a fraction has to handle a zero total before
        // dividing.
        qint64 total = 0;
        std::optional<QString> sessionID;
        bool operator==(const CloudProgress &) const = default;
    };
    struct CloudPlan
    {
        QString planType;
        QString content;
        bool needsReview = false;
        std::optional<QString> sessionID;
        bool operator==(const CloudPlan &) const = default;
    };
    struct RunStatus
    {
        QString code;
        QString detail;
        std::optional<QString> sessionID;
        bool operator==(const RunStatus &) const = default;
    };
    struct Notification
    {
        QString title;
        QString body;
        std::optional<QString> sessionID;
        std::optional<QString> agent;
        std::optional<QString> source;
        bool sound = false;
        bool operator==(const Notification &) const = default;
    };
    struct ScheduleRun
    {
        QString scheduleID;
        QString sessionID;
        QString agent;
        QString phase;
        std::optional<QString> error;
        // Same pair as in AgentReply: pass it with failureCode to isPartial() rather than reading
        // it alone.
        std::optional<bool> partial;
        std::optional<QString> failureCode;
        std::optional<QString> ts;
        bool operator==(const ScheduleRun &) const = default;
    };
    struct ShareProgress
    {
        QString taskID;
        QString sessionID;
        QString agent;
        QString phase;
        std::optional<QString> url;
        std::optional<QString> uploadId;
        std::optional<QString> error;
        bool operator==(const ShareProgress &) const = default;
    };
    struct AuthStateChanged
    {
        AuthSnapshot snapshot;
        bool operator==(const AuthStateChanged &) const = default;
    };
    struct SessionTitleUpdated
    {
        QString sessionID;
        QString title;
        bool operator==(const SessionTitleUpdated &) const = default;
    };
    struct Deliverable
    {
        QString sessionID;
        QString agent;
        QString source;
        QString id;
        QString path;
        QString filename;
        QString title;
        QString mime;
        qint64 byteSize = 0;
        // Not optional, unlike the ts of QuestionRequest or ScheduleRun, so a missing time could
        // only show as an empty string.
        QString ts;
        bool operator==(const Deliverable &) const = default;
    };
    struct ComputerUseActivity
    {
        ComputerUseActivityEvent event;
        bool operator==(const ComputerUseActivity &) const = default;
    };
    // Inside this struct the bare name means the struct itself, which is still incomplete, so the
    // payload's type has to be written with ::vantor:: in front.
    struct SkillRecommendation
    {
        ::vantor::SkillRecommendation recommendation;
        bool operator==(const SkillRecommendation &) const = default;
    };
    struct WorkPlanUpdated
    {
        QString sessionID;
        DaemonWorkPlan plan;
        // Stored beside the plan and not computed from it here; code that changes one has to keep
        // the other in step.
        qint64 completed = 0;
        qint64 total = 0;
        std::optional<QString> ts;
        bool operator==(const WorkPlanUpdated &) const = default;
    };
    // A "computer_use.activity" report that failed its checks.
    struct ComputerUseActivityInvalid
    {
        // With no fields, two of these are equal whenever compared, and a reader learns that a
        // report failed but not which check.
        bool operator==(const ComputerUseActivityInvalid &) const = default;
    };

    // The cases, in the order of `Value`'s alternatives.
    enum class Kind {
        // The enum has to stay scoped: unscoped enumerators would hide the structs of the same
        // names, and Value could not list them as types.
        MessageReceived,
        AgentReply,
        ApprovalRequest,
        ApprovalResolved,
        QuestionRequest,
        QuestionResolved,
        ApprovalNotice,
        AgentError,
        HeartbeatAlert,
        ToolStatus,
        AssistantText,
        SuggestionReady,
        Usage,
        CloudAgent,
        CloudProgress,
        CloudPlan,
        RunStatus,
        Notification,
        ScheduleRun,
        ShareProgress,
        AuthStateChanged,
        SessionTitleUpdated,
        Deliverable,
        ComputerUseActivity,
        SkillRecommendation,
        WorkPlanUpdated,
        // A new case goes at the same position in both lists. Adding it to just one, or in
        // different places, still compiles but makes kind() name the wrong case or none.
        ComputerUseActivityInvalid,
    };

    using Value = std::variant<
            MessageReceived, AgentReply, ApprovalRequest, ApprovalResolved, QuestionRequest,
            QuestionResolved, ApprovalNotice, AgentError, HeartbeatAlert, ToolStatus, AssistantText,
            SuggestionReady, Usage, CloudAgent, CloudProgress, CloudPlan, RunStatus, Notification,
            ScheduleRun, ShareProgress, AuthStateChanged, SessionTitleUpdated, Deliverable,
            ComputerUseActivity, SkillRecommendation, WorkPlanUpdated, ComputerUseActivityInvalid>;

    // A default-constructed DaemonEvent holds the first alternative, an empty MessageReceived, so
    // there is no "no event" state; functions that may have none return std::optional.
    Value value;

    // Works by position: a Usage is alternative 12, counting from 0, and Kind::Usage is 12 as
    // well.
    Kind kind() const { return static_cast<Kind>(value.index()); }
    // Gives null when another kind is held, so check before use. The pointer leads into this event
    // and dies with it: calling as() on the temporary returned by next() leaves it dangling after
    // that statement. A T that is not an alternative of Value does not compile.
    template<typename T>
    const T *as() const
    {
        return std::get_if<T>(&value);
    }

    // The engine session the event concerns, when it names one.
    std::optional<QString> sessionID() const;
    // Whether a reply counts as cut short: the flag when present, else
    // whether the failure code is "iteration_limit".
    static bool isPartial(std::optional<bool> partial, const std::optional<QString> &failureCode);
    // Kinds a subscriber that falls behind may lose; every other kind is kept.
    static bool isDroppable(Kind kind);
    // EventStreamClient::broadcast asks this of the event a full buffer evicted. A droppable one
    // is counted as lost; another goes back in at the newest end, so kept events can leave stream
    // order. With room for three, A (not droppable), B (droppable), C and a new D: A is evicted
    // and pushed again, B then leaves for good, and the reader sees C, D, A.
    bool isDroppable() const { return isDroppable(kind()); }

    // Events of different kinds are unequal; for the same kind the payloads decide. The stream's
    // event id is not part of the value, so the same content sent under two ids compares equal.
    bool operator==(const DaemonEvent &) const = default;
};

// Turns one parsed event of the global stream into a DaemonEvent. `now` is the
// receive time, used only by the computer-use risk checks. An unknown name or
// data that does not decode gives nothing; a "computer_use.activity" that
// fails any check gives ComputerUseActivityInvalid instead. Pure; never throws.
std::optional<DaemonEvent> decodeDaemonEvent(const QString &name, const QString &data,
                                             const QDateTime &now);
// The same for the data as the stream carries it (UTF-8). Data with the
// JSON parser's spare bytes after it (as SSEParser::Stream makes it) is
// parsed where it is.
std::optional<DaemonEvent> decodeDaemonEvent(const QString &name, QByteArrayView data,
                                             const QDateTime &now);
// QByteArray converts to QByteArrayView and, unless Qt's implicit casts are switched off, to
// QString too; this exact match keeps such calls from being ambiguous.
std::optional<DaemonEvent> decodeDaemonEvent(const QString &name, const QByteArray &data,
                                             const QDateTime &now);

} // namespace vantor
