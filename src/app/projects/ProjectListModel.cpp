#include "app/projects/ProjectListModel.h"

namespace vantor::app {

int ProjectListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ProjectListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ProjectListRow &row = m_rows.at(index.row());
    switch (role) {
    case ProjectIdRole:
        return row.id;
    case Qt::DisplayRole:
    case NameRole:
        return row.name;
    case DescriptionRole:
        return row.description;
    case ChatCountRole:
        return row.chatCount;
    case UpdatedRole:
        return row.updated;
    case TintRole:
        return row.tint;
    case GlyphRole:
        return row.glyph;
    case IsSelectedRole:
        return row.isSelected;
    default:
        return {};
    }
}

QHash<int, QByteArray> ProjectListModel::roleNames() const
{
    return {
            {ProjectIdRole, "projectId"},
            {NameRole, "name"},
            {DescriptionRole, "description"},
            {ChatCountRole, "chatCount"},
            {UpdatedRole, "updated"},
            {TintRole, "tint"},
            {GlyphRole, "glyph"},
            {IsSelectedRole, "isSelected"},
    };
}

void ProjectListModel::setRows(QList<ProjectListRow> rows)
{
    replaceRows(m_rows, std::move(rows), [](const ProjectListRow &row) { return row.id; });
}

} // namespace vantor::app
