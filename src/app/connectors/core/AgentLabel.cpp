#include "app/connectors/core/AgentLabel.h"

namespace vantor::app {

QString connectorAgentLabel(const DaemonChatViewModelTypes::AgentItem &agent)
{
    // The fixed entry's own word, not a name the agent was given.
    const bool fixedWord = agent.isDefault()
            && agent.displayName == DaemonChatViewModelTypes::AgentItem::defaultAgent().displayName;
    return fixedWord ? qtTrId("Default") : agent.displayName;
}

} // namespace vantor::app
