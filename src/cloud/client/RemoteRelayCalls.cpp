// The remote relay: hosts, relayed engine reads, runs, approvals, pairing
// and the ephemeral upload of a controlling device.

#include "cloud/client/MorvaneClient.h"

#include "cloud/records/CloudJson.h"
#include "core/Json.h"
#include "core/Multipart.h"

#include <QJsonDocument>
#include <QTextBoundaryFinder>

namespace vantor {

namespace {

constexpr char kDeviceIdHeader[] = "X-Vantor-Remote-Controller-Device-ID";

UrlPath hostPath(const QString &hostId, const char16_t *suffix)
{
    return UrlPath(u"/api/v1/remote/hosts") / hostId / QString::fromUtf16(suffix);
}

UrlPath runPath(const QString &runId)
{
    return UrlPath(u"/api/v1/remote/runs") / runId;
}

// A relayed path whose id segment would re-route the host's engine request.
void checkRelayedPath(const UrlPath &path)
{
    if (!path.isSendable())
        throw MorvaneClientError::httpError(0, QStringLiteral("Invalid URL: ") + path.encoded());
}

QString withQuery(const UrlPath &path, const QueryItems &query)
{
    const QString encoded = path.encoded();
    return query.isEmpty() ? encoded : encoded + u'?' + encodeQuery(query);
}

void addAgent(QueryItems &query, const std::optional<QString> &agent)
{
    if (!agent)
        return;
    const QString trimmed = agent->trimmed();
    if (!trimmed.isEmpty())
        query.append({QStringLiteral("agent"), trimmed});
}

QByteArray relayBody(const QString &relayedPath)
{
    return json::compactBytes(
            RemoteRPCRequest {QStringLiteral("GET"), relayedPath, std::nullopt}.toJson());
}

// Token characters of a media type's two halves.
bool isTokenText(QStringView text)
{
    if (text.isEmpty())
        return false;
    static constexpr QStringView extra = u"!#$%&'*+-.^_`|~";
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')
                || extra.contains(c);
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

QString MorvaneClient::remoteSessionsPath(const std::optional<QString> &agent)
{
    QueryItems query;
    addAgent(query, agent);
    return withQuery(UrlPath(u"/sessions"), query);
}

QString MorvaneClient::remoteSessionPath(const QString &sessionId,
                                         const std::optional<QString> &agent, bool remoteTimeline,
                                         const std::optional<QString> &before,
                                         std::optional<qint64> limit)
{
    const UrlPath path = UrlPath(u"/sessions") / sessionId;
    checkRelayedPath(path);
    QueryItems query;
    addAgent(query, agent);
    if (remoteTimeline) {
        query.append({QStringLiteral("view"), QStringLiteral("remote_timeline")});
        if (before && !before->isEmpty())
            query.append({QStringLiteral("before"), *before});
        if (limit && *limit >= 1)
            query.append({QStringLiteral("limit"), QString::number(*limit)});
    }
    return withQuery(path, query);
}

QCoro::Task<QByteArray> MorvaneClient::sendRemoteRequest(UrlPath path, QByteArray method,
                                                         std::optional<QByteArray> body,
                                                         std::optional<QString> controllerDeviceId)
{
    cloud::Request request;
    request.verb = std::move(method);
    request.url = resolvedURL(path, {}, QStringLiteral("Invalid URL: ") + path.encoded());
    request.timeout = m_timeouts.request;
    request.reloadIgnoringCache = true;
    co_await authorize(request);
    if (controllerDeviceId && !controllerDeviceId->isEmpty())
        request.headers.emplaceBack(kDeviceIdHeader, controllerDeviceId->toUtf8());
    if (body) {
        request.body = std::move(*body);
        request.headers.emplaceBack("Content-Type", "application/json");
    } else if (request.verb != "GET") {
        // No body and no type; a length of 0, which servers expect on a POST.
        request.body = QByteArray();
    }
    const cloud::Answer answer = co_await cloud::exchange(*m_session, std::move(request));
    validate(answer.body, answer.response);
    co_return answer.body;
}

QCoro::Task<RemoteHostsResponse> MorvaneClient::listRemoteHosts()
{
    const QByteArray answer =
            co_await sendRemoteRequest(UrlPath(u"/api/v1/remote/hosts"), "GET", {}, {});
    co_return RemoteHostsResponse::fromJson(cloud::readObject(answer));
}

QCoro::Task<RemoteAgentsResponse>
MorvaneClient::listRemoteAgents(QString hostId, std::optional<QString> controllerDeviceId)
{
    const QByteArray answer =
            co_await sendRemoteRequest(hostPath(hostId, u"rpc"), "POST",
                                       relayBody(QStringLiteral("/agents")), controllerDeviceId);
    co_return RemoteAgentsResponse::fromJson(cloud::readObject(answer));
}

QCoro::Task<RemoteSessionsResponse>
MorvaneClient::listRemoteSessions(QString hostId, std::optional<QString> agent,
                                  std::optional<QString> controllerDeviceId)
{
    const QByteArray answer =
            co_await sendRemoteRequest(hostPath(hostId, u"rpc"), "POST",
                                       relayBody(remoteSessionsPath(agent)), controllerDeviceId);
    co_return RemoteSessionsResponse::fromJson(cloud::readObject(answer));
}

QCoro::Task<RemoteDaemonSessionDetail>
MorvaneClient::fetchRemoteSession(QString hostId, QString sessionId, std::optional<QString> agent,
                                  bool remoteTimeline, std::optional<QString> before,
                                  std::optional<qint64> limit,
                                  std::optional<QString> controllerDeviceId)
{
    const QString relayed = remoteSessionPath(sessionId, agent, remoteTimeline, before, limit);
    const QByteArray answer = co_await sendRemoteRequest(hostPath(hostId, u"rpc"), "POST",
                                                         relayBody(relayed), controllerDeviceId);
    co_return RemoteDaemonSessionDetail::fromJson(cloud::readObject(answer));
}

QCoro::Task<RemotePairingClaimResponse>
MorvaneClient::claimRemotePairing(QString code, std::optional<QString> controllerDeviceId,
                                  std::optional<QString> controllerDisplayName,
                                  std::optional<QString> controllerPlatform,
                                  std::optional<QString> controllerAppVersion)
{
    const RemotePairingClaimRequest body {code, controllerDeviceId, controllerDisplayName,
                                          controllerPlatform, controllerAppVersion};
    const QByteArray answer =
            co_await sendRemoteRequest(UrlPath(u"/api/v1/remote/pairings/claim"), "POST",
                                       json::compactBytes(body.toJson()), {});
    co_return RemotePairingClaimResponse::fromJson(cloud::readObject(answer));
}

QCoro::Task<QString> MorvaneClient::createRemoteRun(QString hostId, QString text,
                                                    std::optional<QString> sessionId,
                                                    std::optional<QString> agent, bool newSession,
                                                    std::optional<QString> clientMessageId,
                                                    QList<ContentBlockPayload> content,
                                                    QList<RemoteRunFileAttachment> files,
                                                    std::optional<QString> controllerDeviceId)
{
    RemoteRunCreateRequest body {text, sessionId, agent, newSession, clientMessageId, {}, files};
    if (!content.isEmpty())
        body.content = content;
    const QByteArray answer =
            co_await sendRemoteRequest(hostPath(hostId, u"runs"), "POST",
                                       json::compactBytes(body.toJson()), controllerDeviceId);
    co_return RemoteRunCreateResponse::fromJson(cloud::readObject(answer)).runId;
}

QCoro::Task<> MorvaneClient::cancelRemoteRun(QString runId,
                                             std::optional<QString> controllerDeviceId)
{
    co_await sendRemoteRequest(runPath(runId) / QStringLiteral("cancel"), "POST", {},
                               controllerDeviceId);
}

QCoro::Task<RemotePairingClaimResponse>
MorvaneClient::revokeRemoteHost(QString hostId, std::optional<QString> controllerDeviceId)
{
    const QByteArray answer =
            co_await sendRemoteRequest(hostPath(hostId, u"revoke"), "POST", {}, controllerDeviceId);
    co_return RemotePairingClaimResponse::fromJson(cloud::readObject(answer));
}

QCoro::Task<RemoteApprovalResolveResponse>
MorvaneClient::resolveRemoteApproval(QString runId, QString requestId,
                                     RemoteApprovalDecision decision,
                                     std::optional<QString> controllerDeviceId)
{
    const QByteArray answer = co_await sendRemoteRequest(
            runPath(runId) / QStringLiteral("approvals") / requestId, "POST",
            json::compactBytes(RemoteApprovalRequest {decision}.toJson()), controllerDeviceId);
    if (answer.isEmpty())
        co_return RemoteApprovalResolveResponse {};
    co_return RemoteApprovalResolveResponse::fromJson(cloud::readObject(answer));
}

QCoro::Task<RemoteRunStatusResponse>
MorvaneClient::fetchRemoteRunStatus(QString runId, std::optional<QString> controllerDeviceId)
{
    const QByteArray answer =
            co_await sendRemoteRequest(runPath(runId), "GET", {}, controllerDeviceId);
    co_return RemoteRunStatusResponse::fromJson(cloud::readObject(answer));
}

QString MorvaneClient::remoteUploadFilename(const QString &name)
{
    QString cleaned;
    const QString trimmed = name.trimmed();
    cleaned.reserve(trimmed.size());
    for (const QChar c : trimmed) {
        const char16_t u = c.unicode();
        cleaned +=
                (u < 0x20 || u == 0x7F || u == u'"' || u == u'/' || u == u'\\') ? QChar(u'_') : c;
    }
    // At most 255 user-perceived characters.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, cleaned);
    int count = 0;
    while (graphemes.toNextBoundary() >= 0) {
        if (++count == 255) {
            cleaned.truncate(graphemes.position());
            break;
        }
    }
    return cleaned.isEmpty() ? QStringLiteral("upload") : cleaned;
}

QString MorvaneClient::remoteUploadContentType(const QString &type)
{
    const QString trimmed = type.trimmed();
    const qsizetype slash = trimmed.indexOf(u'/');
    if (slash > 0 && isTokenText(QStringView(trimmed).left(slash))
        && isTokenText(QStringView(trimmed).mid(slash + 1)))
        return trimmed;
    return QStringLiteral("application/octet-stream");
}

QByteArray MorvaneClient::remoteUploadBody(const QString &boundary, const QByteArray &bytes,
                                           const QString &fileName, const QString &contentType)
{
    return multipartBody(boundary.toUtf8(),
                         {{"file", fileName.toUtf8(), contentType.toUtf8(), bytes}});
}

QCoro::Task<RemoteRunFileAttachment>
MorvaneClient::uploadRemoteEphemeralFile(QByteArray bytes, QString fileName, QString contentType)
{
    const QString boundary = json::newUuidString();
    cloud::Request request;
    request.verb = "POST";
    request.url = resolvedURL(UrlPath(u"/api/v1/uploads/ephemeral"), {},
                              QStringLiteral("Invalid upload URL"));
    request.timeout = m_timeouts.request;
    co_await authorize(request);
    request.headers.emplaceBack("Content-Type",
                                "multipart/form-data; boundary=" + boundary.toUtf8());
    request.body = remoteUploadBody(boundary, bytes, remoteUploadFilename(fileName),
                                    remoteUploadContentType(contentType));
    const cloud::Answer answer = co_await cloud::exchange(*m_session, std::move(request));
    validate(answer.body, answer.response);
    const RemoteEphemeralUploadResponse uploaded =
            RemoteEphemeralUploadResponse::fromJson(cloud::readObject(answer.body));
    RemoteRunFileAttachment file;
    file.name = uploaded.filename.isEmpty() ? fileName : uploaded.filename;
    file.mimetype = uploaded.contentType.isEmpty() ? contentType : uploaded.contentType;
    file.size = uploaded.size;
    file.url = uploaded.url;
    co_return file;
}

} // namespace vantor
