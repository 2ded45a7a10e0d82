/*
 * Tallies the agents in one pass, then adds the default agent's separately loaded capacity on top.
 */
#include "app/agents/list/AgentWorkforceSummary.h"

namespace vantor::app {

AgentWorkforceSummary
AgentWorkforceSummary::from(const QList<AgentItem> &agents,
                            const std::optional<AgentDefaultCapacity> &defaultCapacity)
{
    AgentWorkforceSummary summary;
    summary.totalAgents = agents.size();
    bool defaultListed = false;
    for (const AgentItem &agent : agents) {
        // An empty id marks the default agent; the `continue` keeps it from counting as official
        // twice if `isBuiltin` is set as well.
        if (agent.id.isEmpty()) {
            defaultListed = true;
            ++summary.officialAgents;
            continue;
        }
        if (agent.isBuiltin)
            ++summary.officialAgents;
        summary.totalSkills += agent.skillCount;
        summary.totalCommands += agent.commandCount;
        summary.agentsWithMemory += agent.hasMemory ? 1 : 0;
    }
    // Taken as the remainder: the default agent, one built-in and two others give 4 - 2 = 2.
    summary.customAgents = summary.totalAgents - summary.officialAgents;
    if (defaultListed && defaultCapacity) {
        summary.totalSkills += defaultCapacity->skills;
        summary.totalCommands += defaultCapacity->commands;
        summary.agentsWithMemory += defaultCapacity->hasMemory ? 1 : 0;
    }
    return summary;
}

} // namespace vantor::app
