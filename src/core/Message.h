#pragma once

#include "core/ChatContent.h"
#include "core/Json.h"
#include "core/Question.h"
#include "core/ToolBlocks.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vantor {

// Every record here uses its field names as keys, capitals included
// ("channelID", "requestID", "autoResolutionMs"), with no key conversion.
// Optional fields are left out when absent.

// A passage of an earlier message that the user quotes, with a comment on it.
// The session files carry it under snake_case keys; their reader maps them back.
struct ConversationAnnotation
{
    QString selectedText;
    QString comment;

    static ConversationAnnotation read(const json::Reader &reader);
    static ConversationAnnotation fromJson(const QJsonObject &object)
    {
        return read(json::Reader(object));
    }
    QJsonObject toJson() const;
    bool operator==(const ConversationAnnotation &) const = default;
};

namespace ApprovalFlag {
// The request cannot be saved as always-allowed.
inline constexpr QLatin1StringView alwaysAllowDisabled {"always_allow_disabled"};
} // namespace ApprovalFlag

// What became of an answer that asked to always allow a tool.
namespace ApprovalNoticeCode {
inline constexpr QLatin1StringView highRiskNotPersistable {"high_risk_not_persistable"};
inline constexpr QLatin1StringView bashAlwaysAskNotPersisted {"bash_always_ask_not_persisted"};
inline constexpr QLatin1StringView persistFailed {"persist_failed"};
} // namespace ApprovalNoticeCode

// A tool call waiting for the user's approval. Only the three texts are
// required; "flags" that is missing, null or not a list of texts reads as empty.
struct ApprovalInfo
{
    QString requestID;
    QString tool;
    // The call's arguments as the engine sent them, one text.
    QString args;
    QStringList flags;

    // Exact and case-sensitive.
    bool isAlwaysAllowDisabled() const;

    static ApprovalInfo read(const json::Reader &reader);
    static ApprovalInfo fromJson(const QJsonObject &object) { return read(json::Reader(object)); }
    QJsonObject toJson() const;
};

// Lenient coding of the question records of core/Question.h: only "label" of an
// option and "id" of a question are required; every other field that is
// missing, null or of the wrong type takes its default, and one bad option
// empties the whole option list.
QuestionOption readQuestionOption(const json::Reader &reader);
QJsonObject toJson(const QuestionOption &option);
Question readQuestion(const json::Reader &reader);
QJsonObject toJson(const Question &question);

// A set of questions an agent asks the user. Only "requestID" is required.
struct QuestionInfo
{
    QString requestID;
    QList<Question> questions;
    std::optional<qint64> autoResolutionMs;

    static QuestionInfo read(const json::Reader &reader);
    static QuestionInfo fromJson(const QJsonObject &object) { return read(json::Reader(object)); }
    QJsonObject toJson() const;
    bool operator==(const QuestionInfo &) const = default;
};

// An action card attached to an agent message.
struct AgentAction
{
    enum class ActionType {
        confirmCancel,
        progress,
        taskChecklist,
        toolExecution,
        approval,
        question
    };

    ActionType type = ActionType::progress;
    QString label;
    QStringList toolIcons;
    std::optional<ApprovalInfo> approval;
    std::optional<QuestionInfo> question;

    // The case name is the wire text; other texts name no type.
    static QString actionTypeText(ActionType type);
    static std::optional<ActionType> actionTypeFromText(QStringView text);

    static AgentAction read(const json::Reader &reader);
    static AgentAction fromJson(const QJsonObject &object) { return read(json::Reader(object)); }
    QJsonObject toJson() const;
};

// One chat message, the user's or an agent's. The user's own messages have the
// author id "local"; an agent's have "agent-" followed by the agent's name.
// The cloud's channel-message routes carry `timestamp` (and the tool block's
// times) as seconds since 2001-01-01, the default date form.
struct Message
{
    QString id;
    QString channelID;
    User author;
    QString content;
    QDateTime timestamp;
    std::optional<QList<Message>> threadReplies;
    std::optional<AgentAction> agentAction;
    std::optional<QList<Attachment>> attachments;
    std::optional<QList<ConversationAnnotation>> conversationAnnotations;
    std::optional<UsageInfo> usage;
    std::optional<ToolBlockSnapshot> toolBlock;

    static Message read(const json::Reader &reader,
                        json::DateForm dates = json::DateForm::ReferenceSeconds);
    static Message fromJson(const QJsonObject &object,
                            json::DateForm dates = json::DateForm::ReferenceSeconds)
    {
        return read(json::Reader(object), dates);
    }
    QJsonObject toJson(json::DateForm dates = json::DateForm::ReferenceSeconds) const;

    // Equal when id, content, tool block, annotations and usage are equal; the
    // author, channel, time, replies, action and attachments take no part.
    bool operator==(const Message &other) const;
};

} // namespace vantor
