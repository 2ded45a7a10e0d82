#include "engine/agents/AgentRoutes.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace vantor {

namespace {

EnginePath agentPath(const QString &name)
{
    // The name is one segment of its own, percent-encoded.
    return EnginePath(u"/agents") / name;
}

} // namespace

QCoro::Task<AgentDetail> DaemonClient::agentDetail(QString name) const
{
    co_return co_await getURL<AgentDetail>(makeURL(agentPath(name)));
}

namespace engine {

QCoro::Task<JSONValue> agentDocument(const DaemonClient &client, QString name)
{
    DaemonClient::EngineRequest request;
    request.verb = "GET";
    request.url = client.makeURL(agentPath(name));
    request.session = &TransferSession::shared();
    request.timeout = DaemonClient::requestTimeout;
    const EngineAnswer answer = co_await DaemonClient::exchange(std::move(request));
    DaemonClient::validate(answer.body, answer.response);
    // The document is kept as it came: the configuration writer patches it.
    co_return JSONValue::parse(answer.body);
}

} // namespace engine

DaemonAgentConfigWriter::DaemonAgentConfigWriter(DaemonClient client)
    : m_client(std::move(client))
{
}

QCoro::Task<JSONValue> DaemonAgentConfigWriter::readAgentConfig(QString name)
{
    const JSONValue document = co_await engine::agentDocument(m_client, std::move(name));
    co_return agentConfigObject(document);
}

QCoro::Task<AgentDetail> DaemonAgentConfigWriter::updateAgent(QString name,
                                                              UpdateAgentRequest request)
{
    // Written through JSONValue, so the stored configuration keeps its
    // integers and doubles as they were.
    const QByteArray body = request.toJSONValue().toJsonBytes();
    co_return co_await m_client.putBytesDecoding<AgentDetail>(agentPath(name), body);
}

} // namespace vantor
