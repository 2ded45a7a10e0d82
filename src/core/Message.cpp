/*
 * Converts chat messages and the records nested in them to and from JSON objects. Each read pulls
 * fields from a Reader that throws DecodeError, and the nested reads run inside their parent's, so
 * an error climbs until a lenient call absorbs it or the whole message fails. Approval and
 * question records absorb errors in their secondary fields, while the message and action levels
 * let them through. The toJson functions mirror the reads key for key, so a key changed on one
 * side must change on the other.
 */
#include "core/Message.h"

namespace vantor {

using json::DateForm;
using json::DecodeError;
using json::Reader;

namespace {

// Reads one field of a lenient record: any decoding failure of that field
// gives its default instead of failing the record.
template<typename Read, typename T>
T lenient(Read read, T fallback)
{
    // The read arrives as a callable so that it runs, and throws, inside this try; a value
    // computed by the caller would throw before getting here. Other exception types still pass
    // through.
    try {
        return read();
    } catch (const DecodeError &) {
        return fallback;
    }
}

} // namespace

ConversationAnnotation ConversationAnnotation::read(const Reader &reader)
{
    // Both texts are required and no lenient call guards them, so one bad annotation fails the
    // message that holds it.
    ConversationAnnotation a;
    a.selectedText = reader.string(u"selectedText");
    a.comment = reader.string(u"comment");
    return a;
}

QJsonObject ConversationAnnotation::toJson() const
{
    QJsonObject o;
    o.insert(u"selectedText", selectedText);
    o.insert(u"comment", comment);
    return o;
}

bool ApprovalInfo::isAlwaysAllowDisabled() const
{
    return flags.contains(ApprovalFlag::alwaysAllowDisabled, Qt::CaseSensitive);
}

ApprovalInfo ApprovalInfo::read(const Reader &reader)
{
    ApprovalInfo a;
    a.requestID = reader.string(u"requestID");
    a.tool = reader.string(u"tool");
    a.args = reader.string(u"args");
    // Two defaults are needed: value_or covers a read that yields no value, and lenient covers one
    // that throws because the value has the wrong form.
    a.flags = lenient([&] { return reader.optStringList(u"flags").value_or(QStringList()); },
                      QStringList());
    return a;
}

QJsonObject ApprovalInfo::toJson() const
{
    QJsonObject o;
    o.insert(u"requestID", requestID);
    o.insert(u"tool", tool);
    o.insert(u"args", args);
    o.insert(u"flags", QJsonArray::fromStringList(flags));
    return o;
}

QuestionOption readQuestionOption(const Reader &reader)
{
    QuestionOption option;
    option.label = reader.string(u"label");
    option.description = lenient(
            [&] { return reader.optString(u"description").value_or(QString()); }, QString());
    // The fallback is nullopt, not an empty text, so toJson can leave the key out again.
    option.preview =
            lenient([&] { return reader.optString(u"preview"); }, std::optional<QString>());
    option.recommended =
            lenient([&] { return reader.optBool(u"recommended").value_or(false); }, false);
    return option;
}

QJsonObject toJson(const QuestionOption &option)
{
    QJsonObject o;
    o.insert(u"label", option.label);
    // Written even when empty, so an option read without a description gains the key when it is
    // written back.
    o.insert(u"description", option.description);
    json::insertIfPresent(o, u"preview", option.preview);
    o.insert(u"recommended", option.recommended);
    return o;
}

Question readQuestion(const Reader &reader)
{
    Question q;
    // Outside lenient on purpose of the format: a question without its id throws to the caller,
    // and QuestionInfo::read then drops its whole list.
    q.id = reader.string(u"id");
    q.header = lenient([&] { return reader.optString(u"header").value_or(QString()); }, QString());
    q.question =
            lenient([&] { return reader.optString(u"question").value_or(QString()); }, QString());
    q.multiSelect = lenient([&] { return reader.optBool(u"multiSelect").value_or(false); }, false);
    q.allowOther = lenient([&] { return reader.optBool(u"allowOther").value_or(false); }, false);
    // The guard surrounds the whole list, not each option. With three options of which the second
    // has no label, readQuestionOption throws, the first is discarded too, and the question
    // survives with no options.
    q.options = lenient(
            [&] {
                return reader.optObjectList<QuestionOption>(u"options", &readQuestionOption)
                        .value_or(QList<QuestionOption>());
            },
            QList<QuestionOption>());
    return q;
}

QJsonObject toJson(const Question &question)
{
    QJsonObject o;
    o.insert(u"id", question.id);
    o.insert(u"header", question.header);
    o.insert(u"question", question.question);
    o.insert(u"multiSelect", question.multiSelect);
    o.insert(u"allowOther", question.allowOther);
    QJsonArray options;
    for (const QuestionOption &option : question.options)
        options.append(toJson(option));
    o.insert(u"options", options);
    return o;
}

QuestionInfo QuestionInfo::read(const Reader &reader)
{
    QuestionInfo info;
    info.requestID = reader.string(u"requestID");
    // A question that lacks its id empties this list. A bad option does not reach this guard,
    // because readQuestion has already absorbed it, so it costs only that question its options.
    info.questions = lenient(
            [&] {
                return reader.optObjectList<Question>(u"questions", &readQuestion)
                        .value_or(QList<Question>());
            },
            QList<Question>());
    info.autoResolutionMs =
            lenient([&] { return reader.optInt64(u"autoResolutionMs"); }, std::optional<qint64>());
    return info;
}

QJsonObject QuestionInfo::toJson() const
{
    QJsonObject o;
    o.insert(u"requestID", requestID);
    QJsonArray list;
    // The namespace must be spelled out: inside this member function the name toJson finds
    // QuestionInfo::toJson first, which hides the free overloads.
    for (const Question &q : questions)
        list.append(vantor::toJson(q));
    o.insert(u"questions", list);
    json::insertIfPresent(o, u"autoResolutionMs", autoResolutionMs);
    return o;
}

QString AgentAction::actionTypeText(ActionType type)
{
    // There is no default case; a value outside the enumerators falls through to the null text
    // below.
    switch (type) {
    case ActionType::confirmCancel:
        return QStringLiteral("confirmCancel");
    case ActionType::progress:
        return QStringLiteral("progress");
    case ActionType::taskChecklist:
        return QStringLiteral("taskChecklist");
    case ActionType::toolExecution:
        return QStringLiteral("toolExecution");
    case ActionType::approval:
        return QStringLiteral("approval");
    case ActionType::question:
        return QStringLiteral("question");
    }
    return {};
}

std::optional<AgentAction::ActionType> AgentAction::actionTypeFromText(QStringView text)
{
    // Searches by comparing with actionTypeText, so the wire texts are spelled in one place. A new
    // type must join both that switch and this list, or toJson would write a text that read
    // rejects.
    for (ActionType type :
         {ActionType::confirmCancel, ActionType::progress, ActionType::taskChecklist,
          ActionType::toolExecution, ActionType::approval, ActionType::question}) {
        if (text == actionTypeText(type))
            return type;
    }
    return std::nullopt;
}

AgentAction AgentAction::read(const Reader &reader)
{
    AgentAction action;
    const QString type = reader.string(u"type");
    const auto parsed = actionTypeFromText(type);
    // An unknown type is an error and does not fall back to the member's default of progress.
    // Message::read does not catch it, so the message fails as well.
    if (!parsed)
        throw DecodeError(DecodeError::Kind::DataCorrupted, reader.pathOf(u"type"),
                          QStringLiteral("unknown action type \"%1\"").arg(type));
    action.type = *parsed;
    action.label = reader.string(u"label");
    action.toolIcons = reader.stringList(u"toolIcons");
    // The two payloads are read by presence alone and are not checked against the type. A payload
    // that is present but lacks its requestID fails the action.
    if (const auto approval = reader.optObject(u"approval"))
        action.approval = ApprovalInfo::read(*approval);
    if (const auto question = reader.optObject(u"question"))
        action.question = QuestionInfo::read(*question);
    return action;
}

QJsonObject AgentAction::toJson() const
{
    QJsonObject o;
    o.insert(u"type", actionTypeText(type));
    o.insert(u"label", label);
    o.insert(u"toolIcons", QJsonArray::fromStringList(toolIcons));
    if (approval)
        o.insert(u"approval", approval->toJson());
    if (question)
        o.insert(u"question", question->toJson());
    return o;
}

Message Message::read(const Reader &reader, DateForm dates)
{
    Message m;
    m.id = reader.string(u"id");
    m.channelID = reader.string(u"channelID");
    m.author = User::read(reader.object(u"author"));
    m.content = reader.string(u"content");
    // The date form must match the one the writer used; it is handed on to the replies and the
    // tool block, so one message tree uses a single form.
    m.timestamp = reader.date(u"timestamp", dates);
    // Replies are read recursively. The lambda carries the date form along, since a plain pointer
    // to read would lose its default argument.
    m.threadReplies = reader.optObjectList<Message>(
            u"threadReplies", [dates](const Reader &r) { return Message::read(r, dates); });
    if (const auto action = reader.optObject(u"agentAction"))
        m.agentAction = AgentAction::read(*action);
    m.attachments = reader.optObjectList<Attachment>(u"attachments", &Attachment::read);
    m.conversationAnnotations = reader.optObjectList<ConversationAnnotation>(
            u"conversationAnnotations", &ConversationAnnotation::read);
    if (const auto usage = reader.optObject(u"usage"))
        m.usage = UsageInfo::read(*usage);
    if (const auto block = reader.optObject(u"toolBlock"))
        m.toolBlock = ToolBlockSnapshot::read(*block, dates);
    return m;
}

QJsonObject Message::toJson(DateForm dates) const
{
    QJsonObject o;
    o.insert(u"id", id);
    o.insert(u"channelID", channelID);
    o.insert(u"author", author.toJson());
    o.insert(u"content", content);
    o.insert(u"timestamp", json::fromDate(timestamp, dates));
    // An absent list stays absent, while a present but empty one is written as an empty array, so
    // the two remain distinct after a round trip.
    if (threadReplies) {
        QJsonArray replies;
        for (const Message &reply : *threadReplies)
            replies.append(reply.toJson(dates));
        o.insert(u"threadReplies", replies);
    }
    if (agentAction)
        o.insert(u"agentAction", agentAction->toJson());
    if (attachments) {
        QJsonArray list;
        for (const Attachment &a : *attachments)
            list.append(a.toJson());
        o.insert(u"attachments", list);
    }
    if (conversationAnnotations) {
        QJsonArray list;
        for (const ConversationAnnotation &a : *conversationAnnotations)
            list.append(a.toJson());
        o.insert(u"conversationAnnotations", list);
    }
    if (usage)
        o.insert(u"usage", usage->toJson());
    if (toolBlock)
        o.insert(u"toolBlock", toolBlock->toJson(dates));
    return o;
}

bool Message::operator==(const Message &other) const
{
    // Since replies and the action take no part, a message whose approval card or thread has
    // changed still compares equal; equality alone cannot show that such a message needs updating.
    return id == other.id && content == other.content && toolBlock == other.toolBlock
            && conversationAnnotations == other.conversationAnnotations && usage == other.usage;
}

} // namespace vantor
