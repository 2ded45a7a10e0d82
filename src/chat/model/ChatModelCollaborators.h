#pragma once

#include "chat/model/ChatModelTypes.h"

#include <QHash>
#include <QString>

namespace vantor {

// The island panel's view of the agents: the chat session model replaces these
// maps whenever its agent list changes. The island's own store implements it.
class IslandAgentSink
{
public:
    virtual ~IslandAgentSink() = default;

    virtual QHash<QString, QString> agentDisplayNames() const = 0;
    virtual void setAgentDisplayNames(const QHash<QString, QString> &names) = 0;
    virtual QHash<QString, DaemonChatViewModelTypes::AgentItem> agentItems() const = 0;
    virtual void
    setAgentItems(const QHash<QString, DaemonChatViewModelTypes::AgentItem> &items) = 0;
};

// Whether the engine supports project entities; the projects store implements
// it. Without one the sidebar never organises by project.
class ProjectsSupport
{
public:
    virtual ~ProjectsSupport() = default;
    virtual bool isSupported() const = 0;
};

} // namespace vantor
