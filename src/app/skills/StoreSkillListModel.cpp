/*
 * Serves the rows kept by the keyed base model to QML: data() answers one role of one row, and
 * roleNames() gives delegates the names to read those roles by.
 */
#include "app/skills/StoreSkillListModel.h"

namespace vantor::app {

QVariant StoreSkillListModel::data(const QModelIndex &index, int role) const
{
    const StoreSkillRow *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case SlugRole:
        return row->entry.slug;
    // A view that asks only for the standard display role gets the listing's name.
    case Qt::DisplayRole:
    case NameRole:
        return row->entry.name;
    case DescriptionRole:
        return row->entry.description;
    case AuthorRole:
        return row->entry.author;
    case InstalledRole:
        return row->entry.installed;
    case InstallingRole:
        return row->isInstalling;
    case IsSelectedRole:
        return row->isSelected;
    default:
        return {};
    }
}

// This replaces Qt's default names, so delegates reach the name as "name", not "display".
QHash<int, QByteArray> StoreSkillListModel::roleNames() const
{
    return {
            {SlugRole, "slug"},
            {NameRole, "name"},
            {DescriptionRole, "description"},
            {AuthorRole, "author"},
            {InstalledRole, "installed"},
            {InstallingRole, "installing"},
            {IsSelectedRole, "isSelected"},
    };
}

} // namespace vantor::app
