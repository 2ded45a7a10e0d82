/*
 * Sends requests to the engine over HTTP and turns the answers into records or exceptions. A route
 * makes its URL, wraps it with `plainRequest` or `writeRequest` and hands it to `exchange`, which
 * guards the port, bounds the body and waits. `checked` adds the judgement of the status; routes
 * that read the status themselves call `exchange` directly. A request with the local-presence
 * header first passes `checkTokenListener`, which calls `exchange` again for a probe without that
 * header. Sessions are held by shared pointers, so copies of a client use the same ones.
 */
#include "engine/client/DaemonClient.h"

#include "core/WindowProbe.h"
#include "engine/client/DaemonLocalPresence.h"
#include "engine/client/EngineListener.h"
#include "engine/client/LoopbackHttpReply.h"
#include "engine/client/SkillRecommendationProtocol.h"
#include "engine/records/EngineJson.h"
#include "platform/ApplicationTeardown.h"

#include <QCoroNetworkReply>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>

#include <memory>

namespace vantor {

namespace {

// The process-wide sessions are never destroyed; clients only borrow them.
std::shared_ptr<TransferSession> borrowed(TransferSession &session)
{
    // The deleter does nothing, so the end of the last client copy leaves the process-wide session
    // alive.
    return std::shared_ptr<TransferSession>(&session, [](TransferSession *) {});
}

QByteArray serialise(const QJsonValue &value)
{
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    // A lone scalar: written inside an array, then unwrapped.
    const QByteArray wrapped = QJsonDocument(QJsonArray {value}).toJson(QJsonDocument::Compact);
    // Drops the two brackets: `true` is written as [true], 6 bytes, and the 4 bytes from position
    // 1 are kept. This relies on the compact form, which puts no white space inside the brackets.
    return wrapped.mid(1, wrapped.size() - 2);
}

} // namespace

DaemonClient::DaemonClient(int port)
    : DaemonClient(engine::engineBaseUrl(port), borrowed(TransferSession::longSession()),
                   borrowed(TransferSession::controlSession()),
                   borrowed(TransferSession::captureSession()),
                   borrowed(TransferSession::configSession()))
{
}

DaemonClient::DaemonClient(QUrl baseURL, std::shared_ptr<TransferSession> longSession,
                           std::shared_ptr<TransferSession> controlSession,
                           std::shared_ptr<TransferSession> captureSession,
                           std::shared_ptr<TransferSession> configSession)
    : m_baseURL(std::move(baseURL))
    , m_long(std::move(longSession))
    , m_control(std::move(controlSession))
    , m_capture(std::move(captureSession))
    , m_config(std::move(configSession))
{
}

// Takes the capture session first, while the constructor wants long, control, capture, config. All
// have one type, so the compiler would not notice two of them swapped.
DaemonClient DaemonClient::withSessions(const QUrl &baseURL,
                                        std::shared_ptr<TransferSession> captureSession,
                                        std::shared_ptr<TransferSession> controlSession,
                                        std::shared_ptr<TransferSession> longSession)
{
    // A session left out is replaced by a new one of this client's own, not by the process-wide
    // one. The configuration session is new in every case, and the capture session is passed on as
    // given.
    if (!controlSession)
        controlSession = std::make_shared<TransferSession>(TransferSession::controlConfig());
    if (!longSession)
        longSession = std::make_shared<TransferSession>(TransferSession::longConfig());
    return DaemonClient(baseURL, std::move(longSession), std::move(controlSession),
                        std::move(captureSession),
                        std::make_shared<TransferSession>(TransferSession::configConfig()));
}

QUrl DaemonClient::makeURL(const EnginePath &path, const QueryItems &items) const
{
    return buildEngineUrl(m_baseURL, path, items);
}

void DaemonClient::addStreamingHeaders(QNetworkRequest &request)
{
    request.setRawHeader("Content-Type", jsonContentType);
    request.setRawHeader("Accept", eventStreamType);
    request.setRawHeader(deviceIDHeader, SkillRecommendationProtocol::deviceID().toUtf8());
    request.setRawHeader(consumerCapabilitiesHeader,
                         SkillRecommendationProtocol::capabilitiesHeaderValue());
}

// Leaves body, content type and timeout unset; a caller that wants a limit shorter than the
// session's has to set it afterwards.
DaemonClient::EngineRequest DaemonClient::plainRequest(const QByteArray &verb,
                                                       const QUrl &url) const
{
    EngineRequest request;
    request.verb = verb;
    request.url = url;
    request.session = &TransferSession::shared();
    return request;
}

DaemonClient::EngineRequest DaemonClient::writeRequest(const QByteArray &verb, const QUrl &url,
                                                       const std::optional<QJsonValue> &body) const
{
    EngineRequest request = plainRequest(verb, url);
    request.jsonContentType = true;
    request.timeout = requestTimeout;
    // A body-less write still carries an explicit empty body (Content-Length: 0).
    request.body = body ? serialise(*body) : QByteArray();
    return request;
}

namespace {
// Marks a reply that was aborted for its size. Without the mark such an abort would look like any
// other cancelled request.
constexpr char bodyTooLargeProperty[] = "vantorBodyTooLarge";
} // namespace

void DaemonClient::refuseOtherUser(const QUrl &url)
{
    engine::EnginePortGuard::shared().refuseOtherUser(url.port());
}

// Decides whether the presence token may go to the listener on this port. It ends without an
// exception when the listener is a known engine, when /health has just shown it to be one, or when
// nobody listens; otherwise it throws and the request is not sent. The URL is taken by value
// because it is used across a wait.
QCoro::Task<> DaemonClient::checkTokenListener(QUrl url)
{
    const int port = url.port();
    engine::EnginePortGuard &guard = engine::EnginePortGuard::shared();
    // Read once and used to the end: the owner noted as the engine below is the one seen before
    // the probe, not whoever holds the port afterwards.
    const engine::PortOwner owner = guard.owner(port);
    if (owner.kind == engine::PortOwner::Kind::otherUser)
        throw engine::EnginePortError::otherUser(port);
    if (owner.kind == engine::PortOwner::Kind::nobody)
        co_return; // the request fails to connect on its own
    // Listening sockets that answered /health as the engine does get the
    // token without asking again; a new engine has a new socket.
    if (guard.isKnownEngine(port, owner))
        co_return;
    // Keeps scheme, host and port of the wanted address, so the probe reaches the same listener;
    // path and query are replaced.
    QUrl health = url;
    health.setPath(QStringLiteral("/health"));
    health.setQuery(QString());
    // The probe carries no presence header. That keeps the token from a listener not yet
    // recognised, and it also keeps `exchange` from calling this function again without end.
    EngineRequest probe;
    probe.verb = "GET";
    probe.url = health;
    probe.session = &TransferSession::shared();
    probe.timeout = healthTimeout;
    // Stays false when the probe fails in transport, so a listener that does not answer in time is
    // treated like another program.
    bool engine = false;
    try {
        QCoro::Task<EngineAnswer> asking = exchange(std::move(probe));
        const EngineAnswer answer = co_await asking;
        engine = answer.response.isHttp
                && isEngineHealthAnswer(answer.response.statusCode, answer.body);
    } catch (const DaemonTransportError &) {
        // Ended by the quit: no answer from whatever listens there.
        if (platform::applicationHasQuit())
            throw;
    }
    if (!engine) {
        // The holder may not be found; the error then carries the port and an empty name.
        const std::optional<platform::SocketHolder> holder = engine::portHolder(owner);
        throw engine::EnginePortError::otherProgram(port, holder ? holder->name : QString());
    }
    // Reached only after a fitting /health answer. Noting the owner earlier would let a later
    // request skip the probe for a listener that never passed it.
    guard.noteEngine(port, owner);
}

// Stops a reply once its body is known to pass `limit`; a body of exactly `limit` bytes is let
// through. The reply is also the context of both connections, so they end together with it.
void DaemonClient::limitBody(QNetworkReply *reply, qint64 limit)
{
    const auto stop = [reply] {
        // `abort` can emit signals that lead back here while it runs. The mark is set before the
        // abort, so a nested or later call returns at once.
        if (reply->property(bodyTooLargeProperty).toBool())
            return;
        reply->setProperty(bodyTooLargeProperty, true);
        reply->abort();
    };
    // A declared length past the bound ends the exchange before any body byte.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, limit, stop] {
        const QVariant declared = reply->header(QNetworkRequest::ContentLengthHeader);
        if (declared.isValid() && declared.toLongLong() > limit)
            stop();
    });
    // Covers replies that declare no length: Qt then gives -1 as `total`, which never passes the
    // limit, and the count of received bytes decides.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [limit, stop](qint64 received, qint64 total) {
                         if (received > limit || total > limit)
                             stop();
                     });
}

