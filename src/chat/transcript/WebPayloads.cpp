/*
 * Turns the structs of messages, reply anchors and branch agents into JSON text, and reads the
 * last two back from JSON. An append function writes one struct as an object into a string its
 * caller owns. For a nested struct it hands the writer that struct's own append function, so
 * appendMessage reaches approvals and questions through the agent action, and cloud progress
 * through the tool block. The functions at the end start from an empty string, run the fitting
 * append function and return the text. The default avatar is the one value kept between calls.
 */
#include "chat/transcript/WebPayloads.h"

#include "chat/transcript/PayloadJsonWriter.h"
#include "design/controls/AgentBotAvatar.h"
#include "design/controls/HeartMark.h"

namespace vantor {

using PayloadJson::ObjectWriter;

namespace {

// The innermost level of a question. Helpers in this namespace are not declared ahead, so this one
// has to stay above appendQuestionEntry, that one above appendQuestion, and that above
// appendAgentAction.
void appendQuestionOption(QString &out, const WebQuestionOptionPayload &o)
{
    ObjectWriter(out)
            .string(u"label", o.label)
            .string(u"description", o.description)
            .optString(u"preview", o.preview)
            .boolean(u"recommended", o.recommended);
}

void appendQuestionEntry(QString &out, const WebQuestionEntryPayload &q)
{
    ObjectWriter(out)
            .string(u"id", q.id)
            .string(u"header", q.header)
            .string(u"question", q.question)
            .boolean(u"multiSelect", q.multiSelect)
            .boolean(u"allowOther", q.allowOther)
            .array(u"options", q.options, appendQuestionOption);
}

// Keys are literals, independent of the member names: requestID goes out as "requestId", while a
// message's channelID keeps its capitals. Renaming a member leaves the JSON as it was; changing a
// key changes what its reader has to look for.
void appendQuestion(QString &out, const WebQuestionPayload &q)
{
    ObjectWriter(out)
            .string(u"requestId", q.requestID)
            .array(u"questions", q.questions, appendQuestionEntry)
            .optInteger(u"autoResolutionMs", q.autoResolutionMs)
            .string(u"labelSubmit", q.labelSubmit)
            .string(u"labelOther", q.labelOther)
            .string(u"labelOtherPlaceholder", q.labelOtherPlaceholder)
            .string(u"labelResponseSent", q.labelResponseSent)
            .string(u"labelRecommended", q.labelRecommended)
            .string(u"labelSelectedPrefix", q.labelSelectedPrefix)
            .string(u"labelViewPreview", q.labelViewPreview)
            .optString(u"labelAnswer", q.labelAnswer);
}

void appendApproval(QString &out, const WebApprovalPayload &a)
{
    ObjectWriter(out)
            .string(u"requestId", a.requestID)
            .string(u"tool", a.tool)
            .string(u"args", a.args)
            .boolean(u"alwaysAllowDisabled", a.alwaysAllowDisabled)
            .string(u"labelWantsToRun", a.labelWantsToRun)
            .optString(u"labelDetail", a.labelDetail)
            .string(u"labelAllow", a.labelAllow)
            .string(u"labelDeny", a.labelDeny)
            .string(u"labelAlwaysAllow", a.labelAlwaysAllow)
            .string(u"labelAlwaysAllowDisabledTooltip", a.labelAlwaysAllowDisabledTooltip)
            .string(u"labelResponseSent", a.labelResponseSent)
            .string(u"labelViewCommand", a.labelViewCommand)
            .string(u"labelViewDetails", a.labelViewDetails)
            .optString(u"labelDecision", a.labelDecision)
            .optString(u"decision", a.decision);
}

// The type is written as given, and approval and question each depend on their own optional alone.
// Nothing here ties the three together, so keeping them in step is up to whoever fills the
// payload.
void appendAgentAction(QString &out, const WebAgentActionPayload &a)
{
    ObjectWriter(out)
            .string(u"type", a.type)
            .string(u"label", a.label)
            .stringList(u"toolIcons", a.toolIcons)
            .optValue(u"approval", a.approval, appendApproval)
            .optValue(u"question", a.question, appendQuestion);
}

// The id goes through integer, unlike the string ids of messages, tools and attachments.
void appendCitation(QString &out, const WebCitationPayload &c)
{
    ObjectWriter(out).integer(u"id", c.id).string(u"title", c.title).string(u"url", c.url);
}

void appendAnnotation(QString &out, const WebConversationAnnotationPayload &a)
{
    ObjectWriter(out).string(u"selectedText", a.selectedText).string(u"comment", a.comment);
}

void appendToolEntry(QString &out, const WebToolEntryPayload &e)
{
    ObjectWriter(out)
            .string(u"id", e.id)
            .string(u"name", e.name)
            .string(u"friendlyName", e.friendlyName)
            .string(u"status", e.status)
            .optNumber(u"elapsed", e.elapsed)
            .boolean(u"isError", e.isError)
            .optString(u"args", e.args)
            .optString(u"preview", e.preview);
}

void appendCloudAgent(QString &out, const WebCloudAgentPayload &a)
{
    ObjectWriter(out)
            .string(u"agentID", a.agentID)
            .string(u"status", a.status)
            .string(u"message", a.message)
            .number(u"elapsed", a.elapsed);
}

// The two task counts are optional separately, so a payload may carry 3 completed tasks and no
// total.
void appendCloudProgress(QString &out, const WebCloudProgressPayload &p)
{
    ObjectWriter(out)
            .array(u"agents", p.agents, appendCloudAgent)
            .optInteger(u"taskCompleted", p.taskCompleted)
            .optInteger(u"taskTotal", p.taskTotal)
            .optString(u"planContent", p.planContent)
            .optBoolean(u"planNeedsReview", p.planNeedsReview)
            .optString(u"activityLine", p.activityLine);
}

void appendResource(QString &out, const WebResourcePayload &r)
{
    ObjectWriter(out)
            .string(u"id", r.id)
            .string(u"name", r.name)
            .string(u"subtitle", r.subtitle)
            .string(u"icon", r.icon);
}

// approvalResolved and questionResolved belong to the message, not to its agentAction, and are
// written whether or not there is an action. The attachment and tool block functions are defined
// further down; their qualified names resolve here through the header's declarations.
void appendMessage(QString &out, const WebMessagePayload &m)
{
    ObjectWriter(out)
            .string(u"id", m.id)
            .string(u"channelID", m.channelID)
            .string(u"authorID", m.authorID)
            .string(u"authorName", m.authorName)
            .optString(u"authorAvatarURL", m.authorAvatarURL)
            .string(u"content", m.content)
            .date(u"timestamp", m.timestamp)
            .boolean(u"isHuman", m.isHuman)
            .boolean(u"canRetry", m.canRetry)
            .boolean(u"canBranch", m.canBranch)
            .optValue(u"agentAction", m.agentAction, appendAgentAction)
            .array(u"citations", m.citations, appendCitation)
            .boolean(u"approvalResolved", m.approvalResolved)
            .boolean(u"questionResolved", m.questionResolved)
            .array(u"attachments", m.attachments, WebPayloadWriter::appendAttachment)
            .array(u"conversationAnnotations", m.conversationAnnotations, appendAnnotation)
            .string(u"annotationCountLabel", m.annotationCountLabel)
            .optValue(u"toolBlock", m.toolBlock, WebPayloadWriter::appendToolBlock)
            .array(u"resources", m.resources, appendResource);
}

// Uses the same keys as MessageTextAnchor::read, so a key changed in one must change in the other.
// The offsets are passed on unchecked, even if the start lies after the end.
void appendAnchor(QString &out, const MessageTextAnchor &a)
{
    ObjectWriter(out)
            .string(u"id", a.id)
            .string(u"messageId", a.messageId)
            .string(u"selectedText", a.selectedText)
            .integer(u"startOffset", a.startOffset)
            .integer(u"endOffset", a.endOffset)
            .optString(u"reply", a.reply);
}

void appendBranchAgent(QString &out, const MessageBranchAgent &a)
{
    ObjectWriter(out)
            .string(u"id", a.id)
            .string(u"displayName", a.displayName)
            .optString(u"avatarURL", a.avatarURL)
            .boolean(u"isCurrent", a.isCurrent);
}

// The append function is a parameter, so one template serves messages, anchors and agents; all
// items are written into the same string.
template<typename T, typename Append>
QString arrayText(const QList<T> &items, Append append)
{
    QString out;
    PayloadJson::appendArray(out, items, append);
    return out;
}

std::optional<QString> renderDefaultAvatar()
{
    const auto png = design::AgentBotAvatarPainter::pngData(
            42, std::nullopt, design::HeartMarkShape::brandGlow(),
            design::HeartMarkShape::brandContainerTint(), QString());
    // Without a picture there is no URL at all, rather than a data URL with an empty body.
    if (!png)
        return std::nullopt;
    // Base64 is plain ASCII, so the Latin-1 conversion loses nothing. It makes four characters of
    // three bytes: the first three of a PNG, 89 50 4E in hex, become "iVBO".
    return QString(u"data:image/png;base64," + QString::fromLatin1(png->toBase64()));
}

} // namespace

namespace WebPayloadWriter {

void appendAttachment(QString &out, const WebAttachmentPayload &a)
{
    ObjectWriter(out)
            .string(u"id", a.id)
            .string(u"kind", a.kind)
            .string(u"filename", a.filename)
            .string(u"mimeType", a.mimeType)
            .integer(u"byteSize", a.byteSize)
            .optString(u"thumbnailData", a.thumbnailData)
            .optString(u"fullImageURL", a.fullImageURL);
}

// Sits outside the unnamed namespace, so other sources can call it, yet uses the helpers above.
// isRunning is written from its own field, not worked out from a missing endedAt.
void appendToolBlock(QString &out, const WebToolBlockPayload &b)
{
    ObjectWriter(out)
            .string(u"id", b.id)
            .array(u"tools", b.tools, appendToolEntry)
            .date(u"startedAt", b.startedAt)
            .optDate(u"endedAt", b.endedAt)
            .boolean(u"isRunning", b.isRunning)
            .number(u"totalElapsed", b.totalElapsed)
            .optValue(u"cloudProgress", b.cloudProgress, appendCloudProgress);
}

} // namespace WebPayloadWriter

// The values are matched to the members by position, not by name. The two offsets have the same
// type, so swapping them would still compile and silently reverse the range.
MessageTextAnchor MessageTextAnchor::read(const json::Reader &reader)
{
    return {reader.string(u"id"),           reader.string(u"messageId"),
            reader.string(u"selectedText"), reader.int64(u"startOffset"),
            reader.int64(u"endOffset"),     reader.optString(u"reply")};
}

// Also filled by position; the keys are those that appendBranchAgent writes.
MessageBranchAgent MessageBranchAgent::read(const json::Reader &reader)
{
    return {reader.string(u"id"), reader.string(u"displayName"), reader.optString(u"avatarURL"),
            reader.boolean(u"isCurrent")};
}

// Gives a bare object, where webPayloadsJSON gives an array even for one message. Both use
// appendMessage, so a new field shows up in both.
QString webPayloadJSON(const WebMessagePayload &payload)
{
    QString out;
    appendMessage(out, payload);
    return out;
}

QString webPayloadsJSON(const QList<WebMessagePayload> &payloads)
{
    return arrayText(payloads, appendMessage);
}

QString replyAnchorsJSON(const QList<MessageTextAnchor> &anchors)
{
    return arrayText(anchors, appendAnchor);
}

QString branchAgentsJSON(const QList<MessageBranchAgent> &agents)
{
    return arrayText(agents, appendBranchAgent);
}

std::optional<QString> defaultAgentAvatarDataURL()
{
    // Rendered on the first call only; the language makes this initialisation run once even with
    // several threads calling. A result of none is kept too, so later calls do not render again.
    static const std::optional<QString> url = renderDefaultAvatar();
    return url;
}

} // namespace vantor
