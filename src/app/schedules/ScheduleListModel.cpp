/*
 * Answers a view's role lookups for the schedules list and names the roles that QML delegates bind
 * to. Rows are not made here: SchedulesPageState hands them over whole through setRows.
 */
#include "app/schedules/ScheduleListModel.h"

namespace vantor::app {

QVariant ScheduleListModel::data(const QModelIndex &index, int role) const
{
    const ScheduleListRow *row = rowAt(index);
    // An index that has no row gives an invalid value.
    if (!row)
        return {};
    switch (role) {
    case ScheduleIdRole:
        return row->id;
    case ScheduleEnabledRole:
        return row->enabled;
    // A view that asks for plain display text gets the title.
    case Qt::DisplayRole:
    case TitleRole:
        return row->title;
    case TimingRole:
        return row->timing;
    case AgentLabelRole:
        return row->agentLabel;
    case NeedsRepairRole:
        return row->needsRepair;
    case IsSelectedRole:
        return row->isSelected;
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

} // namespace vantor::app
