#pragma once

#include "core/Json.h"
#include "platform/Error.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace vantor {

// One connection the engine's integrations broker keeps for a provider.
// Status words the application acts on: "active", "pending", "revoked",
// "declined" and "error"; any other word is kept as it came.
struct IntegrationConnection
{
    QString id;
    QString provider;
    std::optional<QString> displayName;
    QString status;
    std::optional<QString> providerAccount;
    std::optional<QString> createdAt;
    std::optional<QString> connectedAt;

    static IntegrationConnection fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const IntegrationConnection &) const = default;
};

// A JSON array of connections; one that does not read fails the whole list.
QList<IntegrationConnection> decodeIntegrationConnections(const QByteArray &body);

// The broker's answer to a connect: the new connection, the address at
// which the user grants access, and the state; each may be missing.
struct IntegrationConnectResponse
{
    std::optional<QString> connectionId;
    std::optional<QString> oauthUrl;
    std::optional<QString> status;

    static IntegrationConnectResponse fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const IntegrationConnectResponse &) const = default;
};

// A connect with parameters that the engine refused: its HTTP status and
// whatever "error" and "message" texts the answer held.
class IntegrationConnectError : public Error
{
public:
    IntegrationConnectError(int status, std::optional<QString> code,
                            std::optional<QString> message);
    // The refusal of a connect answered `status` (above 399) with `body`;
    // a body that does not read counts as one without texts.
    static IntegrationConnectError fromAnswer(int status, const QByteArray &body);

    int status() const { return m_status; }
    const std::optional<QString> &code() const { return m_code; }
    const std::optional<QString> &detail() const { return m_detail; }
    // The message when there is one that is not blank, else such a code,
    // else "Connect failed with status <status>" (translated).
    QString errorDescription() const { return message(); }

private:
    int m_status;
    std::optional<QString> m_code;
    std::optional<QString> m_detail;
};

} // namespace vantor
