#pragma once

#include "core/Json.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace vantor {

// A short-lived code a phone claims to control this computer. The expiry
// stays the engine's text: the pairing screen parses it itself.
struct RemotePairingCodeResponse
{
    QString code;
    QString expiresAt;
    std::optional<QString> error;

    static RemotePairingCodeResponse fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const RemotePairingCodeResponse &) const = default;
};

// One phone paired with this computer; a revoked one carries `revokedAt`.
struct RemotePairedController
{
    QString id;
    QString controllerDeviceId;
    std::optional<QString> displayName;
    std::optional<QString> platform;
    std::optional<QString> appVersion;
    QDateTime pairedAt;
    QDateTime lastSeenAt;
    std::optional<QDateTime> revokedAt;

    static RemotePairedController fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const RemotePairedController &) const = default;
};

struct RemotePairingsResponse
{
    QList<RemotePairedController> controllers;
    std::optional<QString> error;

    static RemotePairingsResponse fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const RemotePairingsResponse &) const = default;
};

struct RemoteRevokeResponse
{
    std::optional<QString> error;

    static RemoteRevokeResponse fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const RemoteRevokeResponse &) const = default;
};

} // namespace vantor