bool DaemonClient::bodyTooLarge(const QNetworkReply *reply)
{
    return reply->property(bodyTooLargeProperty).toBool();
}

namespace {

// A reply without an HTTP status has an invalid `status`: `isHttp` becomes false and `statusCode`
// 0. Callers therefore have to look at `isHttp` before they trust a test such as "below 300".
EngineResponse responseHead(const QNetworkReply &reply, const QVariant &status)
{
    EngineResponse response;
    // The reply's own address, which after a followed redirect is no longer the requested one; the
    // strict computer-use routes compare it.
    response.url = reply.url();
    response.isHttp = status.isValid();
    response.statusCode = status.toInt();
    for (const auto &pair : reply.rawHeaderPairs())
        response.headers.append({pair.first, pair.second});
    return response;
}

// Qt's client hands a request body to its network thread 16 KiB at a time,
// each piece a round trip between the threads: a 50 MB upload took half a
// minute on loopback. A large body to the engine goes out through a reply
// of our own instead, written to the socket whole.
constexpr qsizetype kDirectBodyBytes = 1024 * 1024;

bool sendsLargeBody(const DaemonClient::EngineRequest &wanted)
{
    // A body of exactly 1 MiB still takes the usual way; one byte more goes direct, provided
    // `servesUrl` accepts the address.
    return wanted.body && wanted.body->size() > kDirectBodyBytes
            && engine::LoopbackHttpReply::servesUrl(wanted.url);
}

QNetworkReply *sendDirect(const QNetworkRequest &request, const DaemonClient::EngineRequest &wanted,
                          const TransferSession::Config &config)
{
    // The shorter of the two limits wins: a session limit of 60 s and a request timeout of 10 s
    // give 10 s. The total limit comes from the session alone.
    std::chrono::milliseconds idle = config.idleTimeout;
    if (wanted.timeout)
        idle = std::min(idle, *wanted.timeout);
    // Returned without an owner; `exchange` puts it into its `unique_ptr` straight away.
    return new engine::LoopbackHttpReply(request, wanted.verb, wanted.body, idle,
                                         config.totalTimeout);
}

} // namespace

