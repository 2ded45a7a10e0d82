#pragma once

#include "chat/model/ChatModelTypes.h"

#include <QList>

#include <optional>

namespace vantor::app {

// What the default agent has, as the agents page loads it.
struct AgentDefaultCapacity
{
    qint64 skills = 0;
    qint64 commands = 0;
    bool hasMemory = false;

    bool operator==(const AgentDefaultCapacity &) const = default;
};

// The agents page's summary strip: six counts over every agent item.
struct AgentWorkforceSummary
{
    using AgentItem = DaemonChatViewModelTypes::AgentItem;

    qint64 totalAgents = 0;
    // The default agent and the built-in ones.
    qint64 officialAgents = 0;
    qint64 customAgents = 0;
    qint64 totalSkills = 0;
    qint64 totalCommands = 0;
    qint64 agentsWithMemory = 0;

    // The named agents count from their items; the default agent's skills,
    // commands and memory count only while it is listed and its capacity is
    // loaded (the item carries none of them).
    static AgentWorkforceSummary from(const QList<AgentItem> &agents,
                                      const std::optional<AgentDefaultCapacity> &defaultCapacity);

    bool operator==(const AgentWorkforceSummary &) const = default;
};

} // namespace vantor::app
