#include "app/agents/list/AgentListModel.h"

#include "app/agents/list/AgentSplitView.h"

namespace vantor::app {

namespace P = AgentPagePresentation;

int AgentListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant AgentListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const AgentListEntry &row = m_rows.at(index.row());
    switch (role) {
    case AgentIDRole:
        return row.agent.id;
    case Qt::DisplayRole:
    case DisplayNameRole:
        return row.agent.displayName;
    case KindLabelRole:
        return qtTrId(P::kindLabelID(row.agent).toUtf8().constData());
    case RemovalLabelRole: {
        const QString id = P::removalLabelID(row.agent);
        return id.isEmpty() ? QString() : qtTrId(id.toUtf8().constData());
    }
    case SkillsRole:
        return int(row.counts.skills);
    case CommandsRole:
        return int(row.counts.commands);
    case HasMemoryRole:
        return row.counts.hasMemory;
    case AvatarAgentRole:
        return AgentSplitView::agentToVariant(row.agent);
    default:
        return {};
    }
}

QHash<int, QByteArray> AgentListModel::roleNames() const
{
    return {
            {AgentIDRole, "agentID"},     {DisplayNameRole, "displayName"},
            {KindLabelRole, "kindLabel"}, {RemovalLabelRole, "removalLabel"},
            {SkillsRole, "skills"},       {CommandsRole, "commands"},
            {HasMemoryRole, "hasMemory"}, {AvatarAgentRole, "avatarAgent"},
    };
}

void AgentListModel::setRows(QList<AgentListEntry> rows)
{
    replaceRows(m_rows, std::move(rows), [](const AgentListEntry &row) { return row.agent.id; });
}

} // namespace vantor::app
