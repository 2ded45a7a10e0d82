/*
 * Runs browser sign-in as a chain of coroutines on the model's thread, with blocking secret store
 * work moved to a worker pool. runGoogleSignIn gets the endpoint and client id, opens the browser
 * and waits for the loopback callback; exchangeGoogleCode then trades the code for a key, pushes
 * it to the engine and stores it. Each attempt carries a number, and after a suspension the model
 * is touched only once it is known to exist and the number to be current. Failures of the current
 * attempt end in setState with an error text. updateProfileName stands apart: it is static, uses
 * no attempt and reports failure by throwing.
 */
#include "app/signin/AuthViewModel.h"

#include "app/signin/AuthError.h"
#include "app/signin/EngineCredentialHandOff.h"
#include "app/signin/OAuthLoopbackServer.h"
#include "cloud/client/CloudTransport.h"
#include "cloud/client/MorvaneClient.h"
#include "cloud/credentials/CloudCredentials.h"
#include "cloud/records/CloudJson.h"
#include "core/Capabilities.h"
#include "core/Json.h"
#include "core/UrlPath.h"
#include "platform/Defaults.h"
#include "platform/Log.h"
#include "platform/WebBrowser.h"
#include "platform/WorkerPool.h"

#include <QCoroFuture>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>
#include <QtConcurrent>

VANTOR_DEFINE_LOG(lcBrowserSignIn, "browser-sign-in")

using namespace std::chrono_literals;

