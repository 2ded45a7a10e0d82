/*
 * Builds, authorizes and sends the cloud client's requests and turns refusals into exceptions. A
 * call forms its URL with appendedURL or resolvedURL, wraps it in jsonRequest, adds credentials
 * through authorize and passes it to cloud::exchange. makeRequest leaves the last steps to send,
 * which runs validate on the answer; sendChannelRequest and captureRedirect call exchange
 * themselves because they judge the status differently. The calls share the session and the
 * AuthManager, and none of them changes a member.
 */
#include "cloud/client/MorvaneClient.h"

#include "cloud/records/CloudJson.h"
#include "core/AccountLimits.h"
#include "core/Json.h"
#include "core/Text.h"

#include <QJsonDocument>

using namespace std::chrono_literals;

namespace vantor {

namespace {

constexpr char kJsonContentType[] = "application/json";

} // namespace

std::shared_ptr<TransferSession> MorvaneClient::sharedSession()
{
    // Lives until the process ends, as the engine's sessions do. The idle
    // limit is each request's own; this is only its ceiling.
    static auto *session = new std::shared_ptr<TransferSession>(std::make_shared<TransferSession>(
            TransferSession::Config {QStringLiteral("cloud"), 900s, std::chrono::hours(24 * 7),
                                     2 * TransferSession::kConnectionsPerManager, false}));
    return *session;
}

MorvaneClient::MorvaneClient(QUrl baseURL, std::shared_ptr<AuthManager> auth,
                             std::shared_ptr<TransferSession> session, Timeouts timeouts)
    : m_baseURL(std::move(baseURL))
    , m_auth(std::move(auth))
    , m_session(std::move(session))
    , m_timeouts(timeouts)
{
}

MorvaneClient::~MorvaneClient() = default;

// Keeps the base's own path: a base path of "/base/" with "/api/v1/agents" gives
// "/base/api/v1/agents". Trailing slashes are cut first, or the joint would hold two.
QUrl MorvaneClient::appendedURL(const UrlPath &path) const
{
    if (!path.isSendable())
        throw MorvaneClientError::httpError(0, QStringLiteral("Invalid URL: ") + path.encoded());
    QString prefix = m_baseURL.path(QUrl::FullyEncoded);
    while (prefix.endsWith(u'/'))
        prefix.chop(1);
    QUrl url = m_baseURL;
    // The path is already percent-encoded. Tolerant mode keeps an existing %2F, while setPath's
    // default decoded mode would encode the percent sign again and send %252F.
    url.setPath(prefix + path.encoded(), QUrl::TolerantMode);
    return url;
}

// Unlike appendedURL, this drops the base's path, query and user info: a base path of "/base" with
// "/api/v1/agents" gives "/api/v1/agents". The caller supplies the error text.
QUrl MorvaneClient::resolvedURL(const UrlPath &path, const QueryItems &query,
                                const QString &invalidText) const
{
    if (!path.isSendable() || !m_baseURL.isValid() || m_baseURL.scheme().isEmpty()
        || m_baseURL.host().isEmpty())
        throw MorvaneClientError::httpError(0, invalidText);
    QUrl url;
    url.setScheme(m_baseURL.scheme());
    url.setHost(m_baseURL.host());
    // A base without an explicit port gives -1, which leaves the port unset here as well.
    url.setPort(m_baseURL.port());
    url.setPath(path.encoded(), QUrl::TolerantMode);
    if (!query.isEmpty())
        url.setQuery(encodeQuery(query), QUrl::TolerantMode);
    return url;
}

cloud::Request MorvaneClient::jsonRequest(QByteArray verb, QUrl url,
                                          const std::optional<QJsonObject> &body) const
{
    cloud::Request request;
    request.verb = std::move(verb);
    request.url = std::move(url);
    request.timeout = m_timeouts.request;
    // Presence decides, not content: an empty object is still sent as a JSON body with its content
    // type.
    if (body) {
        request.body = json::compactBytes(*body);
        request.headers.emplaceBack("Content-Type", kJsonContentType);
    } else if (request.verb != "GET" && request.verb != "HEAD") {
        // No body, but a length of 0, which servers expect on a write.
        request.body = QByteArray();
    }
    return request;
}

// Holds a reference across the wait, so the caller has to keep the request alive until this
// finishes; the callers here keep it in their own coroutine frames.
QCoro::Task<> MorvaneClient::authorize(cloud::Request &request)
{
    const QMap<QString, QString> headers = co_await m_auth->authHeaders();
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
        const QByteArray name = it.key().toUtf8();
        // Header names ignore case, so an existing "authorization" has to go before
        // "Authorization" is added; otherwise the list would hold both.
        request.headers.removeIf([&name](const auto &header) {
            return header.first.compare(name, Qt::CaseInsensitive) == 0;
        });
        request.headers.emplaceBack(name, it.value().toUtf8());
    }
}

