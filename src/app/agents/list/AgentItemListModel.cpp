#include "app/agents/list/AgentItemListModel.h"

namespace vantor::app {

int AgentItemListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_agents.size());
}

QVariant AgentItemListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const AgentItem &agent = m_agents.at(index.row());
    switch (role) {
    case AgentIDRole:
        return agent.id;
    case NameRole:
        return agent.name;
    case Qt::DisplayRole:
    case DisplayNameRole:
        return agent.displayName;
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
    if (agents == m_agents)
        return;
    replaceRows(m_agents, std::move(agents), [](const AgentItem &agent) { return agent.id; });
    Q_EMIT agentsChanged();
}

} // namespace vantor::app
