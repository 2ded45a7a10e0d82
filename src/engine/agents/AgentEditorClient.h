#pragma once

#include "engine/agents/AgentRecords.h"
#include "engine/client/DaemonClient.h"

#include <QCoroTask>
#include <QString>

namespace vantor {

// What the agent editor needs of the engine; tests fake it. Each operation
// is the engine client's of the same name.
class AgentEditorClient
{
public:
    // Virtual so that an implementation can be deleted through a pointer to the interface.
    virtual ~AgentEditorClient() = default;

    virtual QCoro::Task<AgentDetail> agentDetail(QString name) = 0;
    virtual QCoro::Task<QList<SkillSummary>> listSkills() = 0;
    virtual QCoro::Task<ConfigStatusResponse> getConfigStatus() = 0;
    virtual QCoro::Task<DaemonStatus> status() = 0;
    virtual QCoro::Task<ReloadResponse> reloadConfig() = 0;
    // Operations with an empty Task return no value; a caller learns of a failure only by awaiting
    // the task, which rethrows the exception.
    virtual QCoro::Task<> deleteAgent(QString name) = 0;
    virtual QCoro::Task<> setSkillDisabledForDefaultAgent(QString skill) = 0;
    virtual QCoro::Task<> clearSkillDisabledForDefaultAgent(QString skill) = 0;
    virtual QCoro::Task<> addDefaultDisabledMCPServer(QString name) = 0;
    virtual QCoro::Task<> removeDefaultDisabledMCPServer(QString name) = 0;
};

// AgentEditorClient over the engine client; keeps its own copy of it.
class DaemonAgentEditorClient : public AgentEditorClient
{
public:
    explicit DaemonAgentEditorClient(DaemonClient client);

    QCoro::Task<AgentDetail> agentDetail(QString name) override;
    QCoro::Task<QList<SkillSummary>> listSkills() override;
    QCoro::Task<ConfigStatusResponse> getConfigStatus() override;
    QCoro::Task<DaemonStatus> status() override;
    QCoro::Task<ReloadResponse> reloadConfig() override;
    QCoro::Task<> deleteAgent(QString name) override;
    QCoro::Task<> setSkillDisabledForDefaultAgent(QString skill) override;
    QCoro::Task<> clearSkillDisabledForDefaultAgent(QString skill) override;
    QCoro::Task<> addDefaultDisabledMCPServer(QString name) override;
    QCoro::Task<> removeDefaultDisabledMCPServer(QString name) override;

private:
    DaemonClient m_client;
};

} // namespace vantor
