#pragma once

#include "engine/agents/AgentRecords.h"
#include "engine/client/DaemonClient.h"
#include "platform/Error.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>

namespace vantor {

// An agent document, or its "config", that is not a JSON object: the config
// cannot be patched and written back.
class AgentConfigShapeError : public Error
{
public:
    explicit AgentConfigShapeError(const QString &what);
    // An engine's answer that does not read as an agent: plain words for a
    // person, as a decoder's failure gets.
    ErrorClass errorClass() const override { return {ErrorClass::Kind::unreadable}; }
};

// The "config" object of a whole agent document: an empty object when it is
// absent or null; AgentConfigShapeError when the document or the config is
// not an object.
JSONValue checkedAgentConfigObject(const JSONValue &document);

// The two engine calls through which an agent's stored configuration is read
// and written. Failures are thrown as the engine client's errors.
class AgentConfigWriting
{
public:
    virtual ~AgentConfigWriting() = default;

    // GET /agents/{name}: the document's "config" object, or an empty object
    // when it has none (DaemonClient::agentRawJSON).
    virtual QCoro::Task<JSONValue> readAgentConfig(QString name) = 0;
    // PUT /agents/{name} with `request`; the engine's answer.
    virtual QCoro::Task<AgentDetail> updateAgent(QString name, UpdateAgentRequest request) = 0;
};

// AgentConfigWriting over the engine client. Keeps its own copy of the
// client, so calls in flight do not depend on the caller's.
class DaemonAgentConfigWriter : public AgentConfigWriting
{
public:
    explicit DaemonAgentConfigWriter(DaemonClient client);

    QCoro::Task<JSONValue> readAgentConfig(QString name) override;
    QCoro::Task<AgentDetail> updateAgent(QString name, UpdateAgentRequest request) override;

private:
    DaemonClient m_client;
};

namespace engine {

// GET /agents/{name} as it came; a body that is not JSON throws
// json::DecodeError.
QCoro::Task<JSONValue> agentDocument(const DaemonClient &client, QString name);

} // namespace engine

} // namespace vantor
