#pragma once

#include "chat/transcript/MessagePayloadBuilder.h"
#include "chat/transcript/WebPayloads.h"
#include "core/Message.h"
#include "core/RemoteTranscript.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace vantor::RemoteWebTranscript {

// A remote host's transcript shown through the local transcript page: rows
// become ordinary messages, and messages become the page's JSON payloads.
// Keys are the field names below, written in declaration order; optional
// fields are left out when absent.

// Types the two arrays the page expects but a remote transcript never fills.
struct Empty
{
    bool operator==(const Empty &) const = default;
};

// The nested records are the transcript page's own (WebPayloads.h); only the
// status of a tool run is written "completed" here.
using AttachmentPayload = WebAttachmentPayload;
using ToolEntryPayload = WebToolEntryPayload;
using CloudAgentPayload = WebCloudAgentPayload;
using CloudProgressPayload = WebCloudProgressPayload;
using ToolBlockPayload = WebToolBlockPayload;

struct MessagePayload
{
    QString id;
    QString channelID;
    QString authorID;
    QString authorName;
    QString content;
    QDateTime timestamp;
    bool isHuman = false;
    bool canRetry = false;
    QList<Empty> citations;
    bool approvalResolved = false;
    QList<AttachmentPayload> attachments;
    std::optional<ToolBlockPayload> toolBlock;
    QList<Empty> resources;

    bool operator==(const MessagePayload &) const = default;
};

// Tool name to the name shown for it.
using FriendlyName = std::function<QString(const QString &)>;

inline constexpr qint64 toolTextLimit = MessagePayloadParts::toolTextLimit;
inline constexpr qint64 planContentLimit = MessagePayloadParts::planContentLimit;

// One message per row, in order, in channel `channelID`; agent rows are
// authored by `agentName`.
QList<Message> messages(const QList<RemoteTranscriptItem> &items, const QString &agentName,
                        const QString &channelID);

MessagePayload makePayload(const Message &message, const FriendlyName &friendlyName);

// Compact JSON: a "[...]" array of payload objects / one payload object.
// Forward slashes are written as "\/" and dates as whole-second UTC
// ("2025-01-02T03:04:05Z"). A number that is not finite, or a date that is not
// valid, is written as null in its own field (left out when the field is
// optional) and the rest of the payload is kept, so one bad value cannot blank
// the whole transcript.
QString payloadJSON(const QList<Message> &messages, const FriendlyName &friendlyName);
QString messagePayloadJSON(const Message &message, const FriendlyName &friendlyName);

// The JSON text of one payload, as written by the two operations above.
QString toJson(const MessagePayload &payload);

} // namespace vantor::RemoteWebTranscript
