#pragma once

#include "chat/transcript/WebPayloads.h"
#include "core/Message.h"
#include "core/SessionResources.h"
#include "design/markdown/SourcesParser.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace vantor {

class VantorImageSchemeHandler;

// Pieces of a message payload that do not depend on the transcript's
// providers; the remote transcript builds its payloads from them too.
namespace MessagePayloadParts {

inline constexpr qint64 toolTextLimit = 300;    // characters of args and preview
inline constexpr qint64 planContentLimit = 500; // characters of a plan

using ToolEntryLabel = std::function<QString(const ToolEntrySnapshot &)>;
using StatusText = QString (*)(ToolRunStatus);

// "running", "complete" or "denied".
QString webStatusText(ToolRunStatus status);

// Copied as it is, without the full-size image URL.
WebAttachmentPayload attachmentPayload(const Attachment &attachment);
WebToolBlockPayload toolBlockPayload(const ToolBlockSnapshot &block, const ToolEntryLabel &label,
                                     StatusText statusText);
WebCloudProgressPayload cloudProgressPayload(const CloudProgressSnapshot &progress);

} // namespace MessagePayloadParts

// Builds the page's message payloads from chat messages and what the
// transcript knows beside them. A missing provider counts as false or as an
// empty list. GUI thread; nothing is cached between calls.
class MessagePayloadBuilder
{
public:
    QHash<QString, QList<SessionResource>> resourcesByMessage;
    std::function<bool(const QString &messageID)> canRetryProvider;
    std::function<bool(const QString &messageID)> canBranchProvider;
    std::function<QList<ParsedCitation>(const QString &messageID)> citationsProvider;
    std::function<bool(const QString &requestID)> approvalResolvedProvider;
    std::function<bool(const QString &requestID)> questionResolvedProvider;
    // What the user decided or answered, for a card that stays answered.
    std::function<std::optional<QString>(const QString &requestID)> approvalDecisionProvider;
    std::function<std::optional<QList<std::pair<QString, QStringList>>>(const QString &requestID)>
            questionAnswersProvider;
    // Serves local image attachments; without one no attachment gets a
    // full-size image URL.
    QPointer<VantorImageSchemeHandler> imageSchemeHandler;

    WebMessagePayload messagePayload(const Message &message) const;

    WebAgentActionPayload agentActionPayload(const AgentAction &action,
                                             const QString &authorName) const;
    static WebApprovalPayload approvalPayload(const ApprovalInfo &approval,
                                              const QString &authorName);
    static WebQuestionPayload questionPayload(const QuestionInfo &question);
    // The answered card's line: the decision's words, or the chosen values.
    static std::optional<QString> decisionLabel(const QString &decision);
    static std::optional<QString>
    answerLabel(const QList<Question> &questions,
                const QList<std::pair<QString, QStringList>> &answers);
    static WebToolBlockPayload toolBlockPayload(const ToolBlockSnapshot &block);
    static WebCloudProgressPayload cloudProgressPayload(const CloudProgressSnapshot &progress);
    bool isQuestionResolved(const Message &message) const;
    bool isApprovalResolved(const Message &message) const;

    // The attachment's URL in the image scheme, registering its file, when it
    // is a regular file with an image extension whose first bytes are an
    // image's: attachment paths come from session files, and nothing else
    // is ever served to the page.
    std::optional<QString> fullImageURL(const Attachment &attachment) const;

    // Whether the file starts like a PNG, JPEG, GIF, WebP, HEIF/AVIF, TIFF or
    // BMP image. Reads a few bytes of regular files only.
    static bool hasImageSignature(const QString &path);
};

} // namespace vantor
