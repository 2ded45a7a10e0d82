#include "app/projects/MoveToProjectRowModel.h"

namespace vantor::app {

int MoveToProjectRowModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant MoveToProjectRowModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const MoveToProjectRow &row = m_rows.at(index.row());
    switch (role) {
    case ProjectIDRole:
        return row.projectID;
    case Qt::DisplayRole:
    case TitleRole:
        return row.title;
    case SubtitleRole:
        return row.subtitle;
    case TintRole:
        return row.tint;
    case IsCurrentRole:
        return row.isCurrent;
    case IsNoProjectRole:
        return row.isNoProject;
    default:
        return {};
    }
}

QHash<int, QByteArray> MoveToProjectRowModel::roleNames() const
{
    return {
            {ProjectIDRole, "projectID"}, {TitleRole, "title"},
            {SubtitleRole, "subtitle"},   {TintRole, "tint"},
            {IsCurrentRole, "isCurrent"}, {IsNoProjectRole, "isNoProject"},
    };
}

void MoveToProjectRowModel::setRows(QList<MoveToProjectRow> rows)
{
    replaceRows(m_rows, std::move(rows), [](const MoveToProjectRow &row) { return row.projectID; });
}

} // namespace vantor::app
