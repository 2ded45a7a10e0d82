/*
 * Converts remote transcript rows to ordinary messages, and messages to the JSON the page reads.
 * messages() picks an author by row kind, makePayload() flattens a message into a payload, and
 * toJson() writes the payload's members in a fixed order. payloadJSON() and messagePayloadJSON()
 * both go through these last two steps, so a message is written the same way alone and inside the
 * array.
 */
#include "chat/transcript/RemoteWebTranscript.h"

#include "chat/transcript/PayloadJsonWriter.h"
#include "core/Json.h"

namespace vantor::RemoteWebTranscript {

namespace {

// A warning sign with its emoji presentation, then one space.
const QString errorPrefix = QStringLiteral("\u26A0\uFE0F ");

void appendEmpty(QString &out, const Empty &)
{
    out.append(u"{}");
}

} // namespace

QList<Message> messages(const QList<RemoteTranscriptItem> &items, const QString &agentName,
                        const QString &channelID)
{
    QList<Message> out;
    out.reserve(items.size());
    for (const RemoteTranscriptItem &item : items) {
        Message m;
        m.id = json::uuidString(item.id());
        m.channelID = channelID;
        m.content = item.text();
        switch (item.kind()) {
        case RemoteTranscriptKind::user:
            // makePayload() compares the author id with this "local" to set isHuman, so the two
            // must stay the same.
            m.author = User {QStringLiteral("local"), QStringLiteral("You"), std::nullopt, false};
            break;
        case RemoteTranscriptKind::assistant:
        case RemoteTranscriptKind::tool:
            m.author = User {QStringLiteral("agent"), agentName, std::nullopt, false};
            break;
        case RemoteTranscriptKind::system:
            m.author =
                    User {QStringLiteral("system"), QStringLiteral("System"), std::nullopt, false};
            break;
        case RemoteTranscriptKind::error:
            m.author =
                    User {QStringLiteral("system"), QStringLiteral("System"), std::nullopt, false};
            // Replaces the plain text set above. Error rows have the same author as system rows,
            // so the prefix is what tells them apart: "Disk full" becomes the warning sign, a
            // space and "Disk full".
            m.content = QString(errorPrefix + item.text());
            break;
        }
        m.timestamp = item.createdAt();
        m.attachments = item.attachments();
        m.toolBlock = item.toolBlock();
        out.append(std::move(m));
    }
    return out;
}

MessagePayload makePayload(const Message &message, const FriendlyName &friendlyName)
{
    MessagePayload p;
    p.id = message.id;
    p.channelID = message.channelID;
    p.authorID = message.author.id;
    p.authorName = message.author.name;
    p.content = message.content;
    p.timestamp = message.timestamp;
    p.isHuman = message.author.id == u"local";
    // Without attachments the list stays empty and is written as [], while an absent tool block is
    // left out of the JSON altogether.
    if (message.attachments) {
        p.attachments.reserve(message.attachments->size());
        for (const Attachment &a : *message.attachments)
            p.attachments.append(MessagePayloadParts::attachmentPayload(a));
    }
    if (message.toolBlock) {
        p.toolBlock = MessagePayloadParts::toolBlockPayload(
                *message.toolBlock,
                [&](const ToolEntrySnapshot &entry) {
                    // Calling an empty std::function throws std::bad_function_call, so without a
                    // FriendlyName the raw tool name is used.
                    return friendlyName ? friendlyName(entry.name) : entry.name;
                },
                toolRunStatusText);
    }
    return p;
}

QString toJson(const MessagePayload &p)
{
    QString out;
    // The writer is a temporary, so it is destroyed at the end of this statement and closes the
    // object before the text is returned. The order of the calls is the order of the keys.
    PayloadJson::ObjectWriter(out)
            .string(u"id", p.id)
            .string(u"channelID", p.channelID)
            .string(u"authorID", p.authorID)
            .string(u"authorName", p.authorName)
            .string(u"content", p.content)
            .date(u"timestamp", p.timestamp)
            .boolean(u"isHuman", p.isHuman)
            .boolean(u"canRetry", p.canRetry)
            .array(u"citations", p.citations, appendEmpty)
            .boolean(u"approvalResolved", p.approvalResolved)
            .array(u"attachments", p.attachments, WebPayloadWriter::appendAttachment)
            .optValue(u"toolBlock", p.toolBlock, WebPayloadWriter::appendToolBlock)
            .array(u"resources", p.resources, appendEmpty);
    return out;
}

QString payloadJSON(const QList<Message> &messages, const FriendlyName &friendlyName)
{
    QString out;
    // appendArray() adds the brackets and commas, so no messages give [].
    PayloadJson::appendArray(out, messages, [&](QString &text, const Message &m) {
        text.append(toJson(makePayload(m, friendlyName)));
    });
    return out;
}

QString messagePayloadJSON(const Message &message, const FriendlyName &friendlyName)
{
    return toJson(makePayload(message, friendlyName));
}

} // namespace vantor::RemoteWebTranscript
