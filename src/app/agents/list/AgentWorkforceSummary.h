#pragma once

#include "chat/model/ChatModelTypes.h"

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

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
    Q_GADGET
    QML_VALUE_TYPE(agentWorkforceSummary)
    Q_PROPERTY(qint64 totalAgents MEMBER totalAgents)
    Q_PROPERTY(qint64 officialAgents MEMBER officialAgents)
    Q_PROPERTY(qint64 customAgents MEMBER customAgents)
    Q_PROPERTY(qint64 totalSkills MEMBER totalSkills)
    Q_PROPERTY(qint64 totalCommands MEMBER totalCommands)
    Q_PROPERTY(qint64 agentsWithMemory MEMBER agentsWithMemory)

public:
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
