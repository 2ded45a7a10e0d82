/*
 * Exposes the fields of the move-to-project rows to QML delegates, one role per field.
 */
#include "app/projects/MoveToProjectRowModel.h"

namespace vantor::app {

QVariant MoveToProjectRowModel::data(const QModelIndex &index, int role) const
{
    // An index without a row gives an invalid QVariant, as an unknown role does below.
    const MoveToProjectRow *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case ProjectIDRole:
        return row->projectID;
    case Qt::DisplayRole:
    case TitleRole:
        return row->title;
    case SubtitleRole:
        return row->subtitle;
    case TintRole:
        return row->tint;
    case IsCurrentRole:
        return row->isCurrent;
    case IsNoProjectRole:
        return row->isNoProject;
    default:
        return {};
    }
}

QHash<int, QByteArray> MoveToProjectRowModel::roleNames() const
{
    // Delegates bind by these names, so they must match their required properties exactly;
    // Qt::DisplayRole has no name here.
    return {
            {ProjectIDRole, "projectID"}, {TitleRole, "title"},
            {SubtitleRole, "subtitle"},   {TintRole, "tint"},
            {IsCurrentRole, "isCurrent"}, {IsNoProjectRole, "isNoProject"},
    };
}

} // namespace vantor::app
