/*
 * Sends side chat turns and the user's answers to skill recommendations to the engine. Side chat
 * and continuation build a request with the device headers and pass it to openEventStream, which
 * yields a stream handle or, where the options ask for it, a plain reply. Dismissal goes through
 * exchange and expects a short JSON answer. A recommendation id is checked before it becomes part
 * of a URL path, and an unexpected status in a reply throws DaemonClientError.
 */
#include "core/Json.h"
#include "engine/client/DaemonClient.h"
#include "engine/client/SkillRecommendationProtocol.h"
#include "engine/streams/TurnStream.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace vantor {

namespace {

// The device identity the engine reads on every streaming request.
void addDeviceIdentity(QNetworkRequest &request)
{
    request.setRawHeader(SkillRecommendationProtocol::deviceIDHeader,
                         SkillRecommendationProtocol::deviceID().toUtf8());
    request.setRawHeader(SkillRecommendationProtocol::capabilitiesHeader,
                         SkillRecommendationProtocol::capabilitiesHeaderValue());
}

constexpr qsizetype maxRecommendationIDLength = 128;

// The engine's {"status": "..."} answer.
QString replyStatus(const QByteArray &body)
{
    // The status is a required member: a body without it makes the reader throw, so callers never
    // compare against a made-up empty status.
    return json::parseObject(body).string(u"status");
}

} // namespace

// The arguments are taken by value because the coroutine outlives the call expression; references
// could dangle once it suspends.
QCoro::Task<DaemonClient::StreamHandle>
DaemonClient::streamSideChat(QString sessionID, qint64 messageIndex, QString text,
                             QList<SideChatHistoryMessage> history, std::optional<QString> agent,
                             std::shared_ptr<DataTaskCapturingDelegate> delegate) const
{
    if (!delegate)
        delegate = std::make_shared<DataTaskCapturingDelegate>();
    QJsonArray turns;
    for (const SideChatHistoryMessage &message : history)
        turns.append(message.toJson());
    QJsonObject body {
            {u"message_index"_qs, messageIndex}, {u"text"_qs, text}, {u"history"_qs, turns}};
    // An empty agent counts as none: the key is then left out rather than sent as an empty text.
    if (agent && !agent->isEmpty())
        body.insert(u"agent", *agent);

    QNetworkRequest request(makeURL(EnginePath(u"/sessions") / sessionID / u"side-chat"_qs));
    request.setRawHeader("Content-Type", jsonContentType);
    request.setRawHeader("Accept", eventStreamType);
    addDeviceIdentity(request);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);

    EventStreamOptions options;
    options.errorBodyLimit = sideChatErrorBodyLimit;
    OpenedEventStream opened = co_await openEventStream(
            request, json::compactBytes(body), u"Side chat request failed"_qs, delegate, options);
    // The handle is dereferenced without a test, so this path relies on openEventStream either
    // filling it or throwing under the options set above.
    co_return std::move(*opened.handle);
}

void DaemonClient::checkRecommendationID(const QString &recommendationID)
{
    // The length is counted in UTF-16 units: 128 pass, 129 are refused. Both callers run this
    // check before they build the URL, and as they are coroutines the exception reaches whoever
    // awaits them.
    if (recommendationID.isEmpty() || recommendationID.size() > maxRecommendationIDLength
        || containsDisallowedIDCharacters(recommendationID))
        throw DaemonClientError::validation(u"skill_recommendation_invalid_id"_qs,
                                            u"invalid recommendation id"_qs);
}

QCoro::Task<DaemonClient::SkillRecommendationContinueResult>
DaemonClient::continueSkillRecommendation(SkillRecommendation recommendation,
                                          std::shared_ptr<DataTaskCapturingDelegate> delegate) const
{
    checkRecommendationID(recommendation.recommendationID);
    if (!delegate)
        delegate = std::make_shared<DataTaskCapturingDelegate>();
    const QJsonObject body {{u"session_id"_qs, recommendation.sessionID},
                            {u"continuation_token"_qs, recommendation.continuationToken}};
    QNetworkRequest request(makeURL(EnginePath(u"/skill-recommendations")
                                    / recommendation.recommendationID / u"continue"_qs));
    request.setRawHeader("Content-Type", jsonContentType);
    request.setRawHeader("Accept", eventStreamType);
    addDeviceIdentity(request);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);

    EventStreamOptions options;
    options.retention = recommendationRetentionLimit;
    // Lets an answer that is not an event stream come back as plainReply; the branch on
    // opened.handle below depends on it.
    options.plainReplyUnlessEventStream = true;
    OpenedEventStream opened =
            co_await openEventStream(request, json::compactBytes(body),
                                     u"recommendation continuation failed"_qs, delegate, options);
    SkillRecommendationContinueResult result;
    if (opened.handle) {
        result.kind = SkillRecommendationContinueResult::Kind::stream;
        result.handle = std::move(opened.handle);
        co_return result;
    }
    // Without a stream the outcome is in the JSON body. A status the mapping does not know is an
    // error, reported with 0 in place of an HTTP status.
    const auto status = skillRecommendationContinueStatus(replyStatus(opened.plainReply.body));
    if (!status)
        throw DaemonClientError::serverError(0, u"invalid recommendation continuation status"_qs);
    // Whatever is not accepted is taken as completed, so a value added to the status enum needs a
    // branch of its own here.
    result.kind = *status == SkillRecommendationContinueStatus::accepted
            ? SkillRecommendationContinueResult::Kind::accepted
            : SkillRecommendationContinueResult::Kind::completed;
    co_return result;
}

QCoro::Task<> DaemonClient::dismissSkillRecommendation(QString recommendationID) const
{
    checkRecommendationID(recommendationID);
    EngineRequest request;
    request.verb = "POST";
    request.url = makeURL(EnginePath(u"/skill-recommendations") / recommendationID / u"dismiss"_qs);
    request.body = QByteArray("{}");
    request.jsonContentType = true;
    request.timeout = requestTimeout;
    request.session = m_control.get();
    request.headers = {{SkillRecommendationProtocol::deviceIDHeader,
                        SkillRecommendationProtocol::deviceID().toUtf8()},
                       {SkillRecommendationProtocol::capabilitiesHeader,
                        SkillRecommendationProtocol::capabilitiesHeaderValue()}};
    const EngineAnswer answer = co_await exchange(std::move(request));
    const QString fallback = u"recommendation dismiss failed"_qs;
    // The checks go from the outside in: an answer that is not HTTP has no usable status code,
    // codes from 400 up are turned into an error together with their body, and only then is the
    // body read as a status.
    if (!answer.response.isHttp)
        throw DaemonClientError::serverError(0, fallback);
    if (answer.response.statusCode > 399)
        throw streamError(answer.response.statusCode, answer.body, fallback);
    // A successful code is not enough: a 200 whose status is "accepted" still throws, carrying the
    // 200.
    if (replyStatus(answer.body) != u"dismissed")
        throw DaemonClientError::serverError(answer.response.statusCode,
                                             u"invalid recommendation dismiss status"_qs);
}

} // namespace vantor
