/*
 * Passes each agent editor operation on to the engine client in m_client. It adds no checks,
 * caching or error handling, so results and exceptions reach the awaiting caller as the client
 * gives them. The calls run on the member, so keep this object alive until its tasks have
 * finished.
 */
#include "engine/agents/AgentEditorClient.h"

namespace vantor {

DaemonAgentEditorClient::DaemonAgentEditorClient(DaemonClient client)
    : m_client(std::move(client))
{
}

// The name is taken by value, so the coroutine owns it and the caller's string may go away at
// once. It is moved on because nothing here uses it again; the other methods do the same.
QCoro::Task<AgentDetail> DaemonAgentEditorClient::agentDetail(QString name)
{
    co_return co_await m_client.agentDetail(std::move(name));
}

QCoro::Task<QList<SkillSummary>> DaemonAgentEditorClient::listSkills()
{
    co_return co_await m_client.listSkills();
}

QCoro::Task<> DaemonAgentEditorClient::deleteAgent(QString name)
{
    co_await m_client.deleteAgent(std::move(name));
}

QCoro::Task<> DaemonAgentEditorClient::setSkillDisabledForDefaultAgent(QString skill)
{
    co_await m_client.setSkillDisabledForDefaultAgent(std::move(skill));
}

QCoro::Task<> DaemonAgentEditorClient::clearSkillDisabledForDefaultAgent(QString skill)
{
    co_await m_client.clearSkillDisabledForDefaultAgent(std::move(skill));
}

QCoro::Task<ConfigStatusResponse> DaemonAgentEditorClient::getConfigStatus()
{
    co_return co_await m_client.getConfigStatus();
}

QCoro::Task<DaemonStatus> DaemonAgentEditorClient::status()
{
    co_return co_await m_client.status();
}

QCoro::Task<ReloadResponse> DaemonAgentEditorClient::reloadConfig()
{
    co_return co_await m_client.reloadConfig();
}

QCoro::Task<> DaemonAgentEditorClient::addDefaultDisabledMCPServer(QString name)
{
    co_await m_client.addDefaultDisabledMCPServer(std::move(name));
}

QCoro::Task<> DaemonAgentEditorClient::removeDefaultDisabledMCPServer(QString name)
{
    co_await m_client.removeDefaultDisabledMCPServer(std::move(name));
}

} // namespace vantor
