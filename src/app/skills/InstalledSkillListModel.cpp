/*
 * Gives QML delegates the fields of an installed skill's row by role. A role works in QML only
 * when the enum, the switch in data() and the table in roleNames() all know it, so the three have
 * to change together.
 */
#include "app/skills/InstalledSkillListModel.h"

namespace vantor::app {

QVariant InstalledSkillListModel::data(const QModelIndex &index, int role) const
{
    const InstalledSkillRow *row = rowAt(index);
    // An index without a row yields an invalid QVariant, as does an unknown role.
    if (!row)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return row->name;
    case DescriptionRole:
        return row->description;
    case CategoryRole:
        return row->category;
    case TintRole:
        return row->tint;
    case SecretsStatusRole:
        return row->secretsStatus;
    case EnabledRole:
        return row->enabled;
    case MenuRole:
        return row->menu;
    case IsSelectedRole:
        return row->isSelected;
    case IsUninstallingRole:
        return row->isUninstalling;
    default:
        return {};
    }
}

QHash<int, QByteArray> InstalledSkillListModel::roleNames() const
{
    // The base class's names are not merged in, so Qt::DisplayRole can be read from C++ but has no
    // name for delegates.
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

} // namespace vantor::app