// Credentials have to be added before the exchange, which takes the request over by move.
QCoro::Task<QByteArray> MorvaneClient::send(cloud::Request request, bool authorized)
{
    if (authorized)
        co_await authorize(request);
    const cloud::Answer answer = co_await cloud::exchange(*m_session, std::move(request));
    validate(answer.body, answer.response);
    co_return answer.body;
}

QCoro::Task<QByteArray> MorvaneClient::makeRequest(Endpoint endpoint,
                                                   std::optional<QMap<QString, QString>> body)
{
    std::optional<QJsonObject> object;
    // No map means no body, while an empty map is sent as an empty JSON object.
    if (body) {
        object.emplace();
        for (auto it = body->cbegin(); it != body->cend(); ++it)
            object->insert(it.key(), it.value());
    }
    co_return co_await send(
            jsonRequest(endpoint.method(), appendedURL(endpoint.urlPath()), object));
}

QCoro::Task<QByteArray> MorvaneClient::makeRequest(Endpoint endpoint, QJsonObject body)
{
    co_return co_await send(jsonRequest(endpoint.method(), appendedURL(endpoint.urlPath()), body));
}

QCoro::Task<QByteArray> MorvaneClient::sendChannelRequest(UrlPath path, QueryItems query,
                                                          QByteArray method,
                                                          std::optional<QJsonObject> body)
{
    // The text names the path without the query, so query values stay out of the error.
    const QString invalid = QStringLiteral("Invalid URL: ") + path.encoded();
    cloud::Request request =
            jsonRequest(std::move(method), resolvedURL(path, query, invalid), body);
    request.reloadIgnoringCache = true;
    co_await authorize(request);
    const cloud::Answer answer = co_await cloud::exchange(*m_session, std::move(request));
    // Channel calls report every refusal, a limit included, with its text.
    if (answer.response.isHttp && answer.response.statusCode >= 400)
        throw statusError(answer);
    co_return answer.body;
}

// Takes a complete address and does not check it here; exchange refuses one that is not http or
// https. The checks below run from no HTTP at all, through refusals, to the redirect itself.
QCoro::Task<QUrl> MorvaneClient::captureRedirect(QUrl url)
{
    cloud::Request request = jsonRequest("GET", std::move(url), std::nullopt);
    // Without this the session would follow a same-origin redirect and the Location wanted here
    // would be lost.
    request.redirects = cloud::Redirects::none;
    co_await authorize(request);
    const cloud::Answer answer = co_await cloud::exchange(*m_session, std::move(request));
    if (!answer.response.isHttp)
        throw MorvaneClientError::oauthFailed(QStringLiteral("No HTTP response"));
    const int status = answer.response.statusCode;
    if (status >= 400)
        throw statusError(answer);
    // A 302 with a usable Location returns it. A 302 without one falls through to the final throw,
    // as a 200 does, and the message then reads "got HTTP 302".
    if (status >= 300) {
        if (const auto location = answer.response.header("Location")) {
            // Strict mode rejects a malformed address instead of repairing it. A relative Location
            // is valid and is returned as it stands, not resolved against the requested URL.
            const QUrl target(QString::fromUtf8(*location), QUrl::StrictMode);
            if (!location->isEmpty() && target.isValid())
                co_return target;
        }
    }
    throw MorvaneClientError::oauthFailed(QStringLiteral("Expected redirect, got HTTP ")
                                          + QString::number(status));
}

} // namespace vantor
