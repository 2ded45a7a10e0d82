/*
 * Turns a chat message and what the transcript knows beside it into the plain values the page
 * draws. messagePayload leads: it copies the message's own fields, asks the providers for state
 * the message lacks, and calls the smaller builders for actions, questions, tools and cloud
 * progress. Local images take a path of their own through fullImageURL, which tests extension and
 * content before a file is registered with the image scheme. The functions in MessagePayloadParts
 * need no builder and hold the shared limits on text length.
 */
#include "chat/transcript/MessagePayloadBuilder.h"

#include "chat/transcript/ToolActivityLabels.h"
#include "chat/transcript/TranscriptPayloadHelpers.h"
#include "chat/transcript/VantorImageSchemeHandler.h"
#include "core/CloudAgent.h"
#include "core/Text.h"

#include <QCoreApplication>
#include <QFile>

#include <cmath>

namespace vantor {

namespace {

// No text stays no text, so the page can still tell a missing value from an empty one.
std::optional<QString> cut(const std::optional<QString> &text, qint64 limit)
{
    if (!text)
        return std::nullopt;
    return text::leftGraphemes(*text, limit);
}

// Elapsed is in seconds between the start and the last update, not up to now: 10:00:00.000 to
// 10:00:02.500 gives 2.5. It is 0 when either time is invalid or when the update lies before the
// start, as after a clock change, so the page never gets a negative duration.
WebCloudAgentPayload cloudAgentPayload(const CloudAgentRow &row)
{
    double elapsed = 0;
    if (row.startedAt.isValid() && row.lastUpdate.isValid())
        elapsed = double(row.startedAt.msecsTo(row.lastUpdate)) / 1000.0;
    if (std::isnan(elapsed) || elapsed < 0)
        elapsed = 0;
    return {row.id, row.status, row.message, elapsed};
}

// The extensions whose files may be served to the page as images.
bool isServedImageExtension(const QString &path)
{
    // Entries are lower case and the lookup lowers the path's extension, so "Photo.PNG" matches
    // "png".
    static const QSet<QString> extensions {u"jpg"_qs,  u"jpeg"_qs, u"png"_qs,  u"gif"_qs,
                                           u"webp"_qs, u"heic"_qs, u"heif"_qs, u"avif"_qs,
                                           u"tiff"_qs, u"bmp"_qs};
    return extensions.contains(pathExtension(path).toLower());
}

// Literal prefixes with their NULs: "II*\0" is four bytes.
template<std::size_t N>
bool startsWith(const QByteArray &bytes, qsizetype offset, const char (&prefix)[N])
{
    // N counts the NUL the compiler appends to a literal, hence N - 1. For bytes shorter than the
    // offset, mid() gives an empty array and the test is false, so a tiny file needs no length
    // check.
    return bytes.mid(offset).startsWith(QByteArrayView(prefix, N - 1));
}

} // namespace

namespace MessagePayloadParts {

// The page's word for completed is "complete", without the d. There is no default case: a value
// outside the three reaches Q_UNREACHABLE, which is undefined behaviour, so a new status needs its
// case here.
QString webStatusText(ToolRunStatus status)
{
    switch (status) {
    case ToolRunStatus::running:
        return QStringLiteral("running");
    case ToolRunStatus::completed:
        return QStringLiteral("complete");
    case ToolRunStatus::denied:
        return QStringLiteral("denied");
    }
    Q_UNREACHABLE();
}

// The values are given by position, so their order has to follow the payload's fields. The
// full-size URL stays empty because it needs the image scheme handler; messagePayload fills it in
// afterwards.
WebAttachmentPayload attachmentPayload(const Attachment &a)
{
    return {a.id,        Attachment::kindText(a.kind),
            a.filename,  a.mimeType,
            a.byteSize,  a.thumbnailData,
            std::nullopt};
}

// An empty label function falls back to the tool's raw name, but statusText is called without a
// test and must not be null. Arguments and preview are each cut to toolTextLimit: 450 characters
// leave 300, and a missing one stays missing.
WebToolBlockPayload toolBlockPayload(const ToolBlockSnapshot &block, const ToolEntryLabel &label,
                                     StatusText statusText)
{
    WebToolBlockPayload out;
    out.id = block.id;
    out.tools.reserve(block.tools.size());
    for (const ToolEntrySnapshot &entry : block.tools) {
        out.tools.append({entry.id, entry.name, label ? label(entry) : entry.name,
                          statusText(entry.status), entry.elapsed, entry.isError,
                          cut(entry.args, toolTextLimit), cut(entry.preview, toolTextLimit)});
    }
    out.startedAt = block.startedAt;
    out.endedAt = block.endedAt;
    out.isRunning = block.isInProgress();
    out.totalElapsed = block.totalElapsed();
    if (block.cloudProgress)
        out.cloudProgress = cloudProgressPayload(*block.cloudProgress);
    return out;
}

// The plan is the one text cut here; the activity line and the agents' messages pass in full.
WebCloudProgressPayload cloudProgressPayload(const CloudProgressSnapshot &progress)
{
    WebCloudProgressPayload out;
    out.agents.reserve(progress.agents.size());
    for (const CloudAgentRow &row : progress.agents)
        out.agents.append(cloudAgentPayload(row));
    out.taskCompleted = progress.taskCompleted;
    out.taskTotal = progress.taskTotal;
    out.planContent = cut(progress.planContent, planContentLimit);
    out.planNeedsReview = progress.planNeedsReview;
    out.activityLine = progress.activityLine;
    return out;
}

} // namespace MessagePayloadParts

// Order matters in here: the resolved flags are set before the decision and answer labels, which
// are added only to a card that counts as resolved, and the action payload exists before either
// label is written into it.
WebMessagePayload MessagePayloadBuilder::messagePayload(const Message &message) const
{
    WebMessagePayload p;
    p.id = message.id;
    p.channelID = message.channelID;
    p.authorID = message.author.id;
    p.authorName = message.author.name;
    if (message.author.avatarURL)
        p.authorAvatarURL = message.author.avatarURL->toString(QUrl::FullyEncoded);
    p.content = message.content;
    p.timestamp = message.timestamp;
    // A person's own messages are known by the author id "local"; every other author counts as not
    // human.
    p.isHuman = message.author.id == u"local";
    p.canRetry = canRetryProvider && canRetryProvider(message.id);
    p.canBranch = canBranchProvider && canBranchProvider(message.id);
    if (message.agentAction)
        p.agentAction = agentActionPayload(*message.agentAction, message.author.name);
    // Without a provider the list stays empty. URLs leave fully encoded, as the avatar's does
    // above, so spaces and non-ASCII characters reach the page as percent escapes.
    if (citationsProvider) {
        const QList<ParsedCitation> citations = citationsProvider(message.id);
        p.citations.reserve(citations.size());
        for (const ParsedCitation &c : citations)
            p.citations.append({c.id, c.title, c.url.toString(QUrl::FullyEncoded)});
    }
    p.approvalResolved = isApprovalResolved(message);
    p.questionResolved = isQuestionResolved(message);
    if (p.agentAction && p.agentAction->approval && p.approvalResolved && approvalDecisionProvider)
        if (const auto decision = approvalDecisionProvider(p.agentAction->approval->requestID)) {
            // The label decides whether the decision is passed on: "deny" gives "Denied" and sets
            // both fields, while a value decisionLabel does not know leaves both unset.
            p.agentAction->approval->labelDecision = decisionLabel(*decision);
            if (p.agentAction->approval->labelDecision)
                p.agentAction->approval->decision = *decision;
        }
    // The payload's question exists only if the message's own does, which is why
    // message.agentAction can be followed below without another test. The original questions are
    // needed there to find the heading for each answer.
    if (p.agentAction && p.agentAction->question && p.questionResolved && questionAnswersProvider)
        if (const auto answers = questionAnswersProvider(p.agentAction->question->requestID))
            p.agentAction->question->labelAnswer =
                    answerLabel(message.agentAction->question->questions, *answers);
    if (message.attachments) {
        p.attachments.reserve(message.attachments->size());
        for (const Attachment &a : *message.attachments) {
            WebAttachmentPayload attachment = MessagePayloadParts::attachmentPayload(a);
            attachment.fullImageURL = fullImageURL(a);
            p.attachments.append(std::move(attachment));
        }
    }
    if (message.conversationAnnotations) {
        p.conversationAnnotations.reserve(message.conversationAnnotations->size());
        for (const ConversationAnnotation &a : *message.conversationAnnotations)
            p.conversationAnnotations.append({a.selectedText, a.comment});
    }
    // Counted from the list just built, so a message without annotations is labelled for a count
    // of 0.
    p.annotationCountLabel = replyCountLabel(p.conversationAnnotations.size());
    if (message.toolBlock)
        p.toolBlock = toolBlockPayload(*message.toolBlock);
    // value() gives an empty list for a message that has no entry, and does not insert one.
    p.resources = messageResourcePayloads(message, resourcesByMessage.value(message.id));
    return p;
}

// Approval and question are copied whenever they are present, whatever the action's type says. The
// type is tested later, by isApprovalResolved and isQuestionResolved.
WebAgentActionPayload MessagePayloadBuilder::agentActionPayload(const AgentAction &action,
                                                                const QString &authorName) const
{
    WebAgentActionPayload out;
    out.type = AgentAction::actionTypeText(action.type);
    out.label = action.label;
    out.toolIcons = action.toolIcons;
    if (action.approval)
        out.approval = approvalPayload(*action.approval, authorName);
    if (action.question)
        out.question = questionPayload(*action.question);
    return out;
}

// All texts are translated here, when the payload is built, so a card already on the page keeps
// its language until it gets a new payload.
WebApprovalPayload MessagePayloadBuilder::approvalPayload(const ApprovalInfo &approval,
                                                          const QString &authorName)
{
    const ApprovalPresentation copy(approval.tool, authorName, approval.args);
    WebApprovalPayload out;
    out.requestID = approval.requestID;
    out.tool = approval.tool;
    out.args = approval.args;
    out.alwaysAllowDisabled = approval.isAlwaysAllowDisabled();
    out.labelWantsToRun = copy.header;
    out.labelDetail = copy.detail;
    out.labelAllow = copy.allowOnceLabel;
    out.labelDeny = copy.denyLabel;
    out.labelAlwaysAllow = copy.alwaysAllowLabel;
    out.labelAlwaysAllowDisabledTooltip =
            qtTrId("This tool always requires fresh approval (paid or permanent public output) "
                   "and cannot be saved as Always Allow.");
    out.labelResponseSent = qtTrId("Response sent");
    out.labelViewCommand = qtTrId("View command");
    out.labelViewDetails = qtTrId("View details");
    return out;
}

// An unknown decision gives none instead of its raw text, so a stored word never shows up on a
// card untranslated.
std::optional<QString> MessagePayloadBuilder::decisionLabel(const QString &decision)
{
    if (decision == u"allow")
        return qtTrId("Allowed once");
    if (decision == u"always_allow")
        return qtTrId("Always allowed");
    if (decision == u"deny")
        return qtTrId("Denied");
    return std::nullopt;
}

// One line per answer, in the order of the answers. With two questions headed "Colour" and "Size",
// the answers red, blue and L give "Colour: red, blue" and "Size: L"; with the first question
// alone the result is just "red, blue". A question without a header is named by its text, and an
// id that matches no question gives the values without a heading.
std::optional<QString>
MessagePayloadBuilder::answerLabel(const QList<Question> &questions,
                                   const QList<std::pair<QString, QStringList>> &answers)
{
    QStringList lines;
    for (const auto &answer : answers) {
        const QString &id = answer.first;
        const QStringList &values = answer.second;
        // An answer with no values is skipped; if all are, the result is none rather than an empty
        // line.
        if (values.isEmpty())
            continue;
        const auto asked = std::find_if(questions.cbegin(), questions.cend(),
                                        [&](const Question &q) { return q.id == id; });
        // A card of one question needs no heading for its answer.
        QString title;
        if (asked != questions.cend() && questions.size() > 1)
            title = asked->header.isEmpty() ? asked->question : asked->header;
        const QString chosen = values.join(u", ");
        lines.append(title.isEmpty() ? chosen : title + u": " + chosen);
    }
    if (lines.isEmpty())
        return std::nullopt;
    return lines.join(u'\n');
}

// The options start empty in the entry and are appended one by one, so questions and options keep
// their order.
WebQuestionPayload MessagePayloadBuilder::questionPayload(const QuestionInfo &question)
{
    WebQuestionPayload out;
    out.requestID = question.requestID;
    out.autoResolutionMs = question.autoResolutionMs;
    out.questions.reserve(question.questions.size());
    for (const Question &q : question.questions) {
        WebQuestionEntryPayload entry {q.id, q.header, q.question, q.multiSelect, q.allowOther, {}};
        entry.options.reserve(q.options.size());
        for (const QuestionOption &o : q.options)
            entry.options.append({o.label, o.description, o.preview, o.recommended});
        out.questions.append(std::move(entry));
    }
    out.labelSubmit = qtTrId("Confirm choice");
    out.labelOther = qtTrId("Other…");
    out.labelOtherPlaceholder = qtTrId("Type your answer");
    out.labelResponseSent = qtTrId("Response sent");
    out.labelRecommended = qtTrId("Recommended");
    out.labelSelectedPrefix = qtTrId("Selected");
    out.labelViewPreview = qtTrId("Preview");
    return out;
}

// Supplies the local transcript's wording: the label depends on the tool's status as well as its
// name. The namespace is written out because the bare name would find this member instead.
WebToolBlockPayload MessagePayloadBuilder::toolBlockPayload(const ToolBlockSnapshot &block)
{
    return MessagePayloadParts::toolBlockPayload(
            block,
            [](const ToolEntrySnapshot &entry) {
                return toolActivityLabel(entry.name, entry.status);
            },
            MessagePayloadParts::webStatusText);
}

WebCloudProgressPayload
MessagePayloadBuilder::cloudProgressPayload(const CloudProgressSnapshot &progress)
{
    return MessagePayloadParts::cloudProgressPayload(progress);
}

// Both the type and the question itself have to be there: an action that carries a question under
// another type is not resolved. isApprovalResolved follows the same pattern.
bool MessagePayloadBuilder::isQuestionResolved(const Message &message) const
{
    const auto &action = message.agentAction;
    if (!action || action->type != AgentAction::ActionType::question || !action->question)
        return false;
    return questionResolvedProvider && questionResolvedProvider(action->question->requestID);
}

bool MessagePayloadBuilder::isApprovalResolved(const Message &message) const
{
    const auto &action = message.agentAction;
    if (!action || action->type != AgentAction::ActionType::approval || !action->approval)
        return false;
    return approvalResolvedProvider && approvalResolvedProvider(action->approval->requestID);
}

// The tests run from cheap to costly: "notes.txt" is refused by its extension without being
// opened, and a text file renamed to "photo.png" fails on its first bytes. Registration comes
// last, so a refused file leaves no entry in the handler.
std::optional<QString> MessagePayloadBuilder::fullImageURL(const Attachment &attachment) const
{
    if (!imageSchemeHandler || !attachment.filePath || attachment.filePath->isEmpty())
        return std::nullopt;
    const QString &path = *attachment.filePath;
    if (!isServedImageExtension(path) || !hasImageSignature(path))
        return std::nullopt;
    return imageSchemeHandler->registerAttachment(attachment.id, path, imageMimeType(path));
}

bool MessagePayloadBuilder::hasImageSignature(const QString &path)
{
    // Only regular files reached without links are opened: a FIFO would block.
    if (!VantorImageSchemeHandler::regularFileSize(path))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Sixteen bytes cover every test below, the furthest of which ends at byte 12. A shorter file
    // gives fewer bytes and simply fails to match. In a RIFF file bytes 4 to 7 hold a size, so
    // they are skipped between "RIFF" and "WEBP".
    const QByteArray head = file.read(16);
    if (startsWith(head, 0, "\x89PNG\r\n\x1a\n") || startsWith(head, 0, "\xff\xd8\xff")
        || startsWith(head, 0, "GIF87a") || startsWith(head, 0, "GIF89a")
        || startsWith(head, 0, "BM") || startsWith(head, 0, "II*\0") || startsWith(head, 0, "MM\0*")
        || (startsWith(head, 0, "RIFF") && startsWith(head, 8, "WEBP"))) {
        return true;
    }
    // ISO media files: a "ftyp" box whose brand is a still-image one.
    if (startsWith(head, 4, "ftyp")) {
        static const QByteArrayList brands {"heic", "heix", "hevc", "hevx", "heim", "heis",
                                            "hevm", "hevs", "mif1", "msf1", "avif", "avis"};
        // Bytes 0 to 3 hold the box size, 4 to 7 "ftyp" and 8 to 11 the major brand. Only that
        // brand counts: a video with the major brand "isom" is refused.
        return brands.contains(head.mid(8, 4));
    }
    return false;
}

} // namespace vantor
