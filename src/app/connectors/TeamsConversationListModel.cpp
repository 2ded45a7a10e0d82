#include "app/connectors/TeamsConversationListModel.h"

namespace vantor::app {

int TeamsConversationListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant TeamsConversationListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const TeamsConversationRow &row = m_rows.at(index.row());
    switch (role) {
    case ConversationIdRole:
        return row.conversationId;
    case Qt::DisplayRole:
    case NameRole:
        return row.name;
    case IconRole:
        return row.icon;
    case KindRole:
        return row.kind;
    case ShortIdRole:
        return row.shortId;
    case TooltipRole:
        return row.tooltip;
    case AgentLabelRole:
        return row.agentLabel;
    default:
        return {};
    }
}

QHash<int, QByteArray> TeamsConversationListModel::roleNames() const
{
    return {
            {ConversationIdRole, "conversationId"},
            {NameRole, "name"},
            {IconRole, "icon"},
            {KindRole, "kind"},
            {ShortIdRole, "shortId"},
            {TooltipRole, "tooltip"},
            {AgentLabelRole, "agentLabel"},
    };
}

void TeamsConversationListModel::setRows(QList<TeamsConversationRow> rows)
{
    replaceRows(m_rows, std::move(rows),
                [](const TeamsConversationRow &row) { return row.conversationId; });
}

} // namespace vantor::app
