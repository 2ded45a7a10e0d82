/*
 * Serves the rows held by the keyed base class to QML: roleNames tells delegates what each role is
 * called, and data answers a role with one field of the row.
 */
#include "app/connectors/TeamsConversationListModel.h"

namespace vantor::app {

QVariant TeamsConversationListModel::data(const QModelIndex &index, int role) const
{
    const TeamsConversationRow *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case ConversationIdRole:
        return row->conversationId;
    case Qt::DisplayRole:
    case NameRole:
        return row->name;
    case IconRole:
        return row->icon;
    case KindRole:
        return row->kind;
    case ShortIdRole:
        return row->shortId;
    case TooltipRole:
        return row->tooltip;
    case AgentLabelRole:
        return row->agentLabel;
    default:
        return {};
    }
}

QHash<int, QByteArray> TeamsConversationListModel::roleNames() const
{
    // A role missing here cannot be reached by name from a delegate, so a new role needs an entry
    // here and a case in data.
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

} // namespace vantor::app
