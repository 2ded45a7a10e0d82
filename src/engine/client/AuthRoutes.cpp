#include "engine/client/DaemonClient.h"
#include "engine/client/DaemonLocalPresence.h"

#include <QJsonDocument>

namespace vantor {

namespace {

// An e-mail as the engine keys accounts: trimmed and lower-cased.
QString preparedEmail(const QString &email)
{
    return email.trimmed().toLower();
}

// A sign-in request: the local-presence header like every "/local/" route;
// a POST carries its JSON body, "Content-Type" and the write time-out.
DaemonClient::EngineRequest authRequest(const DaemonClient &client, QStringView route,
                                        std::optional<QJsonObject> body)
{
    DaemonClient::EngineRequest request;
    request.verb = body ? "POST" : "GET";
    request.url = client.makeURL(EnginePath(route));
    request.session = &TransferSession::shared();
    request.headers.append(
            {DaemonLocalPresence::headerName, DaemonLocalPresence::token().toUtf8()});
    if (body) {
        request.jsonContentType = true;
        request.timeout = DaemonClient::requestTimeout;
        request.body = QJsonDocument(*body).toJson(QJsonDocument::Compact);
    }
    return request;
}

// The answer body of a sign-in call that succeeded (status up to 399).
QCoro::Task<QByteArray> authCall(DaemonClient::EngineRequest request)
{
    EngineAnswer answer;
    try {
        QCoro::Task<EngineAnswer> exchanging = DaemonClient::exchange(std::move(request));
        answer = co_await exchanging;
    } catch (const std::exception &error) {
        throw DaemonAuthError::network(describeError(error));
    }
    if (answer.response.isHttp && answer.response.statusCode > 399)
        throw DaemonClient::makeAuthError(answer.body, answer.response.statusCode);
    co_return answer.body;
}

QCoro::Task<AuthSnapshot> snapshotCall(DaemonClient::EngineRequest request)
{
    const QByteArray body = co_await authCall(std::move(request));
    try {
        co_return engine::decodeBody<AuthSnapshot>(body);
    } catch (const std::exception &error) {
        throw DaemonAuthError::network(describeError(error));
    }
}

} // namespace

QCoro::Task<AuthSnapshot> DaemonClient::getAuthState() const
{
    co_return co_await snapshotCall(authRequest(*this, u"/local/auth/state", std::nullopt));
}

QCoro::Task<AuthSnapshot>
DaemonClient::registerAccount(QString email, QString password, std::optional<QString> name,
                              std::optional<QString> preferredLanguage) const
{
    QJsonObject body;
    body.insert(u"email", preparedEmail(email));
    body.insert(u"password", password);
    if (name && !name->isEmpty())
        body.insert(u"name", *name);
    json::insertIfPresent(body, u"preferred_language", preferredLanguage);
    co_return co_await snapshotCall(authRequest(*this, u"/local/auth/register", body));
}

QCoro::Task<AuthSnapshot> DaemonClient::login(QString email, QString password) const
{
    QJsonObject body;
    body.insert(u"email", preparedEmail(email));
    body.insert(u"password", password);
    co_return co_await snapshotCall(authRequest(*this, u"/local/auth/login", body));
}

QCoro::Task<> DaemonClient::resendVerification(std::optional<QString> email,
                                               std::optional<QString> language) const
{
    QJsonObject body;
    if (email)
        body.insert(u"email", preparedEmail(*email));
    json::insertIfPresent(body, u"language", language);
    co_await authCall(authRequest(*this, u"/local/auth/resend-verification", body));
}

QCoro::Task<> DaemonClient::forgotPassword(QString email, std::optional<QString> language) const
{
    QJsonObject body;
    body.insert(u"email", preparedEmail(email));
    json::insertIfPresent(body, u"language", language);
    co_await authCall(authRequest(*this, u"/local/auth/forgot-password", body));
}

QCoro::Task<AuthSnapshot> DaemonClient::signOut() const
{
    const QJsonObject empty;
    co_return co_await snapshotCall(authRequest(*this, u"/local/auth/sign-out", empty));
}

QCoro::Task<AuthSnapshot> DaemonClient::signOutFull() const
{
    const QJsonObject empty;
    co_return co_await snapshotCall(authRequest(*this, u"/local/auth/sign-out-full", empty));
}

QCoro::Task<AuthSnapshot> DaemonClient::adoptKey(QString apiKey) const
{
    QJsonObject body;
    body.insert(u"api_key", apiKey);
    co_return co_await snapshotCall(authRequest(*this, u"/local/auth/adopt-key", body));
}

} // namespace vantor
