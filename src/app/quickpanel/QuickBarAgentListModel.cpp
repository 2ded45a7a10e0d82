/*
 * Answers a view with an agent's name, title or avatar; Qt::DisplayRole gives the title as well,
 * so a plain item view has text to show.
 */
#include "app/quickpanel/QuickBarAgentListModel.h"

namespace vantor::app {

QVariant QuickBarAgentListModel::data(const QModelIndex &index, int role) const
{
    // An index without a row gives an invalid QVariant.
    const QuickBarAgentRow *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case NameRole:
        return row->name;
    case Qt::DisplayRole:
    case TitleRole:
        return row->title;
    case AgentRole:
        return QVariant::fromValue(row->agent);
    default:
        return {};
    }
}

QHash<int, QByteArray> QuickBarAgentListModel::roleNames() const
{
    return {{NameRole, "name"}, {TitleRole, "title"}, {AgentRole, "agent"}};
}

} // namespace vantor::app
