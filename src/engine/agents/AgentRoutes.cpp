#include "engine/agents/AgentRoutes.h"

namespace vantor {

namespace {

// An agent, command or skill name is one segment of its own, percent-encoded.
EnginePath agentPath(const QString &name)
{
    return EnginePath(u"/agents") / name;
}

} // namespace

AgentConfigShapeError::AgentConfigShapeError(const QString &what)
    : Error(what)
{
}

JSONValue checkedAgentConfigObject(const JSONValue &document)
{
    if (!document.isObject())
        throw AgentConfigShapeError(u"The agent document is not a JSON object"_qs);
    const JSONValue config = document.value(u"config"_qs);
    if (config.isNull())
        return JSONValue(JSONValue::Object());
    if (!config.isObject())
        throw AgentConfigShapeError(u"The agent's config is not a JSON object"_qs);
    return config;
}

QCoro::Task<AgentDetail> DaemonClient::agentDetail(QString name) const
{
    co_return co_await getURL<AgentDetail>(makeURL(agentPath(name)));
}

QCoro::Task<JSONValue> DaemonClient::agentRawJSON(QString name) const
{
    const JSONValue document = co_await engine::agentDocument(*this, std::move(name));
    co_return checkedAgentConfigObject(document);
}

QCoro::Task<AgentDetail> DaemonClient::createAgent(CreateAgentRequest request) const
{
    const EnginePath path(u"/agents");
    const QJsonObject body = request.toJson();
    co_return co_await postDecoding<AgentDetail>(path, body);
}

QCoro::Task<AgentDetail> DaemonClient::updateAgent(QString name, UpdateAgentRequest request) const
{
    // Written through JSONValue, so the stored configuration keeps its
    // integers and doubles as they were.
    const QByteArray body = request.toJSONValue().toJsonBytes();
    co_return co_await putBytesDecoding<AgentDetail>(agentPath(name), body);
}

QCoro::Task<> DaemonClient::deleteAgent(QString name) const
{
    const QueryItems confirm {{u"confirm"_qs, u"true"_qs}};
    co_await deleteWithQuery(agentPath(name), confirm);
}

QCoro::Task<> DaemonClient::putAgentConfig(QString name, AgentConfig config) const
{
    co_await put(agentPath(name) / u"config"_qs, config.toJson());
}

QCoro::Task<> DaemonClient::deleteAgentConfig(QString name) const
{
    co_await deleteResource(agentPath(name) / u"config"_qs);
}

QCoro::Task<> DaemonClient::putAgentCommand(QString name, QString command, QString content) const
{
    co_await put(agentPath(name) / u"commands"_qs / command,
                 CommandContent {std::move(content)}.toJson());
}

QCoro::Task<> DaemonClient::deleteAgentCommand(QString name, QString command) const
{
    co_await deleteResource(agentPath(name) / u"commands"_qs / command);
}

QCoro::Task<> DaemonClient::putAgentSkill(QString name, AgentSkill skill) const
{
    const EnginePath path = agentPath(name) / u"skills"_qs / skill.name;
    co_await put(path, skill.toJson());
}

QCoro::Task<> DaemonClient::deleteAgentSkill(QString name, QString skill) const
{
    co_await deleteResource(agentPath(name) / u"skills"_qs / skill);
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
    co_return co_await m_client.agentRawJSON(std::move(name));
}

QCoro::Task<AgentDetail> DaemonAgentConfigWriter::updateAgent(QString name,
                                                              UpdateAgentRequest request)
{
    co_return co_await m_client.updateAgent(std::move(name), std::move(request));
}

} // namespace vantor