// Runs one request to its end. Any HTTP status comes back as an answer, 404 and 500 included, and
// the caller has to judge it. Exceptions stand for a refusal by the port guard, a failure in
// transport, or a body past `maxBodyBytes` when the request set no limit of its own.
QCoro::Task<EngineAnswer> DaemonClient::exchange(EngineRequest wanted)
{
    // Nothing at all goes to another user's program on the engine's port.
    refuseOtherUser(wanted.url);
    QNetworkRequest request(wanted.url);
    if (wanted.jsonContentType)
        request.setRawHeader("Content-Type", jsonContentType);
    // Set after the content type, and `setRawHeader` replaces an earlier value, so a request's own
    // Content-Type would win.
    for (const auto &[name, value] : wanted.headers)
        request.setRawHeader(name, value);
    // A redirect must never carry the local-presence token to another address.
    if (request.hasRawHeader(DaemonLocalPresence::headerName)) {
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::ManualRedirectPolicy);
        // Nor may a program on the engine's port that is not the engine.
        QCoro::Task<> checking = checkTokenListener(wanted.url);
        co_await checking;
    }

    // A request that names no session runs on the shared one.
    TransferSession &session = wanted.session ? *wanted.session : TransferSession::shared();
    // Released through `deleteLater` because this coroutine can resume from a signal of the reply
    // itself, and deleting an object directly while it is emitting is not allowed in Qt.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> reply(
            sendsLargeBody(wanted)
                    ? sendDirect(request, wanted, session.config())
                    : session.send(request, wanted.verb, wanted.body, wanted.timeout),
            [](QNetworkReply *r) { r->deleteLater(); });
    // Connected before the wait begins, so the limit covers the body from its first bytes.
    limitBody(reply.get(), wanted.bodyLimit.value_or(maxBodyBytes));
    if (wanted.delegate)
        wanted.delegate->didCreateTask(reply.get());
    // Declared after `reply` and thus destroyed before it, on the exception paths as well.
    const platform::EndsAtQuit waiting(reply.get());
    co_await reply.get();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Has to precede the error test below: the abort for size leaves an error on the reply, which
    // would otherwise be reported as a transport failure.
    if (bodyTooLarge(reply.get())) {
        // Two contracts: a request without its own limit gets an exception, one with a limit gets
        // the head of the reply, an empty body and `bodyExceeded`, so that its route can choose
        // the error.
        if (!wanted.bodyLimit)
            throw EngineBodyTooLargeError(maxBodyBytes);
        EngineAnswer answer;
        answer.bodyExceeded = true;
        answer.response = responseHead(*reply, status);
        co_return answer;
    }

    const QNetworkReply::NetworkError error = reply->error();
    // Qt reports statuses such as 404 as network errors although the exchange itself worked. Those
    // pass when a status is present and `isHttpStatusError` agrees. Other errors are thrown even
    // with a status, because a connection can break after the head has arrived.
    if (error != QNetworkReply::NoError
        && !(status.isValid() && TransferSession::isHttpStatusError(error))) {
        // The property on the reply tells whether the total time limit ended it, which the error
        // code alone does not say.
        throw DaemonTransportError::fromReply(
                *reply, reply->property(TransferSession::kTotalTimeoutProperty).toBool());
    }

    EngineAnswer answer;
    answer.body = reply->readAll();
    answer.response = responseHead(*reply, status);
    windowprobe::markOnce("engine-first-answer");
    co_return answer;
}

