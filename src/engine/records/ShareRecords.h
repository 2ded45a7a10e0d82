#pragma once

#include "core/Json.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace vantor {

// The phase of a share task. The wire records keep the phase as text, so a
// phase this client does not know never fails a reply.
enum class SharePhase { accepted, rendering, uploading, listing, completed, failed, cancelled };

// Exactly one of the seven raw values, else nothing.
std::optional<SharePhase> sharePhaseFromText(QStringView text);
QString sharePhaseText(SharePhase phase);
// Completed, failed and cancelled end a share task.
bool isTerminal(SharePhase phase);

// A finished share: the public link and what was uploaded.
struct SessionShareResult
{
    QString url;
    QString key;
    qint64 size = 0;
    // Empty when the engine sent none.
    QString uploadId;
    // False unless the engine sent true.
    bool summaryFallback = false;

    static SessionShareResult fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const SessionShareResult &) const = default;
};

// The engine's answer to a background share start.
struct SessionShareTaskHandle
{
    QString taskId;
    QString sessionId;
    QString agent;
    QString phase;
    QString status;

    static SessionShareTaskHandle fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const SessionShareTaskHandle &) const = default;
};

// One share task as the engine reports it; time stamps stay text.
struct SessionShareTaskSnapshot
{
    QString taskId;
    QString sessionId;
    // Empty when the engine sent none.
    QString agent;
    QString phase;
    std::optional<QString> url;
    std::optional<QString> uploadId;
    std::optional<QString> error;
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;

    static SessionShareTaskSnapshot fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const SessionShareTaskSnapshot &) const = default;
};

// One existing share of a session.
struct SessionShareEntry
{
    QString uploadId;
    QString url;
    QString filename;
    QString createdAt;

    static SessionShareEntry fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const SessionShareEntry &) const = default;
};

struct SessionSharesList
{
    QList<SessionShareEntry> shares;
    static SessionSharesList fromJson(const json::Reader &reader);
};

// The engine's answer to a retraction.
struct SessionShareRetraction
{
    bool deleted = false;
    QString id;
    qint64 cdnEvictionSeconds = 0;

    static SessionShareRetraction fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const SessionShareRetraction &) const = default;
};

} // namespace vantor
