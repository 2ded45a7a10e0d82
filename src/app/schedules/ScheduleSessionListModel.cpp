/*
 * Serves the selected schedule's session rows to QML, one value per role, with the rows filled in
 * by SchedulesPageState.
 */
#include "app/schedules/ScheduleSessionListModel.h"

namespace vantor::app {

QVariant ScheduleSessionListModel::data(const QModelIndex &index, int role) const
{
    const ScheduleSessionListRow *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case SessionIDRole:
        return row->id;
    // The title doubles as the display text; an unknown role gives an invalid value.
    case Qt::DisplayRole:
    case TitleRole:
        return row->title;
    case LastRunRole:
        return row->lastRun;
    default:
        return {};
    }
}

QHash<int, QByteArray> ScheduleSessionListModel::roleNames() const
{
    return {{SessionIDRole, "sessionID"}, {TitleRole, "title"}, {LastRunRole, "lastRun"}};
}

} // namespace vantor::app
