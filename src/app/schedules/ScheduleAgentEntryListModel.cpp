/*
 * Answers a view's reads of the agent menu row by row: the role picks one field of the entry, and
 * an index without a row or an unknown role gives an invalid QVariant.
 */
#include "app/schedules/ScheduleAgentEntryListModel.h"

namespace vantor::app {

QVariant ScheduleAgentEntryListModel::data(const QModelIndex &index, int role) const
{
    const ScheduleAgentEntry *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case AgentNameRole:
        return row->name;
    case Qt::DisplayRole:
    case LabelRole:
        return row->label;
    case IsSelectedRole:
        return row->isSelected;
    default:
        return {};
    }
}

QHash<int, QByteArray> ScheduleAgentEntryListModel::roleNames() const
{
    return {{AgentNameRole, "agentName"}, {LabelRole, "label"}, {IsSelectedRole, "isSelected"}};
}

} // namespace vantor::app
