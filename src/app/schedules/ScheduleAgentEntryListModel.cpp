#include "app/schedules/ScheduleAgentEntryListModel.h"

namespace vantor::app {

int ScheduleAgentEntryListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ScheduleAgentEntryListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ScheduleAgentEntry &row = m_rows.at(index.row());
    switch (role) {
    case AgentNameRole:
        return row.name;
    case Qt::DisplayRole:
    case LabelRole:
        return row.label;
    case IsSelectedRole:
        return row.isSelected;
    default:
        return {};
    }
}

QHash<int, QByteArray> ScheduleAgentEntryListModel::roleNames() const
{
    return {{AgentNameRole, "agentName"}, {LabelRole, "label"}, {IsSelectedRole, "isSelected"}};
}

void ScheduleAgentEntryListModel::setRows(QList<ScheduleAgentEntry> rows)
{
    replaceRows(m_rows, std::move(rows), [](const ScheduleAgentEntry &row) { return row.name; });
}

} // namespace vantor::app
