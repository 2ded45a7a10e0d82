#include "app/skills/StoreSkillListModel.h"

namespace vantor::app {

int StoreSkillListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant StoreSkillListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const StoreSkillRow &row = m_rows.at(index.row());
    switch (role) {
    case SlugRole:
        return row.entry.slug;
    case Qt::DisplayRole:
    case NameRole:
        return row.entry.name;
    case DescriptionRole:
        return row.entry.description;
    case AuthorRole:
        return row.entry.author;
    case InstalledRole:
        return row.entry.installed;
    case InstallingRole:
        return row.isInstalling;
    case IsSelectedRole:
        return row.isSelected;
    default:
        return {};
    }
}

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

void StoreSkillListModel::setRows(QList<StoreSkillRow> rows)
{
    replaceRows(m_rows, std::move(rows), [](const StoreSkillRow &row) { return row.entry.slug; });
}

} // namespace vantor::app
