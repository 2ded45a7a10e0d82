/*
 * Serves the fields of one session row to QML: data() looks the row up and picks the field by
 * role, under the names that roleNames() gives. A missing row or an unknown role yields an empty
 * QVariant.
 */
#include "app/projects/ProjectSessionRowModel.h"

namespace vantor::app {

QVariant ProjectSessionRowModel::data(const QModelIndex &index, int role) const
{
    const ProjectSessionRow *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case SessionIDRole:
        return row->sessionID;
    case Qt::DisplayRole:
    case TitleRole:
        return row->title;
    case PinnedRole:
        return row->pinned;
    case TimeTextRole:
        return row->timeText;
    default:
        return {};
    }
}

// The names must match the delegates' required properties exactly.
QHash<int, QByteArray> ProjectSessionRowModel::roleNames() const
{
    return {
            {SessionIDRole, "sessionID"},
            {TitleRole, "title"},
            {PinnedRole, "pinned"},
            {TimeTextRole, "timeText"},
    };
}

} // namespace vantor::app
