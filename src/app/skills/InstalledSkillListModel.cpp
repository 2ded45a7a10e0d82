#include "app/skills/InstalledSkillListModel.h"

namespace vantor::app {

int InstalledSkillListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant InstalledSkillListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const InstalledSkillRow &row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return row.name;
    case DescriptionRole:
        return row.description;
    case CategoryRole:
        return row.category;
    case TintRole:
        return row.tint;
    case SecretsStatusRole:
        return row.secretsStatus;
    case EnabledRole:
        return row.enabled;
    case MenuRole:
        return row.menu;
    case IsSelectedRole:
        return row.isSelected;
    case IsUninstallingRole:
        return row.isUninstalling;
    default:
        return {};
    }
}

QHash<int, QByteArray> InstalledSkillListModel::roleNames() const
{
    return {
            {NameRole, "name"},
            {DescriptionRole, "description"},
            {CategoryRole, "category"},
            {TintRole, "tint"},
            {SecretsStatusRole, "secretsStatus"},
            {EnabledRole, "skillEnabled"},
            {MenuRole, "menu"},
            {IsSelectedRole, "isSelected"},
            {IsUninstallingRole, "isUninstalling"},
    };
}

void InstalledSkillListModel::setRows(QList<InstalledSkillRow> rows)
{
    replaceRows(m_rows, std::move(rows), [](const InstalledSkillRow &row) { return row.name; });
}

} // namespace vantor::app