// The usual way for routes that have no use for a refused answer: it is returned only when
// `validate` has let it through.
QCoro::Task<EngineAnswer> DaemonClient::checked(EngineRequest request)
{
    EngineAnswer answer = co_await exchange(std::move(request));
    validate(answer.body, answer.response);
    co_return answer;
}

// ---- Generic helpers without a result.

namespace {

QJsonObject textObject(const QMap<QString, QString> &map)
{
    QJsonObject object;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

} // namespace

QCoro::Task<> DaemonClient::putJSONObject(EnginePath path, QMap<QString, QString> map) const
{
    co_await checked(writeRequest("PUT", makeURL(path), textObject(map)));
}

QCoro::Task<> DaemonClient::post(EnginePath path, std::optional<QJsonValue> value) const
{
    co_await checked(writeRequest("POST", makeURL(path), value));
}

QCoro::Task<> DaemonClient::postFields(EnginePath path,
                                       std::optional<QMap<QString, QString>> fields) const
{
    // No map and an empty map differ: the first sends an empty body, the second sends {}.
    std::optional<QJsonValue> body;
    if (fields)
        body = textObject(*fields);
    co_await checked(writeRequest("POST", makeURL(path), body));
}

QCoro::Task<> DaemonClient::deleteFields(EnginePath path, QMap<QString, QString> fields) const
{
    co_await checked(writeRequest("DELETE", makeURL(path), textObject(fields)));
}

// Skips `validate`, so the caller gets the bytes and status of refusals too. Status 0 means that
// no HTTP answer came.
QCoro::Task<std::pair<QByteArray, int>> DaemonClient::postRaw(EnginePath path,
                                                              QJsonValue value) const
{
    const EngineAnswer answer = co_await exchange(writeRequest("POST", makeURL(path), value));
    co_return std::pair<QByteArray, int>(answer.body,
                                         answer.response.isHttp ? answer.response.statusCode : 0);
}

QCoro::Task<> DaemonClient::deleteResource(EnginePath path) const
{
    // Built from `plainRequest`, so neither a body nor a JSON content type goes out, unlike in
    // `deleteWithBody`.
    EngineRequest request = plainRequest("DELETE", makeURL(path));
    request.timeout = requestTimeout;
    co_await checked(std::move(request));
}

QCoro::Task<> DaemonClient::deleteWithBody(EnginePath path, QJsonValue value) const
{
    co_await checked(writeRequest("DELETE", makeURL(path), value));
}

QCoro::Task<> DaemonClient::deleteWithQuery(EnginePath path, QueryItems items) const
{
    EngineRequest request = plainRequest("DELETE", makeURL(path, items));
    request.timeout = requestTimeout;
    co_await checked(std::move(request));
}

QCoro::Task<> DaemonClient::postWithQuery(EnginePath path, QueryItems items) const
{
    EngineRequest request = plainRequest("POST", makeURL(path, items));
    request.timeout = requestTimeout;
    // Sends an explicit empty body, as `writeRequest` does, but without claiming a JSON content
    // type for it.
    request.body = QByteArray();
    co_await checked(std::move(request));
}

// ---- Status and control.

QCoro::Task<bool> DaemonClient::health() const
{
    // True needs a status of exactly 200, and the body is not looked at. Transport failures and
    // refusals by the port guard count as "not healthy"; anything else that is thrown passes on to
    // the caller.
    EngineRequest request = plainRequest("GET", makeURL(EnginePath(u"/health")));
    request.timeout = healthTimeout;
    try {
        const EngineAnswer answer = co_await exchange(std::move(request));
        co_return answer.response.isHttp &&answer.response.statusCode == 200;
    } catch (const DaemonTransportError &) {
        co_return false;
    } catch (const engine::EnginePortError &) {
        co_return false;
    }
}

// Stricter than `health`: the body is judged too, by the same test that `checkTokenListener` uses,
// so another program that answers 200 on this path can be told apart.
QCoro::Task<bool> DaemonClient::answersLikeEngine() const
{
    // Within the health probe's limit: a program that takes the connection
    // and never answers is told apart from the engine in seconds.
    EngineRequest request = plainRequest("GET", makeURL(EnginePath(u"/health")));
    request.timeout = healthTimeout;
    try {
        const EngineAnswer answer = co_await exchange(std::move(request));
        co_return answer.response.isHttp &&isEngineHealthAnswer(answer.response.statusCode,
                                                                answer.body);
    } catch (const DaemonTransportError &) {
        co_return false;
    } catch (const engine::EnginePortError &) {
        co_return false;
    }
}

QCoro::Task<> DaemonClient::shutdown() const
{
    co_await post(EnginePath(u"/shutdown"));
}

QCoro::Task<DaemonStatus> DaemonClient::status() const
{
    co_return co_await getURL<DaemonStatus>(makeURL(EnginePath(u"/status")));
}

QCoro::Task<PermissionsStatus> DaemonClient::permissions() const
{
    co_return co_await getURL<PermissionsStatus>(makeURL(EnginePath(u"/permissions")));
}

QCoro::Task<PermissionResult> DaemonClient::requestPermission(QString permission) const
{
    QJsonObject body;
    body.insert(u"permission", permission);
    co_return co_await postDecoding<PermissionResult>(EnginePath(u"/permissions/request"), body);
}

QCoro::Task<ChromeStatus> DaemonClient::chromeStatus() const
{
    co_return co_await getURL<ChromeStatus>(makeURL(EnginePath(u"/chrome/status")));
}

QCoro::Task<ChromeProfileState> DaemonClient::chromeProfile() const
{
    co_return co_await getURL<ChromeProfileState>(makeURL(EnginePath(u"/chrome/profile")));
}

QCoro::Task<ChromeProfileState> DaemonClient::setChromeProfile(QString mode,
                                                               std::optional<QString> profile) const
{
    const ChromeProfileUpdateRequest request {mode, profile};
    co_return co_await postDecoding<ChromeProfileState>(EnginePath(u"/chrome/profile"),
                                                        request.toJson());
}

QCoro::Task<ChromeProfileState> DaemonClient::refreshChromeProfile() const
{
    co_return co_await postDecoding<ChromeProfileState>(EnginePath(u"/chrome/profile/refresh"));
}

QCoro::Task<> DaemonClient::showChrome() const
{
    co_await post(EnginePath(u"/chrome/show"));
}

QCoro::Task<> DaemonClient::hideChrome() const
{
    co_await post(EnginePath(u"/chrome/hide"));
}

// ---- Agents and sessions.

QCoro::Task<QList<DaemonAgent>> DaemonClient::listAgents() const
{
    co_return (co_await getURL<AgentsResponse>(makeURL(EnginePath(u"/agents")))).agents;
}

// Asks the same route as `sessionPage` but keeps the list alone, for callers that have no use for
// the page.
QCoro::Task<QList<DaemonSession>> DaemonClient::sessionsOnly(QueryItems items) const
{
    co_return (co_await getURL<SessionsResponse>(makeURL(EnginePath(u"/sessions"), items)))
            .sessions;
}

QCoro::Task<SessionPage> DaemonClient::sessionPage(QueryItems items) const
{
    co_return (co_await getURL<SessionsResponse>(makeURL(EnginePath(u"/sessions"), items))).page();
}

QCoro::Task<QList<SearchResult>> DaemonClient::search(QueryItems items) const
{
    co_return (co_await getURL<SearchResponse>(makeURL(EnginePath(u"/sessions/search"), items)))
            .results;
}

QCoro::Task<QList<DaemonSession>> DaemonClient::listSessions(std::optional<QString> agent) const
{
    QueryItems items;
    addQueryItem(items, u"agent"_qs, agent);
    co_return co_await sessionsOnly(items);
}

QCoro::Task<SessionPage> DaemonClient::listSessionsFiltered(std::optional<QString> agent,
                                                            std::optional<QString> projectCwd,
                                                            std::optional<QString> scheduleId,
                                                            std::optional<QString> projectId) const
{
    QueryItems items;
    addQueryItem(items, u"agent"_qs, agent);
    addQueryItem(items, u"project_cwd"_qs, projectCwd);
    addQueryItem(items, u"schedule_id"_qs, scheduleId);
    addQueryItem(items, u"project_id"_qs, projectId);
    co_return co_await sessionPage(items);
}

QCoro::Task<QList<DaemonSession>>
DaemonClient::listScheduleSessions(QString scheduleId, std::optional<QString> agent) const
{
    // The optional strings are passed by position: agent, project directory, schedule, project id.
    // A swap would compile and filter by the wrong field.
    co_return (co_await listSessionsFiltered(agent, std::nullopt, scheduleId, std::nullopt))
            .sessions;
}

QCoro::Task<SessionPage> DaemonClient::listSessionsPage(qint64 limit, qint64 offset,
                                                        std::optional<QString> projectCwd,
                                                        std::optional<QString> projectId) const
{
    // A limit of 50 and an offset of 100 give scope=all, limit=50 and offset=100, followed by the
    // project filters.
    QueryItems items {{u"scope"_qs, u"all"_qs},
                      {u"limit"_qs, QString::number(limit)},
                      {u"offset"_qs, QString::number(offset)}};
    addQueryItem(items, u"project_cwd"_qs, projectCwd);
    addQueryItem(items, u"project_id"_qs, projectId);
    co_return co_await sessionPage(items);
}

QCoro::Task<DaemonSessionDetail> DaemonClient::sessionDetail(QString id,
                                                             std::optional<QString> agent) const
{
    QueryItems items;
    addQueryItem(items, u"agent"_qs, agent);
    co_return co_await getURL<DaemonSessionDetail>(makeURL(EnginePath(u"/sessions") / id, items));
}

QCoro::Task<QList<SearchResult>>
DaemonClient::searchSessionsInProject(std::optional<QString> agent,
                                      std::optional<QString> projectCwd, QString query) const
{
    QueryItems items {{u"q"_qs, query}};
    addQueryItem(items, u"agent"_qs, agent);
    addQueryItem(items, u"project_cwd"_qs, projectCwd);
    co_return co_await search(items);
}

QCoro::Task<QList<SearchResult>> DaemonClient::searchSessions(std::optional<QString> agent,
                                                              QString query) const
{
    co_return co_await searchSessionsInProject(agent, std::nullopt, query);
}

QCoro::Task<QList<SearchResult>>
DaemonClient::searchAllSessionsInProject(std::optional<QString> projectCwd, QString query) const
{
    // Searches with scope=all where `searchSessionsInProject` filters by agent.
    QueryItems items {{u"q"_qs, query}, {u"scope"_qs, u"all"_qs}};
    addQueryItem(items, u"project_cwd"_qs, projectCwd);
    co_return co_await search(items);
}

QCoro::Task<QList<SearchResult>> DaemonClient::searchAllSessions(QString query) const
{
    co_return co_await searchAllSessionsInProject(std::nullopt, query);
}

// ---- Window capture.

QCoro::Task<QByteArray> DaemonClient::captureWindow(std::optional<int> pid,
                                                    std::optional<QString> appName,
                                                    std::optional<QString> windowTitle) const
{
    QJsonObject body;
    if (pid)
        body.insert(u"pid", *pid);
    json::insertIfPresent(body, u"app_name", appName);
    json::insertIfPresent(body, u"window_title", windowTitle);

    // The timeout from `writeRequest` stays in force; the lines below change the session and add a
    // header.
    EngineRequest request =
            writeRequest("POST", makeURL(EnginePath(u"/local/screenshot/window")), body);
    request.session = m_capture.get();
    // Every "/local/" route proves it comes from this machine's application.
    request.headers.append(
            {DaemonLocalPresence::headerName, DaemonLocalPresence::token().toUtf8()});
    // Sent through `exchange` and not `checked`, so that a refusal reaches `captureErrorForStatus`
    // with its body.
    const EngineAnswer answer = co_await exchange(std::move(request));
    if (!answer.response.isHttp)
        throw DaemonClientError::serverError(0, QStringLiteral("captureWindow: no HTTP response"));
    if (answer.response.statusCode >= 400)
        throw captureErrorForStatus(answer.response.statusCode, answer.body);

    const auto decoded = engine::decodeBody<CaptureWindowResponse>(answer.body);
    // Stops at the first wrong character instead of skipping it; otherwise damaged text could
    // decode to a shorter, broken image.
    auto image = QByteArray::fromBase64Encoding(decoded.imageBase64.toLatin1(),
                                                QByteArray::AbortOnBase64DecodingErrors);
    // Only plain standard Base64: no line breaks, no URL alphabet, no other characters.
    bool ascii = true;
    // Looks at the original text because `toLatin1` has already replaced the characters that it
    // cannot hold.
    for (const QChar c : decoded.imageBase64)
        ascii = ascii && c.unicode() < 128;
    if (!image || !ascii)
        throw DaemonClientError::serverError(
                0, QStringLiteral("captureWindow: invalid base64 in response"));
    co_return *image;
}

// ---- Session suggestions.

EnginePath DaemonClient::suggestionPath(const QString &sessionID,
                                        const std::optional<QString> &agent, bool accept)
{
    // With agent "a", session "s" and `accept` this gives /agents/a/sessions/s/suggestion/accept.
    // Without an agent, or with an empty one, and without `accept` it gives
    // /sessions/s/suggestion.
    EnginePath path;
    if (agent && !agent->isEmpty())
        path = EnginePath(u"/agents") / *agent / u"sessions"_qs;
    else
        path = EnginePath(u"/sessions");
    path.segment(sessionID);
    path.segment(u"suggestion"_qs);
    if (accept)
        path.segment(u"accept"_qs);
    return path;
}

namespace {
// Matches a 404 only in the general server-error case; an error of another case is not taken for
// "nothing there".
bool isPlainNotFound(const DaemonClientError &error)
{
    return error.errorCase() == DaemonClientError::Case::serverError && error.status() == 404;
}
} // namespace

QCoro::Task<std::optional<DaemonClient::SuggestionResponse>>
DaemonClient::fetchSuggestion(QString sessionID, std::optional<QString> agent) const
{
    // Declared outside the try block, so the body is decoded after it and a decoding error is not
    // mistaken for a missing suggestion.
    std::optional<EngineAnswer> answer;
    try {
        answer = co_await checked(
                plainRequest("GET", makeURL(suggestionPath(sessionID, agent, false))));
    } catch (const DaemonClientError &error) {
        // A 404 leaves `answer` empty and becomes nullopt below. Every other client error goes on
        // to the caller.
        if (!isPlainNotFound(error))
            throw;
    }
    if (!answer)
        co_return std::nullopt;
    co_return engine::decodeOptionalBody<SuggestionResponse>(answer->body);
}

QCoro::Task<std::optional<DaemonClient::AcceptSuggestionResponse>>
DaemonClient::acceptSuggestion(QString sessionID, std::optional<QString> agent) const
{
    std::optional<EngineAnswer> answer;
    try {
        // Accepting needs no data beyond the path, so the POST has an empty body. A 404 gives
        // nullopt here as well, not an exception.
        answer = co_await checked(writeRequest(
                "POST", makeURL(suggestionPath(sessionID, agent, true)), std::nullopt));
    } catch (const DaemonClientError &error) {
        if (!isPlainNotFound(error))
            throw;
    }
    if (!answer)
        co_return std::nullopt;
    co_return engine::decodeOptionalBody<AcceptSuggestionResponse>(answer->body);
}

} // namespace vantor
