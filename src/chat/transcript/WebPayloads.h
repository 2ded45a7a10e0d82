#pragma once

#include "core/Json.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vantor {

// The JSON documents the transcript page renders. Every member is written
// under its field's name, in declaration order, except `requestID`, written
// as "requestId". Optional members are left out when absent, never null;
// lists are always written, possibly empty. Dates are whole-second UTC with
// "Z"; the text is compact.

struct WebQuestionOptionPayload
{
    QString label;
    QString description;
    std::optional<QString> preview;
    bool recommended = false;

    bool operator==(const WebQuestionOptionPayload &) const = default;
};

struct WebQuestionEntryPayload
{
    QString id;
    QString header;
    QString question;
    bool multiSelect = false;
    bool allowOther = false;
    QList<WebQuestionOptionPayload> options;

    bool operator==(const WebQuestionEntryPayload &) const = default;
};

// Questions put to the user and the texts of their card.
struct WebQuestionPayload
{
    QString requestID;
    QList<WebQuestionEntryPayload> questions;
    std::optional<qint64> autoResolutionMs;
    QString labelSubmit;
    QString labelOther;
    QString labelOtherPlaceholder;
    QString labelResponseSent;
    QString labelRecommended;
    QString labelSelectedPrefix;
    QString labelViewPreview;
    // Once answered: what was chosen, one line per answered question
    // ("Colour: Blue"); absent while open or when nothing is known.
    std::optional<QString> labelAnswer;

    bool operator==(const WebQuestionPayload &) const = default;
};

// A tool approval request and the texts of its card.
struct WebApprovalPayload
{
    QString requestID;
    QString tool;
    QString args;
    bool alwaysAllowDisabled = false;
    QString labelWantsToRun;
    std::optional<QString> labelDetail;
    QString labelAllow;
    QString labelDeny;
    QString labelAlwaysAllow;
    QString labelAlwaysAllowDisabledTooltip;
    QString labelResponseSent;
    QString labelViewCommand;
    QString labelViewDetails;
    // Once decided: the decision ("Allowed once", "Always allowed",
    // "Denied"); absent while open or when the decision is unknown.
    std::optional<QString> labelDecision;
    // The decision's word ("allow", "always_allow", "deny") beside its label:
    // a refusal is not marked as a success.
    std::optional<QString> decision;

    bool operator==(const WebApprovalPayload &) const = default;
};

struct WebAgentActionPayload
{
    // "confirmCancel", "progress", "taskChecklist", "toolExecution",
    // "approval" or "question".
    QString type;
    QString label;
    QStringList toolIcons;
    std::optional<WebApprovalPayload> approval;
    std::optional<WebQuestionPayload> question;

    bool operator==(const WebAgentActionPayload &) const = default;
};

struct WebCitationPayload
{
    qint64 id = 0;
    QString title;
    QString url;

    bool operator==(const WebCitationPayload &) const = default;
};

struct WebAttachmentPayload
{
    QString id;
    QString kind; // "image" or "fileRef"
    QString filename;
    QString mimeType;
    qint64 byteSize = 0;
    std::optional<QString> thumbnailData;
    // "vantor-image://attachment/<percent-encoded id>" when the file is served.
    std::optional<QString> fullImageURL;

    bool operator==(const WebAttachmentPayload &) const = default;
};

struct WebConversationAnnotationPayload
{
    QString selectedText;
    QString comment;

    bool operator==(const WebConversationAnnotationPayload &) const = default;
};

struct WebToolEntryPayload
{
    QString id;
    QString name;
    QString friendlyName;
    QString status;
    std::optional<double> elapsed; // seconds
    bool isError = false;
    std::optional<QString> args;    // at most 300 characters
    std::optional<QString> preview; // at most 300 characters

    bool operator==(const WebToolEntryPayload &) const = default;
};

struct WebCloudAgentPayload
{
    QString agentID;
    QString status;
    QString message;
    double elapsed = 0; // seconds, never negative

    bool operator==(const WebCloudAgentPayload &) const = default;
};

