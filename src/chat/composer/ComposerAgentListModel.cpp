/*
 * Builds the rows of an agent picker: one default row first, then a row for each named agent.
 * ComposerPickers decides which agent is the default and which are named, and setAgents turns them
 * into rows that the other methods read. Listeners hear of a change only when the rows differ.
 */
#include "chat/composer/ComposerAgentListModel.h"

#include "chat/avatars/AgentAvatarImages.h"
#include "chat/composer/ComposerPickers.h"

namespace vantor {

ComposerAgentListModel::ComposerAgentListModel(QObject *parent)
    : KeyedRowsModel(parent)
{
    // Even with no agents this creates the default row, so the list starts with one row.
    setAgents({});
}

QVariant ComposerAgentListModel::data(const QModelIndex &index, int role) const
{
    const ComposerAgentRow *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case AgentRole:
        return row->agent;
    case Qt::DisplayRole:
    case DisplayNameRole:
        return row->displayName;
    case IsDefaultRowRole:
        return row->isDefaultRow;
    case AvatarAgentRole:
        return QVariant::fromValue(row->avatarAgent);
    default:
        return {};
    }
}

QHash<int, QByteArray> ComposerAgentListModel::roleNames() const
{
    return {{AgentRole, "agent"},
            {DisplayNameRole, "displayName"},
            {IsDefaultRowRole, "isDefaultRow"},
            {AvatarAgentRole, "avatarAgent"}};
}

QVariantMap ComposerAgentListModel::defaultAgent() const
{
    // Relies on setAgents putting the default row first.
    return m_rows.isEmpty() ? QVariantMap() : m_rows.first().agent;
}

QStringList ComposerAgentListModel::displayNames() const
{
    QStringList names;
    for (const ComposerAgentRow &row : m_rows) {
        // The default row is a choice of its own, not a named agent, so its name is left out.
        if (!row.isDefaultRow)
            names.append(row.displayName);
    }
    return names;
}

void ComposerAgentListModel::setAgents(const QList<AgentItem> &agents)
{
    const auto rowOf = [](const AgentItem &agent, bool isDefault) {
        // The default row carries an empty id whichever agent stands behind it, which keeps it
        // distinct from that agent's own row.
        return ComposerAgentRow {isDefault ? QString() : agent.id,
                                 AgentAvatarImages::agentToVariant(agent), agent.displayName,
                                 isDefault, AvatarAgent::of(agent)};
    };
    QList<ComposerAgentRow> next {rowOf(ComposerPickers::defaultAgentItem(agents), true)};
    for (const AgentItem &agent : ComposerPickers::namedAgents(agents))
        next.append(rowOf(agent, false));
    if (next == m_rows)
        return;
    KeyedRowsModel::setRows(std::move(next));
    Q_EMIT agentsChanged();
}

} // namespace vantor
