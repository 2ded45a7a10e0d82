/*
 * Hands a delegate the fields of one recent-session row: the base class finds the row, data picks
 * the field by role, and a missing row or unknown role gives an empty QVariant.
 */
#include "app/quickpanel/RecentSessionListModel.h"

namespace vantor::app {

QVariant RecentSessionListModel::data(const QModelIndex &index, int role) const
{
    const RecentSessionRow *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case SessionIDRole:
        return row->sessionID;
    case Qt::DisplayRole:
    case TitleRole:
        return row->title;
    default:
        return {};
    }
}

QHash<int, QByteArray> RecentSessionListModel::roleNames() const
{
    return {{SessionIDRole, "sessionID"}, {TitleRole, "title"}};
}

} // namespace vantor::app
