#include "chat/transcript/RemoteWebTranscript.h"

#include "core/Json.h"
#include "core/Text.h"

#include <cmath>

namespace vantor::RemoteWebTranscript {

namespace {

// A warning sign with its emoji presentation, then one space.
const QString errorPrefix = QStringLiteral("\u26A0\uFE0F ");

QString encodeString(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    json::appendJsonString(out, text);
    return out;
}

// Not finite numbers have no JSON form: the field becomes null on its own.
QString encodeDouble(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("null");
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString encodeInt(qint64 value)
{
    return QString::number(value);
}

QString encodeBool(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// An invalid date has no JSON form either; like a non-finite number it is
// written as null rather than as an empty or made-up text.
QString encodeDate(const QDateTime &time)
{
    if (!time.isValid())
        return QStringLiteral("null");
    return encodeString(json::formatInternetDate(time, false));
}

template<typename T, typename Encode>
QString encodeArray(const QList<T> &items, Encode encode)
{
    QString out(u'[');
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0)
            out.append(u',');
        out.append(encode(items.at(i)));
    }
    out.append(u']');
    return out;
}

// Keys in the order they are added; values already encoded.
class ObjectWriter
{
public:
    ObjectWriter &field(QStringView key, const QString &encoded)
    {
        if (m_text.size() > 1)
            m_text.append(u',');
        m_text.append(encodeString(key.toString()));
        m_text.append(u':');
        m_text.append(encoded);
        return *this;
    }
    template<typename T, typename Encode>
    ObjectWriter &optField(QStringView key, const std::optional<T> &value, Encode encode)
    {
        if (value)
            field(key, encode(*value));
        return *this;
    }
    QString finish()
    {
        m_text.append(u'}');
        return m_text;
    }

private:
    QString m_text {u'{'};
};

QString encodeEmpty(const Empty &)
{
    return QStringLiteral("{}");
}

QString encodeAttachment(const AttachmentPayload &a)
{
    return ObjectWriter()
            .field(u"id", encodeString(a.id))
            .field(u"kind", encodeString(a.kind))
            .field(u"filename", encodeString(a.filename))
            .field(u"mimeType", encodeString(a.mimeType))
            .field(u"byteSize", encodeInt(a.byteSize))
            .optField(u"thumbnailData", a.thumbnailData, encodeString)
            .optField(u"fullImageURL", a.fullImageURL, encodeString)
            .finish();
}

QString encodeToolEntry(const ToolEntryPayload &e)
{
    return ObjectWriter()
            .field(u"id", encodeString(e.id))
            .field(u"name", encodeString(e.name))
            .field(u"friendlyName", encodeString(e.friendlyName))
            .field(u"status", encodeString(e.status))
            .optField(u"elapsed", e.elapsed, encodeDouble)
            .field(u"isError", encodeBool(e.isError))
            .optField(u"args", e.args, encodeString)
            .optField(u"preview", e.preview, encodeString)
            .finish();
}

QString encodeCloudAgent(const CloudAgentPayload &a)
{
    return ObjectWriter()
            .field(u"agentID", encodeString(a.agentID))
            .field(u"status", encodeString(a.status))
            .field(u"message", encodeString(a.message))
            .field(u"elapsed", encodeDouble(a.elapsed))
            .finish();
}

QString encodeCloudProgress(const CloudProgressPayload &p)
{
    return ObjectWriter()
            .field(u"agents", encodeArray(p.agents, encodeCloudAgent))
            .optField(u"taskCompleted", p.taskCompleted, encodeInt)
            .optField(u"taskTotal", p.taskTotal, encodeInt)
            .optField(u"planContent", p.planContent, encodeString)
            .optField(u"planNeedsReview", p.planNeedsReview, encodeBool)
            .optField(u"activityLine", p.activityLine, encodeString)
            .finish();
}

QString encodeToolBlock(const ToolBlockPayload &b)
{
    return ObjectWriter()
            .field(u"id", encodeString(b.id))
            .field(u"tools", encodeArray(b.tools, encodeToolEntry))
            .field(u"startedAt", encodeDate(b.startedAt))
            .optField(u"endedAt", b.endedAt, encodeDate)
            .field(u"isRunning", encodeBool(b.isRunning))
            .field(u"totalElapsed", encodeDouble(b.totalElapsed))
            .optField(u"cloudProgress", b.cloudProgress, encodeCloudProgress)
            .finish();
}

std::optional<QString> cut(const std::optional<QString> &text, qint64 limit)
{
    if (!text)
        return std::nullopt;
    return text::leftGraphemes(*text, limit);
}

AttachmentPayload attachmentPayload(const Attachment &a)
{
    return {a.id,        Attachment::kindText(a.kind),
            a.filename,  a.mimeType,
            a.byteSize,  a.thumbnailData,
            std::nullopt};
}

CloudAgentPayload cloudAgentPayload(const CloudAgentRow &row)
{
    double elapsed = 0;
    if (row.startedAt.isValid() && row.lastUpdate.isValid())
        elapsed = double(row.startedAt.msecsTo(row.lastUpdate)) / 1000.0;
    if (std::isnan(elapsed) || elapsed < 0)
        elapsed = 0;
    return {row.id, row.status, row.message, elapsed};
}

ToolBlockPayload toolBlockPayload(const ToolBlockSnapshot &block, const FriendlyName &friendlyName)
{
    ToolBlockPayload out;
    out.id = block.id;
    out.tools.reserve(block.tools.size());
    for (const ToolEntrySnapshot &entry : block.tools) {
        out.tools.append({entry.id, entry.name,
                          friendlyName ? friendlyName(entry.name) : entry.name,
                          toolRunStatusText(entry.status), entry.elapsed, entry.isError,
                          cut(entry.args, toolTextLimit), cut(entry.preview, toolTextLimit)});
    }
    out.startedAt = block.startedAt;
    out.endedAt = block.endedAt;
    out.isRunning = block.isInProgress();
    out.totalElapsed = block.totalElapsed();
    if (block.cloudProgress) {
        const CloudProgressSnapshot &progress = *block.cloudProgress;
        CloudProgressPayload p;
        p.agents.reserve(progress.agents.size());
        for (const CloudAgentRow &row : progress.agents)
            p.agents.append(cloudAgentPayload(row));
        p.taskCompleted = progress.taskCompleted;
        p.taskTotal = progress.taskTotal;
        p.planContent = cut(progress.planContent, planContentLimit);
        p.planNeedsReview = progress.planNeedsReview;
        p.activityLine = progress.activityLine;
        out.cloudProgress = std::move(p);
    }
    return out;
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
    if (message.attachments) {
        p.attachments.reserve(message.attachments->size());
        for (const Attachment &a : *message.attachments)
            p.attachments.append(attachmentPayload(a));
    }
    if (message.toolBlock)
        p.toolBlock = toolBlockPayload(*message.toolBlock, friendlyName);
    return p;
}

QString toJson(const MessagePayload &p)
{
    return ObjectWriter()
            .field(u"id", encodeString(p.id))
            .field(u"channelID", encodeString(p.channelID))
            .field(u"authorID", encodeString(p.authorID))
            .field(u"authorName", encodeString(p.authorName))
            .field(u"content", encodeString(p.content))
            .field(u"timestamp", encodeDate(p.timestamp))
            .field(u"isHuman", encodeBool(p.isHuman))
            .field(u"canRetry", encodeBool(p.canRetry))
            .field(u"citations", encodeArray(p.citations, encodeEmpty))
            .field(u"approvalResolved", encodeBool(p.approvalResolved))
            .field(u"attachments", encodeArray(p.attachments, encodeAttachment))
            .optField(u"toolBlock", p.toolBlock, encodeToolBlock)
            .field(u"resources", encodeArray(p.resources, encodeEmpty))
            .finish();
}

QString payloadJSON(const QList<Message> &messages, const FriendlyName &friendlyName)
{
    return encodeArray(messages,
                       [&](const Message &m) { return toJson(makePayload(m, friendlyName)); });
}

QString messagePayloadJSON(const Message &message, const FriendlyName &friendlyName)
{
    return toJson(makePayload(message, friendlyName));
}

} // namespace vantor::RemoteWebTranscript
