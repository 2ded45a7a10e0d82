#include "app/projects/ProjectChoiceListModel.h"

namespace vantor::app {

int ProjectChoiceListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ProjectChoiceListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ProjectChoice &row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return row.name;
    case GlyphRole:
        return row.glyph;
    case ColorRole:
        return row.color;
    case SelectedRole:
        return row.selected;
    default:
        return {};
    }
}

QHash<int, QByteArray> ProjectChoiceListModel::roleNames() const
{
    return {{NameRole, "name"},
            {GlyphRole, "glyph"},
            {ColorRole, "color"},
            {SelectedRole, "selected"}};
}

void ProjectChoiceListModel::setRows(QList<ProjectChoice> rows)
{
    replaceRows(m_rows, std::move(rows), [](const ProjectChoice &row) { return row.name; });
}

} // namespace vantor::app
