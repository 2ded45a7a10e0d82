#include "app/skills/OfficialSkillListModel.h"

namespace vantor::app {

int OfficialSkillListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant OfficialSkillListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const OfficialSkillRow &row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return row.name;
    case DescriptionRole:
        return row.description;
    case InstalledRole:
        return row.installed;
    case IsSelectedRole:
        return row.isSelected;
    default:
        return {};
    }
}

QHash<int, QByteArray> OfficialSkillListModel::roleNames() const
{
    return {
            {NameRole, "name"},
            {DescriptionRole, "description"},
            {InstalledRole, "installed"},
            {IsSelectedRole, "isSelected"},
    };
}

void OfficialSkillListModel::setRows(QList<OfficialSkillRow> rows)
{
    replaceRows(m_rows, std::move(rows), [](const OfficialSkillRow &row) { return row.name; });
}

} // namespace vantor::app
