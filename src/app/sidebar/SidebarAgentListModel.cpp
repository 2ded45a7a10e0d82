/*
 * Builds the agent filter's rows and hands them to QML by role. setAgents makes the whole list
 * anew, compares it with the rows held, and passes it to the keyed base only when something
 * differs; keyOf gives each row its identity there. The constructor takes the same path with no
 * agents, so the all row exists from the start.
 */
#include "app/sidebar/SidebarAgentListModel.h"

#include "chat/avatars/AgentAvatarImages.h"

namespace vantor {

SidebarAgentListModel::SidebarAgentListModel(QObject *parent)
    : KeyedRowsModel(parent)
{
    setAgents({});
}

QVariant SidebarAgentListModel::data(const QModelIndex &index, int role) const
{
    const SidebarAgentRow *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case IsAllRowRole:
        return row->isAllRow;
    case AgentIDRole:
        return row->agentID;
    case AgentRole:
        return row->agent;
    case Qt::DisplayRole:
    case DisplayNameRole:
        return row->displayName;
    case AvatarAgentRole:
        return QVariant::fromValue(row->avatarAgent);
    default:
        return {};
    }
}

QHash<int, QByteArray> SidebarAgentListModel::roleNames() const
{
    return {{IsAllRowRole, "isAllRow"},
            {AgentIDRole, "agentID"},
            {AgentRole, "agent"},
            {DisplayNameRole, "displayName"},
            {AvatarAgentRole, "avatarAgent"}};
}

QStringList SidebarAgentListModel::displayNames() const
{
    // The all row is left out, since setAgents gives it an empty name.
    QStringList names;
    for (const SidebarAgentRow &row : m_rows) {
        if (!row.isAllRow)
            names.append(row.displayName);
    }
    return names;
}

void SidebarAgentListModel::setAgents(const QList<AgentItem> &agents)
{
    QList<SidebarAgentRow> next {SidebarAgentRow {true, {}, {}, {}}};
    for (const AgentItem &agent : agents)
        next.append({false, agent.id, AgentAvatarImages::agentToVariant(agent), agent.displayName,
                     AvatarAgent::of(agent)});
    // Equality covers each field, so a renamed agent gets through while an identical reload emits
    // nothing.
    if (next == m_rows)
        return;
    setRows(std::move(next));
    Q_EMIT agentsChanged();
}

// The default agent's empty id gives "=", and an id of "*" gives "=*"; neither meets the all row's
// "*".
QString SidebarAgentListModel::keyOf(const SidebarAgentRow &row) const
{
    // The agents' keys are marked, so that none is the all row's.
    return row.isAllRow ? QStringLiteral("*") : QLatin1Char('=') + row.agentID;
}

} // namespace vantor