namespace vantor::app {

QString AuthError::textFor(Case errorCase, const std::optional<QString> &message)
{
    // Only profileUpdateFailed makes use of the message; the other cases ignore it. There is no
    // default label, so a compiler that checks enum switches can point out a new case that has no
    // text.
    switch (errorCase) {
    case Case::profileUpdateFailed:
        return message ? *message : qtTrId("Failed to update profile");
    case Case::invalidURL:
        return qtTrId("Invalid URL");
    case Case::apiKeyCreationFailed:
        return qtTrId("Failed to create API key");
    case Case::loginConfigUnavailable:
        return qtTrId("无法获取登录配置,请稍后重试");
    case Case::noAvailablePort:
        return qtTrId("No available port for OAuth callback (8000-8100 all in use)");
    case Case::timeout:
        return qtTrId("Authentication timed out");
    case Case::invalidProfileName:
        return qtTrId("Name cannot be empty");
    case Case::missingCredentials:
        return qtTrId("Not signed in");
    }
    return {};
}

namespace {

QCoro::Task<> handOffToEngine(QString endpoint, QString key)
{
    const EngineCredentialHandOff handOff;
    QCoro::Task<> pushing = handOff.pushCredentialsToEngine(std::move(endpoint), std::move(key));
    co_await std::move(pushing);
}

AuthViewModelEnvironment completed(AuthViewModelEnvironment env)
{
    // Fills only the members left empty, so a caller can replace one of them and keep the rest.
    // The pointers are borrowed: whoever supplies them must keep the objects alive while requests
    // or store lookups are using them.
    if (!env.credentials)
        env.credentials = &StoredCloudCredentials::shared();
    if (!env.defaults)
        env.defaults = &platform::Defaults::standard();
    if (!env.session)
        env.session = MorvaneClient::sharedSession().get();
    if (!env.openUrl)
        env.openUrl = [](const QUrl &url) { platform::WebBrowser::shared().open(url); };
    if (!env.pushCredentials) {
        env.pushCredentials = &handOffToEngine;
    }
    if (!env.authorizationEndpoint.isValid())
        env.authorizationEndpoint = AuthViewModel::defaultAuthorizationEndpoint();
    return env;
}

// The secret store blocks: lookups and writes run on the worker pool.
//
// Throughout this file a call is made into a local task before it is
// awaited: GCC 12 destroys the by-value temporaries of a call that shares a
// full expression with co_await twice.
template<typename F>
auto offThread(F &&work) -> QCoro::Task<std::invoke_result_t<F>>
{
    // The callable is moved into the pool's task before this coroutine first suspends, so a lambda
    // passed as a temporary need not outlive the call. Whatever the lambda captures by reference
    // or pointer must outlive the worker's run, though.
    QFuture<std::invoke_result_t<F>> future =
            QtConcurrent::run(&platform::workerPool(), std::forward<F>(work));
    co_return co_await future;
}

// The endpoint text with a path appended as it stands; none when that is no
// valid address.
std::optional<QUrl> routeUrl(const QString &endpoint, QStringView path)
{
    const QUrl url(endpoint + path, QUrl::StrictMode);
    // QUrl accepts relative addresses as valid, hence the extra tests: an endpoint text with no
    // scheme, such as a bare host name, parses well but yields none here.
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

bool isSuccess(const cloud::Response &response)
{
    // A status code counts only for an HTTP answer: 204 passes, 301 and 404 do not.
    return response.isHttp && response.statusCode >= 200 && response.statusCode <= 299;
}

// The cloud's error body's "message", when the body is one with a string
// "error".
std::optional<QString> errorBodyMessage(const QByteArray &body)
{
    try {
        const json::Reader reader = cloud::readObject(body);
        // Read only for the check: a missing "error" throws, and the catch turns that into no
        // message. A body with "error" but without "message" gives none as well, so callers need a
        // text of their own.
        reader.string(u"error");
        return reader.optString(u"message");
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

QCoro::Task<QString> resolveEndpoint(StoredCloudCredentials *credentials)
{
    QCoro::Task<std::optional<QString>> lookup =
            offThread([credentials] { return credentials->resolveCloudEndpoint(); });
    const std::optional<QString> found = co_await std::move(lookup);
    // Sign-in can go on without a configured endpoint by taking the development one;
    // updateProfileName has no such fallback and throws instead.
    co_return found.value_or(MorvaneEndpoint::development);
}

QCoro::Task<QString> fetchGoogleClientID(TransferSession &session, QString endpoint)
{
    const std::optional<QUrl> url = routeUrl(endpoint, u"/api/v1/auth/config");
    if (!url)
        throw AuthError(AuthError::Case::invalidURL);
    cloud::Request request;
    request.verb = "GET";
    request.url = *url;
    request.headers = {{"Accept", "application/json"}};
    request.timeout = 15s;
    QCoro::Task<cloud::Answer> sending = cloud::exchange(session, std::move(request));
    const cloud::Answer answer = co_await std::move(sending);
    if (!isSuccess(answer.response))
        throw AuthError(AuthError::Case::loginConfigUnavailable);
    // Trimmed before the test, so a client id of nothing but spaces is treated like an empty one.
    // A body without the field throws from the reader instead; runGoogleSignIn catches both and
    // shows the same text for them.
    const QString clientID =
            cloud::readObject(answer.body).string(u"google_dadeziz_client_id").trimmed();
    if (clientID.isEmpty())
        throw AuthError(AuthError::Case::loginConfigUnavailable);
    co_return clientID;
}

QCoro::Task<QString> createAPIKey(TransferSession &session, QString endpoint, QString accessToken)
{
    const std::optional<QUrl> url = routeUrl(endpoint, u"/api/v1/auth/api-keys");
    if (!url)
        throw AuthError(AuthError::Case::invalidURL);
    cloud::Request request;
    request.verb = "POST";
    request.url = *url;
    // The fresh account has no API key to present yet, so the access token from the code exchange
    // authorizes this one request.
    request.headers = {{"Content-Type", "application/json"},
                       {"Authorization", "Bearer " + accessToken.toUtf8()}};
    request.body = json::compactBytes({{QStringLiteral("name"), QStringLiteral("Vantor Dadeziz")},
                                       {QStringLiteral("description"),
                                        QStringLiteral("Auto-created from Vantor Dadeziz login")}});
    request.timeout = 15s;
    QCoro::Task<cloud::Answer> sending = cloud::exchange(session, std::move(request));
    const cloud::Answer answer = co_await std::move(sending);
    if (!isSuccess(answer.response))
        throw AuthError(AuthError::Case::apiKeyCreationFailed);
    co_return cloud::readObject(answer.body).string(u"api_key");
}

// The code exchange's answer: "refresh_token", "expires_in" and "is_new_user"
// are required although unused, so an answer without them is refused.
struct RegisterResponse
{
    QString accessToken;
    QString apiKey;
    std::optional<QString> tier;
    AuthLoginUser user;

    static RegisterResponse fromJson(const json::Reader &reader)
    {
        RegisterResponse response;
        // The reads whose results are dropped are checks, not leftovers: an answer without
        // "tenant_id" throws here and the sign-in fails. Only "tier" may be missing. An empty
        // "api_key" passes, and exchangeGoogleCode then asks for a new key.
        reader.string(u"user_id");
        reader.string(u"tenant_id");
        response.accessToken = reader.string(u"access_token");
        reader.string(u"refresh_token");
        reader.int64(u"expires_in");
        response.apiKey = reader.string(u"api_key");
        response.tier = reader.optString(u"tier");
        reader.boolean(u"is_new_user");
        response.user = AuthLoginUser::fromJson(reader.object(u"user"));
        return response;
    }
};

void logSignIn(const QString &message, const QString &detail = {})
{
    platform::LogLine line(QStringLiteral("browser-sign-in"), message);
    if (!detail.isEmpty())
        line.kv(u"detail", detail);
    qCInfo(lcBrowserSignIn).noquote() << line.text();
}

} // namespace

AuthViewModel::AuthViewModel(Environment environment, QObject *parent)
    : QObject(parent)
    , m_env(std::move(environment))
{
}

AuthViewModel::~AuthViewModel()
{
    // A coroutine may still be suspended. Its QPointer is cleared only in QObject's destructor,
    // after this body, so until then the raised number is what marks it as outdated.
    ++m_attempt;
    stopServer();
}

void AuthViewModel::setState(State state, const QString &errorText)
{
    // The text is kept only for the error state, so leaving that state clears the old message. Two
    // errors in a row with different texts still emit stateChanged; the same state with the same
    // text does not.
    const QString text = state == State::error ? errorText : QString();
    if (m_state == state && m_errorText == text)
        return;
    m_state = state;
    m_errorText = text;
    Q_EMIT stateChanged();
}

QUrl AuthViewModel::defaultAuthorizationEndpoint()
{
    return QUrl(QStringLiteral("https://accounts.google.com/o/oauth2/v2/auth"));
}

QUrl AuthViewModel::authorizationUrl(const QUrl &endpoint, const QString &clientID,
                                     const QString &redirectURI, const QString &expectedState)
{
    // "code" asks for a short-lived code instead of a token; exchangeGoogleCode sends it to the
    // cloud. Google returns "state" unchanged with the redirect, which lets runGoogleSignIn tell
    // its own callback from a foreign one.
    const QueryItems items {{QStringLiteral("client_id"), clientID},
                            {QStringLiteral("redirect_uri"), redirectURI},
                            {QStringLiteral("response_type"), QStringLiteral("code")},
                            {QStringLiteral("scope"), QStringLiteral("email profile openid")},
                            {QStringLiteral("access_type"), QStringLiteral("offline")},
                            {QStringLiteral("prompt"), QStringLiteral("consent")},
                            {QStringLiteral("state"), expectedState}};
    QUrl url = endpoint;
    // Replaces any query the endpoint already had. Text that strict parsing refuses leaves the
    // address invalid, which the caller tests before it opens the browser.
    url.setQuery(encodeQuery(items), QUrl::StrictMode);
    return url;
}

OAuthLoopbackServer *AuthViewModel::loopbackServer() const
{
    return m_server.data();
}

void AuthViewModel::stopServer()
{
    // m_server may already be null, so repeated calls do no harm. Deletion waits for the event
    // loop because runGoogleSignIn can get here while it still holds its own pointer to the
    // server.
    if (m_server) {
        m_server->stop();
        m_server->deleteLater();
    }
    m_server = nullptr;
}

void AuthViewModel::startGoogleSignIn()
{
    if (m_state == State::loading)
        return;
    // The number goes up before anything else, which makes leftovers of earlier attempts outdated.
    // If attempt 1 failed and its late result arrives during attempt 2, isCurrent(1) is false and
    // the result is dropped.
    const quint64 attempt = ++m_attempt;
    stopServer();
    // Must come before the coroutine is started: that runs at once up to its first suspension and
    // may set a state itself, which would be overwritten by a later loading.
    setState(State::loading);
    runGoogleSignIn(attempt, QUuid::createUuid().toString(QUuid::WithoutBraces));
}

void AuthViewModel::cancel()
{
    // Raised before the server stops, so that a coroutine resumed by the stop finds itself
    // outdated and does not set an error over the idle state.
    ++m_attempt;
    stopServer();
    setState(State::idle);
}

QCoro::Task<> AuthViewModel::runGoogleSignIn(quint64 attempt, QString expectedState)
{
    // Taken before the first suspension, while `this` is certain to exist.
    QPointer<AuthViewModel> self(this);
    // The defaults are filled in at the first attempt, not in the constructor, so making the model
    // does not yet touch the shared services. Later attempts find the members set and keep them.
    m_env = completed(std::move(m_env));
    StoredCloudCredentials *credentials = m_env.credentials;
    QCoro::Task<QString> resolving = resolveEndpoint(credentials);
    const QString endpoint = co_await std::move(resolving);
    // The order of the two tests matters: isCurrent reads a member, so it may run only once `self`
    // has shown that the model still exists. The same pair follows the later suspensions.
    if (!self || !isCurrent(attempt))
        co_return;
    // The key will travel to this endpoint: refused before anything is sent
    // when it would go unencrypted.
    try {
        MorvaneEndpoint::checkedBaseUrl(endpoint);
    } catch (const CloudEndpointError &error) {
        setState(State::error, qtTrId("Login failed: ") + error.message());
        co_return;
    }

    QString clientID;
    try {
        QCoro::Task<QString> fetching = fetchGoogleClientID(*m_env.session, endpoint);
        clientID = co_await std::move(fetching);
    } catch (const std::exception &error) {
        // Touches no member, since the model may be gone by now. The cause goes to the log alone;
        // the empty client id leads to the error below once the attempt is known to be current.
        logSignIn(QStringLiteral("client id unavailable"), describeError(error));
    }
    if (!self || !isCurrent(attempt))
        co_return;
    if (clientID.isEmpty()) {
        setState(State::error, AuthError(AuthError::Case::loginConfigUnavailable).message());
        co_return;
    }

    auto *server = new OAuthLoopbackServer(this, m_env.firstPort, m_env.lastPort);
    m_server = server;
    OAuthLoopbackServer::CallbackResult result;
    QString redirectURI;
    try {
        // The port is known only after the start, so the redirect address is built from its
        // result. Listening also has to begin before the browser opens, or a quick redirect would
        // find nobody there.
        const quint16 port = server->start();
        redirectURI = QStringLiteral("http://127.0.0.1:") + QString::number(port);
        const QUrl address =
                authorizationUrl(m_env.authorizationEndpoint, clientID, redirectURI, expectedState);
        if (!address.isValid()) {
            stopServer();
            setState(State::error, qtTrId("Failed to build OAuth URL"));
            co_return;
        }
        m_env.openUrl(address);
        QCoro::Task<OAuthLoopbackServer::CallbackResult> waiting =
                server->waitForCallback(m_env.callbackTimeoutSeconds);
        result = co_await std::move(waiting);
    } catch (const std::exception &error) {
        // Checked before stopServer, which closes whatever server m_server holds: an outdated
        // attempt would otherwise shut down the server of the attempt that replaced it.
        if (!self || !isCurrent(attempt))
            co_return;
        stopServer();
        setState(State::error, qtTrId("Login failed: ") + describeError(error));
        co_return;
    }
    if (!self || !isCurrent(attempt))
        co_return;
    // One callback is all an attempt needs, so the port is released before the result is examined
    // and before the slower exchange with the cloud.
    stopServer();

    // The state first: a callback that is not this attempt's says nothing.
    if (!result.state || *result.state != expectedState) {
        setState(State::error, qtTrId("OAuth state mismatch"));
        co_return;
    }
    if (result.error) {
        setState(State::error, qtTrId("Google login denied: ") + *result.error);
        co_return;
    }
    if (!result.code) {
        setState(State::error, qtTrId("Missing authorization code"));
        co_return;
    }
    // The redirect address goes along because OAuth requires the exchange to name the same one as
    // the authorization request, port included: a server on port 8003 must appear as 8003 in both.
    QCoro::Task<> exchanging = exchangeGoogleCode(attempt, *result.code, redirectURI, clientID);
    co_await std::move(exchanging);
}

QCoro::Task<> AuthViewModel::exchangeGoogleCode(quint64 attempt, QString code, QString redirectURI,
                                                QString clientID)
{
    QPointer<AuthViewModel> self(this);
    StoredCloudCredentials *credentials = m_env.credentials;
    // The endpoint is looked up again, not handed over: the wait for the browser can last up to
    // callbackTimeoutSeconds, 120 by default, and the setting may have changed meanwhile. For that
    // reason the encryption check below is repeated too.
    QCoro::Task<QString> resolving = resolveEndpoint(credentials);
    const QString endpoint = co_await std::move(resolving);
    if (!self || !isCurrent(attempt))
        co_return;
    // Uses `this`, so call it only after the check for a living model and a current attempt. The
    // reference to `endpoint` stays good across suspensions because both live in this coroutine's
    // frame.
    auto fail = [this, &endpoint](const QString &message) {
        setState(State::error, StoredCloudCredentials::endpointHintMessage(message, endpoint));
    };
    try {
        MorvaneEndpoint::checkedBaseUrl(endpoint);
    } catch (const CloudEndpointError &error) {
        setState(State::error, qtTrId("Login failed: ") + error.message());
        co_return;
    }
    const std::optional<QUrl> url = routeUrl(endpoint, u"/api/v1/auth/register");
    if (!url) {
        setState(State::error, qtTrId("Invalid endpoint URL"));
        co_return;
    }

    cloud::Request request;
    request.verb = "POST";
    request.url = *url;
    request.headers = {{"Content-Type", "application/json"}};
    request.body = json::compactBytes({{QStringLiteral("provider"), QStringLiteral("google")},
                                       {QStringLiteral("code"), code},
                                       {QStringLiteral("redirect_uri"), redirectURI},
                                       {QStringLiteral("client_id"), clientID}});
    request.timeout = 30s;
    cloud::Answer answer;
    try {
        QCoro::Task<cloud::Answer> sending = cloud::exchange(*m_env.session, std::move(request));
        answer = co_await std::move(sending);
    } catch (const std::exception &error) {
        // The exception may arrive after a cancel or after the model's end; such an attempt
        // finishes without a message.
        if (self && isCurrent(attempt))
            fail(qtTrId("Login failed: ") + describeError(error));
        co_return;
    }
    if (!self || !isCurrent(attempt))
        co_return;
    // isSuccess would refuse this answer too, but then the text below would quote a status code
    // that was never received.
    if (!answer.response.isHttp) {
        setState(State::error, qtTrId("No HTTP response"));
        co_return;
    }
    if (!isSuccess(answer.response)) {
        const std::optional<QString> message = errorBodyMessage(answer.body);
        // The cloud's own message wins. Without one, a 503 reads "Login failed (HTTP 503)".
        fail(message ? *message : qtTrId("Login failed (HTTP %1)").arg(answer.response.statusCode));
        co_return;
    }
    RegisterResponse registered;
    try {
        registered = RegisterResponse::fromJson(cloud::readObject(answer.body));
    } catch (const std::exception &error) {
        fail(qtTrId("Login failed: ") + describeError(error));
        co_return;
    }

    QString apiKey = registered.apiKey;
    try {
        // An account whose answer carries an empty key gets one through a second request. If that
        // throws, the handler below ends the attempt before anything is pushed or stored.
        if (apiKey.isEmpty()) {
            QCoro::Task<QString> creating =
                    createAPIKey(*m_env.session, endpoint, registered.accessToken);
            apiKey = co_await std::move(creating);
        }
        // Last point at which a cancel keeps the key from the engine.
        if (!self || !isCurrent(attempt))
            co_return;
        // The engine comes before the store: when the push throws, the key and endpoint are not
        // written, so the next start does not find a key the engine never took.
        QCoro::Task<> pushing = m_env.pushCredentials(endpoint, apiKey);
        co_await std::move(pushing);
    } catch (const std::exception &error) {
        if (self && isCurrent(attempt))
            fail(qtTrId("Login failed: ") + describeError(error));
        co_return;
    }
    if (!self || !isCurrent(attempt))
        co_return;

    // A key the stores refused would be lost at the next start: the attempt
    // fails rather than reporting a sign-in that does not last.
    QCoro::Task<std::optional<QString>> storing = offThread([credentials, apiKey,
                                                             endpoint]() -> std::optional<QString> {
        try {
            credentials->setKeychainString(StoredCloudCredentials::apiKeyAccount, apiKey);
            credentials->setKeychainString(StoredCloudCredentials::endpointAccount, endpoint);
            return std::nullopt;
        } catch (const std::exception &error) {
            return describeError(error);
        }
    });
    const std::optional<QString> storeFailure = co_await std::move(storing);
    if (!self || !isCurrent(attempt))
        co_return;
    if (storeFailure) {
        setState(State::error, qtTrId("Login failed: ") + *storeFailure);
        co_return;
    }
    // The profile is written only after the key is stored, so a failed attempt leaves the earlier
    // profile in place.
    credentials->storeUserProfile(*m_env.defaults, registered.user, registered.tier);
    logSignIn(QStringLiteral("signed in"));
    setState(State::idle);
}

QCoro::Task<QString> AuthViewModel::updateProfileName(QString name, Environment environment)
{
    // The completed environment lives in the coroutine's frame, so its pointers and functions stay
    // available after the caller's argument is gone.
    const Environment env = completed(std::move(environment));
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        throw AuthError(AuthError::Case::invalidProfileName);
    StoredCloudCredentials *credentials = env.credentials;
    struct Found
    {
        std::optional<QString> endpoint;
        std::optional<QString> key;
    };
    QCoro::Task<Found> looking = offThread([credentials] {
        Found lookup;
        lookup.endpoint = credentials->resolveCloudEndpoint();
        // The mask is a placeholder that can stand where a key is expected; sending it would only
        // be refused. It counts as no key, just like an empty text.
        auto usable = [](const std::optional<QString> &key) {
            return key && !key->isEmpty() && *key != StoredCloudCredentials::maskedKey;
        };
        // The stored key goes first and the configuration file is read only when that one is
        // unusable. If the store holds the mask and the file a real key, the file's key is used;
        // if neither is usable, missingCredentials is thrown further down.
        if (std::optional<QString> stored = credentials->storedAPIKey(); usable(stored))
            lookup.key = stored;
        else if (std::optional<QString> file = credentials->configFileAPIKey(); usable(file))
            lookup.key = file;
        return lookup;
    });
    const Found found = co_await std::move(looking);
    if (!found.endpoint)
        throw AuthError(AuthError::Case::invalidURL);
    const std::optional<QUrl> url = routeUrl(*found.endpoint, u"/api/v1/auth/me");
    if (!url)
        throw AuthError(AuthError::Case::invalidURL);
    if (!found.key)
        throw AuthError(AuthError::Case::missingCredentials);
    // The key goes out only encrypted or to this computer.
    MorvaneEndpoint::checkedBaseUrl(*found.endpoint);

    cloud::Request request;
    request.verb = "PATCH";
    request.url = *url;
    request.headers = {{"Content-Type", "application/json"}, {"X-API-Key", found.key->toUtf8()}};
    request.body = json::compactBytes({{QStringLiteral("name"), trimmed}});
    request.timeout = 15s;
    QCoro::Task<cloud::Answer> sending = cloud::exchange(*env.session, std::move(request));
    const cloud::Answer answer = co_await std::move(sending);
    if (!answer.response.isHttp)
        throw AuthError(AuthError::Case::profileUpdateFailed);
    // Only here does the error carry the cloud's message; when the body has none, textFor supplies
    // the general text.
    if (!isSuccess(answer.response))
        throw AuthError(AuthError::Case::profileUpdateFailed, errorBodyMessage(answer.body));
    const json::Reader reader = cloud::readObject(answer.body);
    // These reads check the shape of the answer: a missing field throws before the new name is
    // written to the defaults.
    reader.string(u"user_id");
    reader.string(u"email");
    reader.string(u"username");
    // The cloud has the last word on the name. If " Ann " was typed, "Ann" is sent, and it is also
    // what gets saved when the answer has no "name".
    const QString inEffect = reader.optString(u"name").value_or(trimmed);
    reader.optString(u"picture");
    env.defaults->setValue(QStringLiteral("userDisplayName"), inEffect);
    co_return inEffect;
}

} // namespace vantor::app
