#include "app/schedules/ScheduleSessionListModel.h"

namespace vantor::app {

int ScheduleSessionListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ScheduleSessionListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ScheduleSessionListRow &row = m_rows.at(index.row());
    switch (role) {
    case SessionIDRole:
        return row.id;
    case Qt::DisplayRole:
    case TitleRole:
        return row.title;
    case LastRunRole:
        return row.lastRun;
    default:
        return {};
    }
}

QHash<int, QByteArray> ScheduleSessionListModel::roleNames() const
{
    return {{SessionIDRole, "sessionID"}, {TitleRole, "title"}, {LastRunRole, "lastRun"}};
}

void ScheduleSessionListModel::setRows(QList<ScheduleSessionListRow> rows)
{
    replaceRows(m_rows, std::move(rows), [](const ScheduleSessionListRow &row) { return row.id; });
}

} // namespace vantor::app
