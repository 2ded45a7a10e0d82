#include "core/RemoteTranscript.h"

#include "core/Json.h"

namespace vantor {

std::optional<RemoteTranscriptKind> remoteTranscriptKindFromString(QStringView text)
{
    for (const RemoteTranscriptKind kind :
         {RemoteTranscriptKind::user, RemoteTranscriptKind::assistant, RemoteTranscriptKind::tool,
          RemoteTranscriptKind::system, RemoteTranscriptKind::error}) {
        if (text == rawValue(kind))
            return kind;
    }
    return std::nullopt;
}

QString rawValue(RemoteTranscriptKind kind)
{
    switch (kind) {
    case RemoteTranscriptKind::user:
        return QStringLiteral("user");
    case RemoteTranscriptKind::assistant:
        return QStringLiteral("assistant");
    case RemoteTranscriptKind::tool:
        return QStringLiteral("tool");
    case RemoteTranscriptKind::system:
        return QStringLiteral("system");
    case RemoteTranscriptKind::error:
        return QStringLiteral("error");
    }
    Q_UNREACHABLE();
    return {};
}

RemoteTranscriptItem::RemoteTranscriptItem(QUuid id, RemoteTranscriptKind kind, QString text,
                                           std::optional<QList<Attachment>> attachments,
                                           std::optional<ToolBlockSnapshot> toolBlock,
                                           QDateTime createdAt)
    : m_id(id)
    , m_kind(kind)
    , m_text(std::move(text))
    , m_attachments(std::move(attachments))
    , m_toolBlock(std::move(toolBlock))
    , m_createdAt(std::move(createdAt))
{
}

bool RemoteTranscriptItem::operator==(const RemoteTranscriptItem &other) const
{
    // Tool blocks compare through their own operator, which looks at every
    // entry even when both lists share storage.
    return m_id == other.m_id && m_kind == other.m_kind && m_text == other.m_text
            && m_attachments == other.m_attachments && m_toolBlock == other.m_toolBlock
            && m_createdAt == other.m_createdAt;
}

Workspace Workspace::fromJson(const json::Reader &reader)
{
    const json::Reader &r = reader;
    Workspace workspace;
    workspace.id = r.string(u"id");
    workspace.name = r.string(u"name");
    if (const auto icon = r.optString(u"iconURL")) {
        const QUrl url(*icon, QUrl::StrictMode);
        if (icon->isEmpty() || !url.isValid()) {
            throw json::DecodeError(json::DecodeError::Kind::DataCorrupted, r.pathOf(u"iconURL"),
                                    QStringLiteral("Invalid URL string."));
        }
        workspace.iconURL = url;
    }
    return workspace;
}

QJsonObject Workspace::toJson() const
{
    QJsonObject o;
    o.insert(u"id", id);
    o.insert(u"name", name);
    if (iconURL)
        o.insert(u"iconURL", iconURL->toString(QUrl::FullyEncoded));
    return o;
}

} // namespace vantor
