#include "app/settings/IslandDisplayListModel.h"

namespace vantor::app {

int IslandDisplayListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant IslandDisplayListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const IslandDisplayOption &row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole:
        return row.title;
    case DisplayIDRole:
        return row.displayID;
    default:
        return {};
    }
}

QHash<int, QByteArray> IslandDisplayListModel::roleNames() const
{
    return {{DisplayIDRole, "displayID"}, {TitleRole, "title"}};
}

void IslandDisplayListModel::setRows(QList<IslandDisplayOption> rows)
{
    replaceRows(m_rows, std::move(rows),
                [](const IslandDisplayOption &row) { return QString::number(row.displayID); });
}

} // namespace vantor::app
