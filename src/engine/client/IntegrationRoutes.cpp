/*
 * Implements the integrations routes of DaemonClient as coroutines over one shared sender. Each
 * method builds its path segments, awaits sendIntegrationRequest, turns a refusal into a thrown
 * error and only then decodes the body. Decoding first would report a refusal as a malformed
 * record.
 */
#include "engine/client/DaemonClient.h"

#include <QJsonDocument>

namespace vantor {

// The arguments are taken by value because the coroutine outlives the caller's expression: its
// frame must own them across the suspension.
QCoro::Task<EngineAnswer> DaemonClient::sendIntegrationRequest(QByteArray method,
                                                               QStringList segments,
                                                               std::optional<QByteArray> body) const
{
    EnginePath path(u"/integrations");
    for (const QString &segment : std::as_const(segments))
        path = path / segment;
    EngineRequest request = plainRequest(method, makeURL(path));
    request.timeout = requestTimeout;
    // The control session's 5 s end every broker exchange.
    request.session = m_control.get();
    // Three cases: a given body is sent as JSON, a POST without one gets an empty body, and GET
    // and DELETE carry no body at all.
    if (body) {
        request.jsonContentType = true;
        request.body = std::move(body);
    } else if (method != "GET" && method != "DELETE") {
        // An empty body still says so (Content-Length: 0), with no type.
        request.body = QByteArray();
    }
    // The request is given away here and must not be used after this line.
    EngineAnswer answer = co_await exchange(std::move(request));
    // This has to be caught here, since validate lets an answer that is not HTTP pass and the
    // callers would go on to decode it.
    if (!answer.response.isHttp)
        //: A request about a connected service failed without a reason.
        throw DaemonClientError::serverError(0, qtTrId("Integration request failed"));
    co_return answer;
}

QCoro::Task<QList<IntegrationConnection>> DaemonClient::listIntegrations() const
{
    const EngineAnswer answer =
            co_await sendIntegrationRequest(QByteArray("GET"), QStringList(), std::nullopt);
    validate(answer.body, answer.response);
    co_return decodeIntegrationConnections(answer.body);
}

QCoro::Task<IntegrationConnection> DaemonClient::getIntegration(QString id) const
{
    // (GCC 12 cannot build a braced list inside a co_await.)
    const QStringList segments {id};
    const EngineAnswer answer =
            co_await sendIntegrationRequest(QByteArray("GET"), segments, std::nullopt);
    validate(answer.body, answer.response);
    co_return engine::decodeBody<IntegrationConnection>(answer.body);
}

QCoro::Task<IntegrationConnectResponse> DaemonClient::connectIntegration(QString provider) const
{
    const QStringList segments {provider, u"connect"_qs};
    const EngineAnswer answer =
            co_await sendIntegrationRequest(QByteArray("POST"), segments, std::nullopt);
    validate(answer.body, answer.response);
    co_return engine::decodeBody<IntegrationConnectResponse>(answer.body);
}

QCoro::Task<IntegrationConnectResponse>
DaemonClient::connectIntegrationWithParams(QString provider, QMap<QString, QString> params) const
{
    // The parameter names go out as they stand.
    QJsonObject values;
    // An empty map still sends {"params":{}}, which differs from connectIntegration's request
    // without a body.
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        values.insert(it.key(), it.value());
    const QByteArray body =
            QJsonDocument(QJsonObject {{u"params"_qs, values}}).toJson(QJsonDocument::Compact);
    const QStringList segments {provider, u"connect"_qs};
    const EngineAnswer answer = co_await sendIntegrationRequest(QByteArray("POST"), segments, body);
    // This route has its own error type, built from status and body, so validate is not used. The
    // limit is the same: 400 and above is a refusal.
    if (answer.response.statusCode > 399)
        throw IntegrationConnectError::fromAnswer(answer.response.statusCode, answer.body);
    co_return engine::decodeBody<IntegrationConnectResponse>(answer.body);
}

QCoro::Task<> DaemonClient::disconnectIntegration(QString id) const
{
    const QStringList segments {id};
    const EngineAnswer answer =
            co_await sendIntegrationRequest(QByteArray("DELETE"), segments, std::nullopt);
    // Success is the absence of an exception; the body of an accepted answer is ignored.
    validate(answer.body, answer.response);
}

QCoro::Task<> DaemonClient::refreshIntegrations() const
{
    const QStringList segments {u"refresh"_qs};
    const EngineAnswer answer =
            co_await sendIntegrationRequest(QByteArray("POST"), segments, std::nullopt);
    validate(answer.body, answer.response);
}

} // namespace vantor
