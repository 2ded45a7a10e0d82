/*
 * Decides which agent a session scope belongs to and whether its session shows in the sidebar.
 * Default scopes are judged by flags and named scopes by exact name, against the filter's agent
 * when a filter is in use and the selected agent otherwise. The functions keep no state.
 */
#include "chat/sidebar/SidebarScopePlanner.h"

namespace vantor::SidebarScopePlanner {

namespace {

// An absent agent name matches no scope.
bool namedScopeMatches(const QString &scope, const std::optional<QString> &agentName)
{
    return agentName && *agentName == scope;
}

} // namespace

bool isDefaultScope(const QString &scope)
{
    return scope.isEmpty() || scope == u"default";
}

// The default agent gives an empty string, not none; none is left for another agent without a
// name.
std::optional<QString> scopeForAgent(bool isDefaultAgent, const std::optional<QString> &agentName)
{
    if (isDefaultAgent)
        return QString();
    return agentName;
}

bool scopeMatchesAgent(const QString &scope, bool defaultSelected,
                       const std::optional<QString> &agentName)
{
    if (isDefaultScope(scope))
        return defaultSelected;
    return namedScopeMatches(scope, agentName);
}

bool defaultScopeVisible(bool useFilter, bool filterCleared, bool filterIsDefaultAgent,
                         bool selectedIsDefaultAgent)
{
    if (useFilter)
        return filterCleared || filterIsDefaultAgent;
    return selectedIsDefaultAgent;
}

bool isSessionVisible(const QString &scope, bool useFilter, bool filterCleared,
                      bool filterIsDefaultAgent, const std::optional<QString> &filterAgentName,
                      bool selectedIsDefaultAgent, const std::optional<QString> &selectedAgentName)
{
    if (useFilter) {
        // A cleared filter shows every scope, so this must come before the agent tests.
        if (filterCleared)
            return true;
        if (isDefaultScope(scope))
            return filterIsDefaultAgent;
        return namedScopeMatches(scope, filterAgentName);
    }
    if (isDefaultScope(scope))
        return selectedIsDefaultAgent;
    return namedScopeMatches(scope, selectedAgentName);
}

} // namespace vantor::SidebarScopePlanner
