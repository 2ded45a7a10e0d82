#include "app/schedules/ScheduleListModel.h"

namespace vantor::app {

int ScheduleListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ScheduleListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ScheduleListRow &row = m_rows.at(index.row());
    switch (role) {
    case ScheduleIdRole:
        return row.id;
    case ScheduleEnabledRole:
        return row.enabled;
    case Qt::DisplayRole:
    case TitleRole:
        return row.title;
    case TimingRole:
        return row.timing;
    case AgentLabelRole:
        return row.agentLabel;
    case NeedsRepairRole:
        return row.needsRepair;
    case IsSelectedRole:
        return row.isSelected;
    default:
        return {};
    }
}

QHash<int, QByteArray> ScheduleListModel::roleNames() const
{
    return {
            {ScheduleIdRole, "scheduleId"}, {ScheduleEnabledRole, "scheduleEnabled"},
            {TitleRole, "title"},           {TimingRole, "timing"},
            {AgentLabelRole, "agentLabel"}, {NeedsRepairRole, "needsRepair"},
            {IsSelectedRole, "isSelected"},
    };
}

void ScheduleListModel::setRows(QList<ScheduleListRow> rows)
{
    replaceRows(m_rows, std::move(rows), [](const ScheduleListRow &row) { return row.id; });
}

} // namespace vantor::app
