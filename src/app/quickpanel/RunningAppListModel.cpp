/*
 * Hands delegates the fields of one application-window row by role, and builds the key that the
 * base class tells rows apart by.
 */
#include "app/quickpanel/RunningAppListModel.h"

namespace vantor::app {

QVariant RunningAppListModel::data(const QModelIndex &index, int role) const
{
    const RunningAppRow *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case PidRole:
        return row->pid;
    case NameRole:
        return row->name;
    case BundleIDRole:
        return row->bundleID;
    case IconRole:
        return row->icon;
    case WindowRole:
        // Widened from the unsigned 32-bit id, so that ids above the signed 32-bit range stay
        // positive.
        return qint64(row->window);
    case Qt::DisplayRole:
    case TitleRole:
        return row->title;
    default:
        return {};
    }
}

QHash<int, QByteArray> RunningAppListModel::roleNames() const
{
    return {{PidRole, "pid"},   {NameRole, "name"},     {BundleIDRole, "bundleID"},
            {IconRole, "icon"}, {WindowRole, "window"}, {TitleRole, "title"}};
}

QString RunningAppListModel::keyOf(const RunningAppRow &row) const
{
    // A desktop's window ids are unique; a row without one is told apart by
    // what it shows.
    if (row.window != 0)
        return u"w:"_qs + QString::number(row.window);
    // Pid 412, name Files and title Home give p:412:Files:Home; rows without a window that agree
    // in all three share a key.
    return u"p:"_qs + QString::number(row.pid) + u':' + row.name + u':' + row.title;
}

} // namespace vantor::app