struct WebCloudProgressPayload
{
    QList<WebCloudAgentPayload> agents;
    std::optional<qint64> taskCompleted;
    std::optional<qint64> taskTotal;
    std::optional<QString> planContent; // at most 500 characters
    std::optional<bool> planNeedsReview;
    std::optional<QString> activityLine;

    bool operator==(const WebCloudProgressPayload &) const = default;
};

struct WebToolBlockPayload
{
    QString id;
    QList<WebToolEntryPayload> tools;
    QDateTime startedAt;
    std::optional<QDateTime> endedAt;
    bool isRunning = false;
    double totalElapsed = 0; // seconds
    std::optional<WebCloudProgressPayload> cloudProgress;

    bool operator==(const WebToolBlockPayload &) const = default;
};

struct WebResourcePayload
{
    QString id;
    QString name;
    QString subtitle;
    // "image", "pdf", "slides", "sheet", "doc", "web", "text", "link" or "file".
    QString icon;

    bool operator==(const WebResourcePayload &) const = default;
};

// One chat message as the page shows it.
struct WebMessagePayload
{
    QString id;
    QString channelID;
    QString authorID;
    QString authorName;
    std::optional<QString> authorAvatarURL;
    QString content;
    QDateTime timestamp;
    bool isHuman = false;
    bool canRetry = false;
    bool canBranch = false;
    std::optional<WebAgentActionPayload> agentAction;
    QList<WebCitationPayload> citations;
    bool approvalResolved = false;
    bool questionResolved = false;
    QList<WebAttachmentPayload> attachments;
    QList<WebConversationAnnotationPayload> conversationAnnotations;
    QString annotationCountLabel;
    std::optional<WebToolBlockPayload> toolBlock;
    QList<WebResourcePayload> resources;

    bool operator==(const WebMessagePayload &) const = default;
};

// A passage of a message the user selected, for a reply or a side chat.
// Read back with the keys it is written with.
struct MessageTextAnchor
{
    QString id;
    QString messageId;
    QString selectedText;
    qint64 startOffset = 0;
    qint64 endOffset = 0;
    std::optional<QString> reply;

    // Fails (json::DecodeError) when a required member is missing or of the
    // wrong type; an absent reply reads as none.
    static MessageTextAnchor read(const json::Reader &reader);
    static MessageTextAnchor fromJson(const QJsonObject &object)
    {
        return read(json::Reader(object));
    }
    bool operator==(const MessageTextAnchor &) const = default;
};

// An agent the page offers when the user branches a conversation to another
// agent.
struct MessageBranchAgent
{
    QString id;
    QString displayName;
    std::optional<QString> avatarURL;
    bool isCurrent = false;

    static MessageBranchAgent read(const json::Reader &reader);
    static MessageBranchAgent fromJson(const QJsonObject &object)
    {
        return read(json::Reader(object));
    }
    bool operator==(const MessageBranchAgent &) const = default;
};

// The page's documents. Numbers and dates JSON cannot carry never blank a
// document (see PayloadJsonWriter.h), so these cannot fail.
QString webPayloadJSON(const WebMessagePayload &payload);
QString webPayloadsJSON(const QList<WebMessagePayload> &payloads);
QString replyAnchorsJSON(const QList<MessageTextAnchor> &anchors);
QString branchAgentsJSON(const QList<MessageBranchAgent> &agents);

// The same writers, appending to `out`; the remote transcript reuses them.
namespace WebPayloadWriter {
void appendAttachment(QString &out, const WebAttachmentPayload &attachment);
void appendToolBlock(QString &out, const WebToolBlockPayload &block);
} // namespace WebPayloadWriter

// The picture shown for an author without an avatar: the design system's bot
// avatar, 42 points at three pixels per point, as "data:image/png;base64,...".
// Drawn once on first use (GUI thread) and kept; none when it cannot be drawn,
// and then none for the rest of the run.
std::optional<QString> defaultAgentAvatarDataURL();

} // namespace vantor
