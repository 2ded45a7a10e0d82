// The routes that act on conversations and their running turns.

#include "core/Json.h"
#include "engine/client/DaemonClient.h"

#include <QJsonDocument>

namespace vantor {

// These coroutines take their parameters by value because the arguments must outlive the first
// suspension; a reference could dangle by then. The client itself is held only through `this` and
// has to outlive the call. Neither text is checked here.
QCoro::Task<> DaemonClient::resolveApproval(QString requestId, QString decision) const
{
    QJsonObject body;
    body.insert(u"request_id", requestId);
    body.insert(u"decision", decision);
    co_await post(EnginePath(u"/approval"), body);
}

QCoro::Task<> DaemonClient::answerQuestion(QString requestId, QString action,
                                           QList<QuestionAnswer> answers) const
{
    // The answers start out as nullopt, which is not the same as an empty list: any action but
    // "decline" sets a list, even when the caller gave no answers.
    QuestionResponseBody body {requestId, action, std::nullopt};
    // Only the exact word "decline" carries no answers.
    if (action != u"decline") {
        QList<AnswerBody> list;
        for (const auto &[id, values] : answers)
            list.append(AnswerBody {id, values});
        body.answers = list;
    }
    co_await post(EnginePath(u"/question"), body.toJson());
}

QCoro::Task<> DaemonClient::cancel(std::optional<QString> sessionId, std::optional<QString> agent,
                                   std::optional<QString> routeKey) const
{
    QJsonObject body;
    json::insertIfPresent(body, u"session_id", sessionId);
    json::insertIfPresent(body, u"agent", agent);
    json::insertIfPresent(body, u"route_key", routeKey);
    co_await post(EnginePath(u"/cancel"), body);
}

// Gives back the id of the queued message, or an empty string when the engine reports a duplicate
// without naming an id. Callers must expect the empty string and not use it with
// deleteQueuedMessage, which refuses it.
QCoro::Task<QString> DaemonClient::enqueueMessage(QString text, std::optional<QString> sessionId,
                                                  std::optional<QString> routeKey,
                                                  std::optional<QString> cwd) const
{
    QJsonObject body;
    body.insert(u"text", text);
    body.insert(u"source", u"dadeziz"_qs);
    body.insert(u"editable", true);
    json::insertIfPresent(body, u"session_id", sessionId);
    json::insertIfPresent(body, u"route_key", routeKey);
    json::insertIfPresent(body, u"cwd", cwd);
    EngineRequest request = writeRequest("POST", makeURL(EnginePath(u"/queue")), body);
    request.session = m_long.get();
    const EngineAnswer answer = co_await checked(std::move(request));
    const auto reply = engine::decodeBody<QueueEnqueueReply>(answer.body);
    // The id is looked at before the outcome, so a "deduped" reply that does name a message still
    // returns that id. A reply with neither is an error, although the request itself succeeded.
    if (reply.messageId && !reply.messageId->isEmpty())
        co_return *reply.messageId;
    if (reply.outcome == u"deduped")
        co_return QString();
    throw DaemonClientError::serverError(200, u"enqueue: missing message_id"_qs);
}

QCoro::Task<> DaemonClient::deleteQueuedMessage(QString messageId, std::optional<QString> routeKey,
                                                std::optional<QString> sessionId) const
{
    // An id of nothing but spaces is refused before a request is built. The trimming serves this
    // test only; the id goes into the path as given.
    if (messageId.trimmed().isEmpty())
        throw DaemonClientError::serverError(0, u"queue message_id is required"_qs);
    QueryItems items;
    // An empty key is treated like an absent one and adds no query item.
    if (routeKey && !routeKey->isEmpty())
        items.append({u"route_key"_qs, *routeKey});
    if (sessionId && !sessionId->isEmpty())
        items.append({u"session_id"_qs, *sessionId});
    QUrl url;
    try {
        // A failure to build the URL is replaced by one fixed message with status 0, which no HTTP
        // answer has.
        url = makeURL(EnginePath(u"/queue") / messageId, items);
    } catch (const DaemonClientError &) {
        throw DaemonClientError::serverError(0, u"invalid queue URL"_qs);
    }
    EngineRequest request = plainRequest("DELETE", url);
    request.timeout = requestTimeout;
    request.session = m_long.get();
    co_await checked(std::move(request));
}

QCoro::Task<MessageReply> DaemonClient::sendMessage(QString text, std::optional<QString> agent,
                                                    std::optional<QString> sessionId,
                                                    bool newSession, std::optional<QString> cwd,
                                                    std::optional<QString> projectId) const
{
    QJsonObject body;
    body.insert(u"text", text);
    body.insert(u"channel", dadezizChannel.toString());
    body.insert(u"source", u"dadeziz"_qs);
    json::insertIfPresent(body, u"agent", agent);
    json::insertIfPresent(body, u"session_id", sessionId);
    // The key is sent only when true; false is expressed by leaving it out.
    if (newSession)
        body.insert(u"new_session", true);
    json::insertIfPresent(body, u"cwd", cwd);
    if (projectId && !projectId->isEmpty())
        body.insert(u"project_id", *projectId);
    EngineRequest request = writeRequest("POST", makeURL(EnginePath(u"/message")), body);
    request.session = m_long.get();
    // Uses the same route as streamMessage, but waits for the complete answer and decodes it as a
    // single reply.
    const EngineAnswer answer = co_await checked(std::move(request));
    co_return engine::decodeBody<MessageReply>(answer.body);
}

// Reports `unknown` whenever the answer does not settle what happened: after a failed exchange the
// engine may or may not have acted on the request. Errors from makeURL are raised before the try
// block and still reach the caller.
QCoro::Task<InjectRetractOutcome>
DaemonClient::retractInjectedMessage(QString clientMessageID, std::optional<QString> sessionID,
                                     std::optional<QString> agent) const
{
    QJsonObject body;
    body.insert(u"client_message_id", clientMessageID);
    body.insert(u"channel", dadezizChannel.toString());
    body.insert(u"source", u"dadeziz"_qs);
    json::insertIfPresent(body, u"session_id", sessionID);
    json::insertIfPresent(body, u"agent", agent);

    EngineRequest request;
    request.verb = "POST";
    request.url = makeURL(EnginePath(u"/inject/retract"));
    request.body = json::compactBytes(body);
    request.jsonContentType = true;
    // Unlike the message routes above, this one runs on m_control with controlTimeout.
    request.timeout = controlTimeout;
    request.session = m_control.get();

    // Filled inside the try block and read after it, hence the optional; past the catch it always
    // holds a value.
    std::optional<EngineAnswer> answer;
    try {
        answer = co_await exchange(std::move(request));
    } catch (const std::exception &) {
        co_return InjectRetractOutcome::unknown;
    }
    if (!answer->response.isHttp || answer->response.statusCode > 399)
        co_return InjectRetractOutcome::unknown;
    // An object of texts only; anything else tells nothing.
    std::optional<QString> status;
    try {
        const json::Value document = json::parseValue(answer->body);
        if (!document.isObject())
            co_return InjectRetractOutcome::unknown;
        // Each member is checked, not just the status. `{"status":"x","count":1}` gives unknown
        // because of the number, whatever the status says.
        for (const auto &[key, value] : document.toObject().members()) {
            if (!value.isString())
                co_return InjectRetractOutcome::unknown;
            if (key == u"status")
                status = value.toString();
        }
    } catch (const json::DecodeError &) {
        co_return InjectRetractOutcome::unknown;
    }
    if (!status)
        co_return InjectRetractOutcome::unknown;
    co_return injectRetractOutcomeFromStatus(*status);
}

} // namespace vantor
