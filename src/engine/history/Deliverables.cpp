#include "engine/history/Deliverables.h"

#include <QFileInfo>
#include <QSet>
#include <QUrl>

namespace vantor {

namespace {

constexpr qsizetype summaryLimit = 200;

bool isHorizontalSpace(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

std::optional<ParsedDeliverable> tryDeliverable(const json::Reader &object)
{
    try {
        return ParsedDeliverable::read(camelCaseKeys(object));
    } catch (const json::DecodeError &) {
        return std::nullopt;
    }
}

std::optional<json::Reader> tryObject(const QString &text)
{
    try {
        return json::parseObject(text.toUtf8());
    } catch (const json::DecodeError &) {
        return std::nullopt;
    }
}

// The three forms a result text takes, in order: the wrapper with a
// "deliverable", the bare record, or a record on one of its lines (the last wins).
std::optional<ParsedDeliverable> deliverableFromResult(const QString &text)
{
    if (const auto object = tryObject(text)) {
        try {
            const json::Reader wrapper = camelCaseKeys(*object);
            wrapper.optBool(u"delivered");
            if (const auto inner = wrapper.optObject(u"deliverable"))
                return ParsedDeliverable::read(*inner);
        } catch (const json::DecodeError &) {
        }
        if (auto bare = tryDeliverable(*object))
            return bare;
    }
    const QStringList lines = text.split(u'\n');
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        const QString line = it->trimmed();
        if (!line.startsWith(u'{') || !line.endsWith(u'}'))
            continue;
        if (const auto object = tryObject(line))
            if (auto parsed = tryDeliverable(*object))
                return parsed;
    }
    return std::nullopt;
}

} // namespace

ParsedDeliverable ParsedDeliverable::read(const json::Reader &reader)
{
    ParsedDeliverable d;
    d.id = reader.string(u"id");
    d.path = reader.string(u"path");
    d.filename = reader.string(u"filename");
    d.title = reader.optString(u"title");
    d.mime = reader.optString(u"mime");
    d.byteSize = reader.optInt64(u"byteSize");
    return d;
}

std::optional<QString> summaryArgumentKey(const QString &toolName)
{
    static const QHash<QString, QString> keys = {
            {QStringLiteral("bash"), QStringLiteral("command")},
            {QStringLiteral("file_read"), QStringLiteral("path")},
            {QStringLiteral("file_write"), QStringLiteral("path")},
            {QStringLiteral("file_edit"), QStringLiteral("path")},
            {QStringLiteral("directory_list"), QStringLiteral("path")},
            {QStringLiteral("grep"), QStringLiteral("pattern")},
            {QStringLiteral("glob"), QStringLiteral("pattern")},
            {QStringLiteral("web_search"), QStringLiteral("query")},
            {QStringLiteral("session_search"), QStringLiteral("query")},
            {QStringLiteral("web_fetch"), QStringLiteral("url")},
            {QStringLiteral("web_subpage_fetch"), QStringLiteral("url")},
            {QStringLiteral("web_crawl"), QStringLiteral("url")},
            {QStringLiteral("http"), QStringLiteral("url")},
            {QStringLiteral("use_skill"), QStringLiteral("name")},
            // What was asked, so that a reopened conversation can show it.
            {QStringLiteral("ask_user_question"), QStringLiteral("question")},
            {QStringLiteral("memory_append"), QStringLiteral("name")},
    };
    const auto it = keys.constFind(toolName);
    if (it == keys.constEnd())
        return std::nullopt;
    return *it;
}

QString oneLineSummary(const QString &text)
{
    QString line = text;
    line.replace(u'\n', u' ');
    qsizetype start = 0;
    qsizetype end = line.size();
    while (start < end && isHorizontalSpace(line[start]))
        ++start;
    while (end > start && isHorizontalSpace(line[end - 1]))
        --end;
    line = line.mid(start, end - start);
    if (line.size() > summaryLimit)
        line = line.left(summaryLimit) + QChar(0x2026);
    return line;
}

std::optional<ToolUseExtract> toolUseExtract(const ContentBlock &block)
{
    if (block.type != u"tool_use" || !block.name || !block.id)
        return std::nullopt;
    ToolUseExtract extract {*block.id, *block.name, std::nullopt};
    if (block.inputArgs && !block.inputArgs->isEmpty()) {
        std::optional<QString> source;
        if (const auto key = summaryArgumentKey(*block.name)) {
            const QString value = block.inputArgs->value(*key);
            if (!value.isEmpty())
                source = value;
        }
        if (!source) {
            // Members come in name order: a fixed choice where no member is preferred.
            for (const QString &value : *block.inputArgs) {
                if (!value.isEmpty()) {
                    source = value;
                    break;
                }
            }
        }
        if (source)
            extract.argsSummary = oneLineSummary(*source);
    }
    return extract;
}

std::optional<ToolResultExtract> toolResultExtract(const ContentBlock &block)
{
    if (!isToolResult(block))
        return std::nullopt;
    ToolResultExtract extract {*block.toolUseId, std::nullopt, block.isError.value_or(false)};
    if (block.resultText && !block.resultText->isEmpty())
        extract.preview = oneLineSummary(*block.resultText);
    return extract;
}

namespace {

// The extracts `extract` gives of a message's blocks, in block order.
template<typename Extract>
QList<Extract> extractsOf(const RawContent &content,
                          std::optional<Extract> (*extract)(const ContentBlock &))
{
    QList<Extract> out;
    if (const QList<ContentBlock> *blocks = content.blocks())
        for (const ContentBlock &block : *blocks)
            if (std::optional<Extract> one = extract(block))
                out.append(std::move(*one));
    return out;
}

} // namespace

QList<ToolUseExtract> toolUseExtracts(const RawContent &content)
{
    return extractsOf(content, &toolUseExtract);
}

QList<ToolResultExtract> toolResultExtracts(const RawContent &content)
{
    return extractsOf(content, &toolResultExtract);
}

QList<ReloadedDeliverable> reloadedDeliverables(const SessionFile &file, const QDateTime &now)
{
    QSet<QString> callIDs;
    for (const RawMessage &message : file.messages) {
        if (const QList<ContentBlock> *blocks = message.content.blocks())
            for (const ContentBlock &block : *blocks)
                if (isDeliverableCall(block))
                    callIDs.insert(*block.id);
    }
    QList<ContentBlock> results;
    if (!callIDs.isEmpty())
        for (const RawMessage &message : file.messages)
            if (const QList<ContentBlock> *blocks = message.content.blocks())
                for (const ContentBlock &block : *blocks)
                    if (isToolResult(block) && callIDs.contains(*block.toolUseId))
                        results.append(block);
    return reloadedDeliverables(results, file, now);
}

QList<ReloadedDeliverable> reloadedDeliverables(const QList<ContentBlock> &results,
                                                const SessionFile &file, const QDateTime &now)
{
    QList<ReloadedDeliverable> out;
    if (results.isEmpty())
        return out;
    const QDateTime timestamp = file.updatedAt.value_or(file.createdAt.value_or(now));
    QSet<QString> taken;
    for (const ContentBlock &block : results) {
        if (!block.toolUseId || !block.resultText || block.isError.value_or(false))
            continue;
        const auto parsed = deliverableFromResult(*block.resultText);
        if (!parsed || taken.contains(parsed->id))
            continue;
        taken.insert(parsed->id);
        SessionResource resource;
        resource.id = parsed->id;
        const QString mime = parsed->mime.value_or(QString());
        resource.kind = mime.startsWith(u"image/") ? SessionResource::Kind::image
                                                   : SessionResource::Kind::file;
        resource.source = SessionResource::Source::deliverable;
        resource.url = QUrl::fromLocalFile(QFileInfo(parsed->path).absoluteFilePath())
                               .toString(QUrl::FullyEncoded);
        resource.filePath = parsed->path;
        resource.mimeType = parsed->mime;
        resource.title = parsed->title.value_or(parsed->filename);
        resource.timestamp = timestamp;
        out.append(ReloadedDeliverable {std::move(resource), *block.toolUseId});
    }
    return out;
}

void DeliverableAnchors::addReply(const QString &content, qint64 rawIndex)
{
    const QString trimmed = content.trimmed();
    if (trimmed.isEmpty() || trimmed == u"[cancelled before response]")
        return;
    m_reply = rawIndex;
    m_replyText.clear();
}

QString DeliverableAnchors::toolBlockAnchor(const std::function<QString()> &blockID)
{
    if (!m_reply)
        return blockID();
    if (m_replyText.isNull())
        m_replyText = QString::number(*m_reply);
    return m_replyText;
}

void DeliverableAnchors::addToolBlock(const ToolBlockSnapshot &block)
{
    const QString anchor = toolBlockAnchor([&] { return block.id; });
    for (const ToolEntrySnapshot &entry : block.tools)
        if (entry.toolUseId)
            addToolUse(*entry.toolUseId, anchor);
}

QHash<QString, QString> buildDeliverableAnchors(const QList<SessionMessage> &messages)
{
    DeliverableAnchors anchors;
    for (auto it = messages.crbegin(); it != messages.crend(); ++it) {
        if (it->toolBlock)
            anchors.addToolBlock(*it->toolBlock);
        else if (it->role == u"assistant" && it->rawIndex)
            anchors.addReply(it->content, *it->rawIndex);
    }
    return anchors.take();
}

} // namespace vantor
