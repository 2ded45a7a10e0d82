#include "app/schedules/ScheduleDetailState.h"

namespace vantor::app {

QVariant ScheduleMetaListModel::data(const QModelIndex &index, int role) const
{
    const ScheduleMetaItem *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case TextRole:
        return row->text;
    case KindRole:
        return row->kind;
    default:
        return {};
    }
}

QHash<int, QByteArray> ScheduleMetaListModel::roleNames() const
{
    return {{TextRole, "text"}, {KindRole, "kind"}};
}

} // namespace vantor::app
