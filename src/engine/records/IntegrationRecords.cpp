#include "engine/records/IntegrationRecords.h"

#include "engine/records/EngineJson.h"

namespace vantor {

using engine::engineReader;

IntegrationConnection IntegrationConnection::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in);
    IntegrationConnection connection;
    connection.id = r.string(u"id");
    connection.provider = r.string(u"provider");
    connection.displayName = r.optString(u"display_name");
    connection.status = r.string(u"status");
    connection.providerAccount = r.optString(u"provider_account");
    connection.createdAt = r.optString(u"created_at");
    connection.connectedAt = r.optString(u"connected_at");
    return connection;
}

QJsonObject IntegrationConnection::toJson() const
{
    QJsonObject object {{u"id"_qs, id}, {u"provider"_qs, provider}, {u"status"_qs, status}};
    json::insertIfPresent(object, u"display_name", displayName);
    json::insertIfPresent(object, u"provider_account", providerAccount);
    json::insertIfPresent(object, u"created_at", createdAt);
    json::insertIfPresent(object, u"connected_at", connectedAt);
    return object;
}

QList<IntegrationConnection> decodeIntegrationConnections(const QByteArray &body)
{
    const json::Value document = json::parseValue(body);
    return document.toArray().readableObjects<IntegrationConnection>(
            [](const json::Reader &item) { return IntegrationConnection::fromJson(item); },
            u"connection");
}

IntegrationConnectResponse IntegrationConnectResponse::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in);
    IntegrationConnectResponse response;
    response.connectionId = r.optString(u"connection_id");
    response.oauthUrl = r.optString(u"oauth_url");
    response.status = r.optString(u"status");
    return response;
}

QJsonObject IntegrationConnectResponse::toJson() const
{
    QJsonObject object;
    json::insertIfPresent(object, u"connection_id", connectionId);
    json::insertIfPresent(object, u"oauth_url", oauthUrl);
    json::insertIfPresent(object, u"status", status);
    return object;
}

namespace {

QString connectErrorText(int status, const std::optional<QString> &code,
                         const std::optional<QString> &message)
{
    // A blank text describes nothing: shown, it would be an empty error.
    if (message && !message->trimmed().isEmpty())
        return *message;
    if (code && !code->trimmed().isEmpty())
        return *code;
    return qtTrId("Connect failed with status %1").arg(status);
}

} // namespace

IntegrationConnectError::IntegrationConnectError(int status, std::optional<QString> code,
                                                 std::optional<QString> message)
    : Error(connectErrorText(status, code, message))
    , m_status(status)
    , m_code(std::move(code))
    , m_detail(std::move(message))
{
}

IntegrationConnectError IntegrationConnectError::fromAnswer(int status, const QByteArray &body)
{
    std::optional<QString> code;
    std::optional<QString> message;
    try {
        const json::Reader r = engine::parseEngineObject(body);
        code = r.optString(u"error");
        message = r.optString(u"message");
    } catch (const json::DecodeError &) {
        // Neither text counts as given.
        code.reset();
        message.reset();
    }
    return IntegrationConnectError(status, std::move(code), std::move(message));
}

} // namespace vantor
