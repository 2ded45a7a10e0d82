// Creating and deleting agents through the chat session model, so that the
// agent list, the selection, the editor and the error line stay consistent,
// and the generated avatars of agents without an image of their own, drawn
// once as PNG data URLs; and how the sidebar names and finds the agent of a
// listed session.

#include "chat/model/DaemonChatViewModel.h"

#include "chat/model/AgentAvatar.h"
#include "chat/model/AgentDisplayNameError.h"
#include "design/controls/AgentAvatarPalette.h"
#include "design/controls/AgentBotAvatar.h"
#include "engine/agents/AgentRecords.h"
#include "engine/client/DaemonClient.h"
#include "engine/projects/ProjectsStore.h"
#include "platform/Error.h"

#include <QPointer>

namespace vantor {

namespace {

bool isDefaultAgentName(const std::optional<QString> &name)
{
    return !name || name->isEmpty() || *name == u"default";
}

} // namespace

void DaemonChatViewModel::closeAgentEditor()
{
    setEditingAgent(std::nullopt);
}

QCoro::Task<DaemonChatViewModel::CreateAgentResult>
DaemonChatViewModel::createAgent(QString displayName, QString prompt)
{
    CreateAgentRequest request;
    request.displayName = displayName;
    request.prompt = prompt;
    // Present with every field unset: the engine fills in its defaults.
    request.config = AgentConfig();
    QPointer<DaemonChatViewModel> self(this);
    const DaemonClient client = *m_client;
    CreateAgentResult result;
    try {
        const AgentDetail created = co_await client.createAgent(request);
        result.succeeded = true;
        result.name = created.name;
    } catch (const DaemonClientError &error) {
        result.message = error.errorCase() == DaemonClientError::Case::validation
                ? localizedAgentDisplayNameError(error.code(), error.text())
                : error.errorDescription();
    } catch (const std::exception &error) {
        result.message = describeError(error);
    }
    if (!result.succeeded || !self)
        co_return result;
    co_await loadAgents();
    // A failed reload keeps its message.
    if (self && !m_lastAgentLoadFailed)
        setError(std::nullopt);
    co_return result;
}

QCoro::Task<> DaemonChatViewModel::deleteAgent(QString name)
{
    QPointer<DaemonChatViewModel> self(this);
    const DaemonClient client = *m_client;
    QCoro::Task<> call = client.deleteAgent(name);
    QCoro::Task<bool> request = reportingFailure(std::move(call));
    if (!co_await std::move(request) || !self)
        co_return;
    closeAgentEditor();
    co_await loadAgents();
    if (!self)
        co_return;
    if (m_selectedAgent && m_selectedAgent->name == name)
        setSelectedAgent(m_agents.isEmpty() ? OptionalAgent() : OptionalAgent(m_agents.first()));
    // Clearing the error after a failed reload would hide that the list is
    // not the engine's: the removed agent's absence is then unconfirmed.
    if (!m_lastAgentLoadFailed && m_error)
        setError(std::nullopt);
}

std::optional<QUrl> DaemonChatViewModel::generatedAgentAvatarURL(const AgentItem &agent) const
{
    if (std::optional<QUrl> remote = agentAvatarRemoteURL(agent.avatar))
        return remote;
    if (agent.id.isEmpty())
        return std::nullopt;
    const QString label = agentAvatarSeedName(agent.name, agent.id, agent.displayName);
    const std::optional<qint64> heart = agentHeartAvatarIndex(agent.avatar);
    const qint64 index = heart ? *heart : design::AgentAvatarPalette::indexForSeed(label);
    const AgentGeneratedAvatarStyle style = agentGeneratedAvatarStyle(agent, agent.avatar);
    const QString key = label + QChar(0x1F) + QString::number(index) + QChar(0x1F) + style.monogram;
    if (const auto cached = m_generatedAgentAvatarDataURLCache.constFind(key);
        cached != m_generatedAgentAvatarDataURLCache.cend())
        return *cached;
    const std::optional<QByteArray> png = design::AgentBotAvatarPainter::pngData(
            42, std::nullopt, style.iconColor, style.containerColor, style.monogram);
    if (!png || png->isEmpty())
        return std::nullopt;
    const QUrl url(QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png->toBase64()));
    if (!url.isValid())
        return std::nullopt;
    m_generatedAgentAvatarDataURLCache.insert(key, url);
    return url;
}

// ---- The agents of listed sessions.

bool DaemonChatViewModel::sessionBelongsToSelectedAgent(const OptionalString &agentName) const
{
    if (isDefaultAgentName(agentName))
        return m_selectedAgent && m_selectedAgent->id.isEmpty();
    return m_selectedAgent && *agentName == m_selectedAgent->name;
}

QString DaemonChatViewModel::sidebarAgentTag(const OptionalString &agentName) const
{
    if (!agentName || agentName->isEmpty())
        return qtTrId("Sidebar.DefaultAgentTag");
    for (const AgentItem &agent : m_agents) {
        if (agent.name == *agentName)
            return agent.displayName;
    }
    return *agentName;
}

DaemonChatViewModel::AgentItem
DaemonChatViewModel::sidebarAgentItem(const OptionalString &agentName) const
{
    if (agentName && !agentName->isEmpty()) {
        for (const AgentItem &agent : m_agents) {
            if (agent.name == *agentName)
                return agent;
        }
    }
    for (const AgentItem &agent : m_agents) {
        if (agent.id.isEmpty())
            return agent;
    }
    return AgentItem::defaultAgent();
}

ProjectsStore &DaemonChatViewModel::projectsStore() const
{
    return m_projectsStore ? *m_projectsStore : ProjectsStore::shared();
}

} // namespace vantor
