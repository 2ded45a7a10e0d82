#pragma once

#include "core/Json.h"

#include "core/ChatContent.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <QCoroTask>

#include <optional>

namespace vantor {

// How a tool-approval prompt is worded. The one place that decides it, so the
// transcript cards and the island word a request alike.
struct ApprovalPresentation
{
    QString header;
    // Present only for the computer-use permission.
    std::optional<QString> detail;
    QString allowOnceLabel;
    QString denyLabel;
    QString alwaysAllowLabel;
    // The agent's own description of the call, when it gave one. Shown beside
    // `command`, never instead of it: a description is the agent's claim,
    // the command is what will run.
    std::optional<QString> description;
    // What will run (command, path, address or summary), always shown.
    QString command;

    // `toolName` and `arguments` (JSON text) as the engine sent them;
    // `displayName` is who asks and may be empty. The computer-use permission
    // ignores the name.
    ApprovalPresentation(const QString &toolName, const QString &displayName,
                         const QString &arguments);

    // The one decision that permanently allows computer use.
    static bool isComputerUseAlwaysAllow(const std::optional<QString> &toolName,
                                         const QString &decision);

    friend bool operator==(const ApprovalPresentation &, const ApprovalPresentation &) = default;
};

// An agent as the cloud service lists it. Keys are the field names
// ("avatarURL", "isEnabled", "connectedApps"); only the avatar is optional.
struct Agent
{
    QString id;
    QString name;
    QString role;
    std::optional<QUrl> avatarURL;
    bool isEnabled = false;
    QStringList connectedApps;

    static Agent fromJson(const json::Reader &reader);

    static Agent fromJson(const QJsonObject &object, const QString &path = {})

    {

        return fromJson(json::Reader(object, path));
    }
    QJsonObject toJson() const;
};

// A task carried out by several participants. Keys are the field names
// ("completedCount", "totalCount"); all required. The counts are taken as
// sent: nothing ties one to the other.
struct AgentTask
{
    QString id;
    QString title;
    QList<User> assignees;
    qint64 completedCount = 0;
    qint64 totalCount = 0;

    static AgentTask fromJson(const json::Reader &reader);

    static AgentTask fromJson(const QJsonObject &object, const QString &path = {})

    {

        return fromJson(json::Reader(object, path));
    }
    QJsonObject toJson() const;
};

// A source of cloud agent summaries. Both operations throw a vantor::Error
// subclass on failure.
class AgentProvider
{
public:
    virtual ~AgentProvider() = default;
    virtual QCoro::Task<QList<Agent>> fetchAgents() = 0;
    virtual QCoro::Task<Agent> fetchAgent(QString agentId) = 0;
};

} // namespace vantor
