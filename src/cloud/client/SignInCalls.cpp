// The sign-in and catalogue calls of the cloud client.

#include "cloud/client/MorvaneClient.h"

#include "cloud/records/CloudJson.h"

namespace vantor {

QCoro::Task<AuthLoginResponse> MorvaneClient::postSignIn(UrlPath path, QJsonObject body,
                                                         QString invalidText)
{
    // Sign-in sends no credential of the holder's, whatever it holds.
    const QByteArray answer =
            co_await send(jsonRequest("POST", resolvedURL(path, {}, invalidText), body), false);
    co_return AuthLoginResponse::fromJson(cloud::readObject(answer));
}

QCoro::Task<AuthLoginResponse> MorvaneClient::login(QString email, QString password)
{
    co_return co_await postSignIn(u"/api/v1/auth/login",
                                  AuthLoginRequest {email, password}.toJson(),
                                  QStringLiteral("Invalid login URL"));
}

QCoro::Task<AuthLoginResponse> MorvaneClient::registerWithGoogle(QString code, QString redirectURI)
{
    co_return co_await postSignIn(u"/api/v1/auth/register",
                                  AuthGoogleRegisterRequest {code, redirectURI}.toJson(),
                                  QStringLiteral("Invalid Google auth URL"));
}

QCoro::Task<QList<Message>> MorvaneClient::fetchMessages(QString channelId)
{
    const QByteArray answer = co_await makeRequest(Endpoint::messages(channelId));
    co_return cloud::decodeObjectArray<Message>(
            answer, [](const json::Reader &reader) { return Message::read(reader); }, u"message");
}

QCoro::Task<Message> MorvaneClient::sendMessage(QString content, QString channelId)
{
    QMap<QString, QString> body;
    body.insert(QStringLiteral("content"), content);
    const QByteArray answer = co_await makeRequest(Endpoint::sendMessage(channelId), body);
    co_return Message::read(cloud::readObject(answer));
}

QCoro::Task<QList<Agent>> MorvaneClient::fetchAgents()
{
    const QByteArray answer = co_await makeRequest(Endpoint(Endpoint::Case::agents));
    co_return cloud::decodeObjectArray<Agent>(
            answer, [](const json::Reader &reader) { return Agent::fromJson(reader); },
            u"cloud agent");
}

QCoro::Task<Agent> MorvaneClient::fetchAgent(QString agentId)
{
    const QByteArray answer = co_await makeRequest(Endpoint::agent(agentId));
    co_return Agent::fromJson(cloud::readObject(answer));
}

QCoro::Task<QList<ModelInfo>> MorvaneClient::fetchModels()
{
    const QByteArray answer = co_await makeRequest(Endpoint(Endpoint::Case::models));
    co_return ModelsResponse::fromJson(cloud::readObject(answer)).models;
}

} // namespace vantor
