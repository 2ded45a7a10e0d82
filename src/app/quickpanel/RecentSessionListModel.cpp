#include "app/quickpanel/RecentSessionListModel.h"

namespace vantor::app {

int RecentSessionListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant RecentSessionListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const RecentSessionRow &row = m_rows.at(index.row());
    switch (role) {
    case SessionIDRole:
        return row.sessionID;
    case Qt::DisplayRole:
    case TitleRole:
        return row.title;
    default:
        return {};
    }
}

QHash<int, QByteArray> RecentSessionListModel::roleNames() const
{
    return {{SessionIDRole, "sessionID"}, {TitleRole, "title"}};
}

void RecentSessionListModel::setRows(QList<RecentSessionRow> rows)
{
    replaceRows(m_rows, std::move(rows), [](const RecentSessionRow &row) { return row.sessionID; });
}

} // namespace vantor::app
