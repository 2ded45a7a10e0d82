#pragma once

#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <optional>

namespace vantor {

// What a row of a remote host's transcript is.
enum class RemoteTranscriptKind { user, assistant, tool, system, error };

// Exact: "User" or "assistant " name no kind.
std::optional<RemoteTranscriptKind> remoteTranscriptKindFromString(QStringView text);
QString rawValue(RemoteTranscriptKind kind);

// A workspace with an optional icon. Keys "id", "name", "iconURL".
struct Workspace
{
    QString id;
    QString name;
    std::optional<QUrl> iconURL;

    static Workspace fromJson(const QJsonObject &object, const QString &path = {});
    QJsonObject toJson() const;
};

} // namespace vantor
