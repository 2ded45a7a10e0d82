/*
 * Supplies the island picker's role values, role names and row keys to the keyed list model; an
 * index without a row gives an invalid QVariant.
 */
#include "app/settings/IslandDisplayListModel.h"

namespace vantor::app {

QVariant IslandDisplayListModel::data(const QModelIndex &index, int role) const
{
    const IslandDisplayOption *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole:
        return row->title;
    case DisplayIDRole:
        return row->displayID;
    default:
        return {};
    }
}

QHash<int, QByteArray> IslandDisplayListModel::roleNames() const
{
    return {{DisplayIDRole, "displayID"}, {TitleRole, "title"}};
}

// The number alone identifies a row, so a renamed screen keeps its key.
QString IslandDisplayListModel::keyOf(const IslandDisplayOption &row) const
{
    return QString::number(row.displayID);
}

} // namespace vantor::app
