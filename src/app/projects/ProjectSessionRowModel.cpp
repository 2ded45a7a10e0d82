#include "app/projects/ProjectSessionRowModel.h"

namespace vantor::app {

int ProjectSessionRowModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ProjectSessionRowModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ProjectSessionRow &row = m_rows.at(index.row());
    switch (role) {
    case SessionIDRole:
        return row.sessionID;
    case Qt::DisplayRole:
    case TitleRole:
        return row.title;
    case PinnedRole:
        return row.pinned;
    case TimeTextRole:
        return row.timeText;
    default:
        return {};
    }
}

QHash<int, QByteArray> ProjectSessionRowModel::roleNames() const
{
    return {
            {SessionIDRole, "sessionID"},
            {TitleRole, "title"},
            {PinnedRole, "pinned"},
            {TimeTextRole, "timeText"},
    };
}

void ProjectSessionRowModel::setRows(QList<ProjectSessionRow> rows)
{
    replaceRows(m_rows, std::move(rows),
                [](const ProjectSessionRow &row) { return row.sessionID; });
}

} // namespace vantor::app
