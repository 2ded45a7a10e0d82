/*
 * Serves the agents' ids and names to QML by role and replaces the whole list through setAgents,
 * which announces real changes.
 */
#include "app/agents/list/AgentItemListModel.h"

namespace vantor::app {

QVariant AgentItemListModel::data(const QModelIndex &index, int role) const
{
    const AgentItem *agent = rowAt(index);
    if (!agent)
        return {};
    switch (role) {
    case AgentIDRole:
        return agent->id;
    case NameRole:
        return agent->name;
    case Qt::DisplayRole:
    case DisplayNameRole:
        return agent->displayName;
    default:
        return {};
    }
}

QHash<int, QByteArray> AgentItemListModel::roleNames() const
{
    return {{AgentIDRole, "agentID"}, {NameRole, "name"}, {DisplayNameRole, "displayName"}};
}

void AgentItemListModel::setAgents(QList<AgentItem> agents)
{
    // An equal list returns early, so the page doesn't read its agents again for nothing.
    if (agents == m_rows)
        return;
    setRows(std::move(agents));
    Q_EMIT agentsChanged();
}

} // namespace vantor::app
