/*
 * Gives QML delegates the fields of an official skill's row by role; a new role needs an enum
 * entry, a case in data() and a name in roleNames().
 */
#include "app/skills/OfficialSkillListModel.h"

namespace vantor::app {

QVariant OfficialSkillListModel::data(const QModelIndex &index, int role) const
{
    const OfficialSkillRow *row = rowAt(index);
    // No row for the index: the delegate gets an invalid QVariant.
    if (!row)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return row->name;
    case DescriptionRole:
        return row->description;
    case InstalledRole:
        return row->installed;
    case IsSelectedRole:
        return row->isSelected;
    default:
        return {};
    }
}

QHash<int, QByteArray> OfficialSkillListModel::roleNames() const
{
    // This is the whole table, as the default role names are left out.
    return {
            {NameRole, "name"},
            {DescriptionRole, "description"},
            {InstalledRole, "installed"},
            {IsSelectedRole, "isSelected"},
    };
}

} // namespace vantor::app
