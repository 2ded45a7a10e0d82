#pragma once

#include "core/Json.h"

#include "core/ChatContent.h"
#include "core/ToolBlocks.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

namespace vantor {

// What a row of a remote host's transcript is.
enum class RemoteTranscriptKind { user, assistant, tool, system, error };

// Exact: "User" or "assistant " name no kind.
std::optional<RemoteTranscriptKind> remoteTranscriptKindFromString(QStringView text);
QString rawValue(RemoteTranscriptKind kind);

// One row of a conversation that runs on a remote host. Identity and creation
// time are fixed at construction. Rows are never serialised.
class RemoteTranscriptItem
{
public:
    RemoteTranscriptItem(QUuid id, RemoteTranscriptKind kind, QString text,
                         std::optional<QList<Attachment>> attachments,
                         std::optional<ToolBlockSnapshot> toolBlock, QDateTime createdAt);

    QUuid id() const { return m_id; }
    RemoteTranscriptKind kind() const { return m_kind; }
    const QString &text() const { return m_text; }
    // Absent and empty are different rows.
    const std::optional<QList<Attachment>> &attachments() const { return m_attachments; }
    const std::optional<ToolBlockSnapshot> &toolBlock() const { return m_toolBlock; }
    QDateTime createdAt() const { return m_createdAt; }

    void setKind(RemoteTranscriptKind kind) { m_kind = kind; }
    void setText(QString text) { m_text = std::move(text); }
    void setAttachments(std::optional<QList<Attachment>> attachments)
    {
        m_attachments = std::move(attachments);
    }
    void setToolBlock(std::optional<ToolBlockSnapshot> toolBlock)
    {
        m_toolBlock = std::move(toolBlock);
    }

    // All six fields take part, the identity included.
    bool operator==(const RemoteTranscriptItem &other) const;

private:
    QUuid m_id;
    RemoteTranscriptKind m_kind;
    QString m_text;
    std::optional<QList<Attachment>> m_attachments;
    std::optional<ToolBlockSnapshot> m_toolBlock;
    QDateTime m_createdAt;
};

// A workspace with an optional icon. Keys "id", "name", "iconURL".
struct Workspace
{
    QString id;
    QString name;
    std::optional<QUrl> iconURL;

    static Workspace fromJson(const json::Reader &reader);

    static Workspace fromJson(const QJsonObject &object, const QString &path = {})

    {

        return fromJson(json::Reader(object, path));
    }
    QJsonObject toJson() const;
};

} // namespace vantor
