#pragma once

#include <QString>

#include <optional>

// A session's scope is the name of the agent it belongs to; the empty string
// and "default" both mean the default agent.
namespace vantor::SidebarScopePlanner {

bool isDefaultScope(const QString &scope);
std::optional<QString> scopeForAgent(bool isDefaultAgent, const std::optional<QString> &agentName);
bool scopeMatchesAgent(const QString &scope, bool defaultSelected,
                       const std::optional<QString> &agentName);
bool defaultScopeVisible(bool useFilter, bool filterCleared, bool filterIsDefaultAgent,
                         bool selectedIsDefaultAgent);
bool isSessionVisible(const QString &scope, bool useFilter, bool filterCleared,
                      bool filterIsDefaultAgent, const std::optional<QString> &filterAgentName,
                      bool selectedIsDefaultAgent, const std::optional<QString> &selectedAgentName);

} // namespace vantor::SidebarScopePlanner
