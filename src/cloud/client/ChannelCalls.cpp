/*
 * Builds the requests for linking messaging services to the account and turns the answers into
 * records. Most methods follow one path: make a route, add a query or JSON body, wait for
 * sendChannelRequest, then parse the bytes. The Slack and Feishu authorization starts instead
 * build a full URL and hand it to captureRedirect, whose URL they return. No method keeps state
 * between calls, so ids and session keys must be passed in by the caller each time.
 */
#include "cloud/client/MorvaneClient.h"

#include "cloud/records/CloudJson.h"

// The messaging-channel calls. Every one but the two authorization starts
// goes through sendChannelRequest; their answers are read with the records'
// own keys and the channel date rule. A body that holds a secret (App
// Secret, bot secret, app password) lives only in its request and is never
// logged.
namespace vantor {

namespace {

const UrlPath kChannelRoutes(u"/api/v1/channels");

UrlPath channelRoute(const char16_t *route)
{
    return UrlPath(route);
}

// Appends the id as one more path segment: "/api/v1/channels" with an id gives
// "/api/v1/channels/<id>". Callers can add further segments with "/" in the same way.
UrlPath channelRouteWithId(const char16_t *route, const QUuid &id)
{
    return UrlPath(route) / json::uuidString(id);
}

} // namespace

QCoro::Task<QUrl> MorvaneClient::startSlackOAuth(std::optional<QString> team)
{
    QUrl url = appendedURL(UrlPath(u"/api/v1/channels/slack/oauth/start"));
    // Without a team the URL gets no query at all. A team that is present but empty is still sent,
    // since only presence is tested.
    if (team) {
        QueryItems query;
        query.append({QStringLiteral("team"), *team});
        // The query is already encoded. TolerantMode keeps its percent escapes, so "%20" stays
        // "%20", where DecodedMode would turn it into "%2520".
        url.setQuery(encodeQuery(query), QUrl::TolerantMode);
    }
    co_return co_await captureRedirect(std::move(url));
}

QCoro::Task<QList<SlackWorkspace>> MorvaneClient::listSlackInstalls()
{
    const QByteArray body = co_await sendChannelRequest(
            channelRoute(u"/api/v1/channels/slack/installs"), {}, "GET");
    co_return SlackWorkspace::listFromJson(body);
}

QCoro::Task<QList<SlackChannelInfo>> MorvaneClient::listSlackChannels(QUuid installId, bool refresh)
{
    QueryItems query;
    // The item is sent only to ask for a refresh; false leaves it out and does not send
    // "refresh=false".
    if (refresh)
        query.append({QStringLiteral("refresh"), QStringLiteral("true")});
    const QByteArray body = co_await sendChannelRequest(
            channelRouteWithId(u"/api/v1/channels/slack/installs", installId)
                    / QStringLiteral("channels"),
            query, "GET");
    // The answer's "truncated" must be there but is not passed on.
    co_return SlackChannelsResponse::fromJson(cloud::readObject(body)).channels;
}

QCoro::Task<> MorvaneClient::deleteSlackInstall(QUuid installId)
{
    // The deletes drop the answer's bytes: ending without an exception is the only sign of
    // success.
    co_await sendChannelRequest(channelRouteWithId(u"/api/v1/channels/slack/installs", installId),
                                {}, "DELETE");
}

QCoro::Task<QList<ChannelMapping>> MorvaneClient::listChannelMappings()
{
    const QByteArray body = co_await sendChannelRequest(kChannelRoutes, {}, "GET");
    // The list readers take the raw bytes, while single records are read from an object that
    // readObject has parsed first.
    co_return ChannelMapping::listFromJson(body);
}

QCoro::Task<ChannelMapping> MorvaneClient::createChannelMapping(ChannelMappingRequest request)
{
    // Creating posts to the collection route; updating puts the same request type to the route of
    // one mapping. Both return the mapping as the server answered it, which callers should use in
    // place of what they sent.
    const QByteArray body =
            co_await sendChannelRequest(kChannelRoutes, {}, "POST", request.toJson());
    co_return ChannelMapping::fromJson(cloud::readObject(body));
}

QCoro::Task<ChannelMapping> MorvaneClient::updateChannelMapping(QUuid id,
                                                                ChannelMappingRequest request)
{
    const QByteArray body = co_await sendChannelRequest(channelRouteWithId(u"/api/v1/channels", id),
                                                        {}, "PUT", request.toJson());
    co_return ChannelMapping::fromJson(cloud::readObject(body));
}

QCoro::Task<> MorvaneClient::deleteChannelMapping(QUuid id)
{
    co_await sendChannelRequest(channelRouteWithId(u"/api/v1/channels", id), {}, "DELETE");
}

QCoro::Task<QUrl> MorvaneClient::startFeishuOAuth(std::optional<QString> platform)
{
    QueryItems query;
    if (platform)
        query.append({QStringLiteral("platform"), *platform});
    QUrl url;
    // Only the building of the URL is guarded. Its error is rethrown as an OAuth failure, so
    // callers meet the kind that belongs to this flow; errors from captureRedirect below pass
    // through unchanged.
    try {
        url = resolvedURL(UrlPath(u"/api/v1/channels/feishu/oauth/start"), query,
                          QStringLiteral("Invalid URL"));
    } catch (const MorvaneClientError &) {
        throw MorvaneClientError::oauthFailed(QStringLiteral("Invalid URL"));
    }
    co_return co_await captureRedirect(std::move(url));
}

QCoro::Task<QList<FeishuInstall>> MorvaneClient::listFeishuInstalls()
{
    const QByteArray body = co_await sendChannelRequest(
            channelRoute(u"/api/v1/channels/feishu/installs"), {}, "GET");
    co_return FeishuInstall::listFromJson(body);
}

QCoro::Task<QList<FeishuChat>> MorvaneClient::listFeishuChats(QUuid installId)
{
    // The chats hang below one install, giving "/api/v1/channels/feishu/installs/<id>/chats".
    const QByteArray body = co_await sendChannelRequest(
            channelRouteWithId(u"/api/v1/channels/feishu/installs", installId)
                    / QStringLiteral("chats"),
            {}, "GET");
    // This answer is an object around the list, so it is parsed as a whole and only its chats are
    // returned.
    co_return FeishuChatsResponse::fromJson(cloud::readObject(body)).chats;
}

QCoro::Task<> MorvaneClient::deleteFeishuInstall(QUuid installId)
{
    co_await sendChannelRequest(channelRouteWithId(u"/api/v1/channels/feishu/installs", installId),
                                {}, "DELETE");
}

QCoro::Task<QList<FeishuAppInstall>> MorvaneClient::listFeishuAppInstalls()
{
    // App installs have a route of their own beside "feishu/installs". An id from this list
    // belongs with deleteFeishuAppInstall, not with deleteFeishuInstall or listFeishuChats.
    const QByteArray body = co_await sendChannelRequest(
            channelRoute(u"/api/v1/channels/feishu/app-installs"), {}, "GET");
    co_return FeishuAppInstall::listFromJson(body);
}

QCoro::Task<FeishuAppInstallResponse>
MorvaneClient::createFeishuAppInstall(FeishuAppInstallRequest request)
{
    const QByteArray body = co_await sendChannelRequest(
            channelRoute(u"/api/v1/channels/feishu/app-installs"), {}, "POST", request.toJson());
    // Creating answers with a response type of its own, not with the FeishuAppInstall that the
    // list holds.
    co_return FeishuAppInstallResponse::fromJson(cloud::readObject(body));
}

QCoro::Task<> MorvaneClient::deleteFeishuAppInstall(QUuid id)
{
    co_await sendChannelRequest(channelRouteWithId(u"/api/v1/channels/feishu/app-installs", id), {},
                                "DELETE");
}

// ---- WeCom, WeChat, LINE, Teams.

QCoro::Task<QList<WeComInstall>> MorvaneClient::listWeComInstalls()
{
    const QByteArray body = co_await sendChannelRequest(
            channelRoute(u"/api/v1/channels/wecom/installs"), {}, "GET");
    co_return WeComInstall::listFromJson(body);
}

QCoro::Task<WeComInstallResponse> MorvaneClient::createWeComInstall(WeComInstallRequest request)
{
    const QByteArray body = co_await sendChannelRequest(
            channelRoute(u"/api/v1/channels/wecom/installs"), {}, "POST", request.toJson());
    // As with Feishu apps, the answer is a separate response type; a caller that needs the
    // WeComInstall record has to list the installs.
    co_return WeComInstallResponse::fromJson(cloud::readObject(body));
}

QCoro::Task<> MorvaneClient::deleteWeComInstall(QUuid id)
{
    co_await sendChannelRequest(channelRouteWithId(u"/api/v1/channels/wecom/installs", id), {},
                                "DELETE");
}

QCoro::Task<WeChatQRStartResponse> MorvaneClient::startWeChatQR(QString agentName,
                                                                std::optional<QString> displayName)
{
    // The arguments are moved into the request, which lives in the coroutine's frame until the
    // answer is in. A missing display name stays absent in the record.
    const WeChatQRStartRequest request {std::move(agentName), std::move(displayName)};
    const QByteArray body = co_await sendChannelRequest(
            channelRoute(u"/api/v1/channels/wechat/qr-start"), {}, "POST", request.toJson());
    co_return WeChatQRStartResponse::fromJson(cloud::readObject(body));
}

QCoro::Task<WeChatQRWaitResponse> MorvaneClient::waitWeChatQR(QString sessionKey)
{
    // One call sends one wait request and returns its answer whatever state it reports; there is
    // no loop here, so asking again is up to the caller.
    const WeChatQRWaitRequest request {std::move(sessionKey)};
    const QByteArray body = co_await sendChannelRequest(
            channelRoute(u"/api/v1/channels/wechat/qr-wait"), {}, "POST", request.toJson());
    co_return WeChatQRWaitResponse::fromJson(cloud::readObject(body));
}

QCoro::Task<QList<WeChatInstall>> MorvaneClient::listWeChatInstalls()
{
    const QByteArray body = co_await sendChannelRequest(
            channelRoute(u"/api/v1/channels/wechat/installs"), {}, "GET");
    co_return WeChatInstall::listFromJson(body);
}

QCoro::Task<> MorvaneClient::deleteWeChatInstall(QUuid id)
{
    co_await sendChannelRequest(channelRouteWithId(u"/api/v1/channels/wechat/installs", id), {},
                                "DELETE");
}

QCoro::Task<LinePairResponse> MorvaneClient::pairLine(QString agentName)
{
    // Pairing is a POST to its own route, while the resulting link is read and removed through
    // "line/link".
    const LinePairRequest request {std::move(agentName)};
    const QByteArray body = co_await sendChannelRequest(channelRoute(u"/api/v1/channels/line/pair"),
                                                        {}, "POST", request.toJson());
    co_return LinePairResponse::fromJson(cloud::readObject(body));
}

QCoro::Task<LineLinkStatus> MorvaneClient::getLineLinkStatus()
{
    // The LINE link is addressed without an id: this GET and the DELETE in unlinkLine share one
    // fixed route, unlike the installs of the other services.
    const QByteArray body =
            co_await sendChannelRequest(channelRoute(u"/api/v1/channels/line/link"), {}, "GET");
    co_return LineLinkStatus::fromJson(cloud::readObject(body));
}

QCoro::Task<> MorvaneClient::unlinkLine()
{
    co_await sendChannelRequest(channelRoute(u"/api/v1/channels/line/link"), {}, "DELETE");
}

QCoro::Task<QList<TeamsInstall>> MorvaneClient::listTeamsInstalls()
{
    const QByteArray body = co_await sendChannelRequest(
            channelRoute(u"/api/v1/channels/teams/installs"), {}, "GET");
    co_return TeamsInstall::listFromJson(body);
}

QCoro::Task<TeamsInstall> MorvaneClient::createTeamsInstall(TeamsInstallRequest request)
{
    const QByteArray body = co_await sendChannelRequest(
            channelRoute(u"/api/v1/channels/teams/installs"), {}, "POST", request.toJson());
    // Here the answer is read as the same TeamsInstall record that the list returns, so a caller
    // can add it to its list without another request.
    co_return TeamsInstall::fromJson(cloud::readObject(body));
}

QCoro::Task<> MorvaneClient::deleteTeamsInstall(QUuid id)
{
    co_await sendChannelRequest(channelRouteWithId(u"/api/v1/channels/teams/installs", id), {},
                                "DELETE");
}

QCoro::Task<TeamsBindingCode> MorvaneClient::createTeamsBindingCode(QString agent)
{
    QueryItems query;
    const QString trimmed = trimmedChannelText(agent);
    // The test is on the trimmed text, so an agent with nothing left after trimming sends no
    // "agent" item, and otherwise the trimmed form is sent, not the caller's text.
    if (!trimmed.isEmpty())
        query.append({QStringLiteral("agent"), trimmed});
    // This POST is given no body; the agent travels in the query.
    const QByteArray body = co_await sendChannelRequest(
            channelRoute(u"/api/v1/channels/teams/binding-code"), query, "POST");
    co_return TeamsBindingCode::fromJson(cloud::readObject(body));
}

} // namespace vantor
