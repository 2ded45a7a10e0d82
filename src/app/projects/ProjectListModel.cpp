/*
 * Answers a QML list's questions about one project row: roleNames() gives each role its QML
 * property name, and data() returns the matching field of the row that rowAt() finds. An index
 * without a row, or an unknown role, gets an empty QVariant.
 */
#include "app/projects/ProjectListModel.h"

namespace vantor::app {

QVariant ProjectListModel::data(const QModelIndex &index, int role) const
{
    const ProjectListRow *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case ProjectIdRole:
        return row->id;
    // Qt's own display role returns the name too, but has no entry in roleNames().
    case Qt::DisplayRole:
    case NameRole:
        return row->name;
    case DescriptionRole:
        return row->description;
    case ChatCountRole:
        return row->chatCount;
    case UpdatedRole:
        return row->updated;
    case TintRole:
        return row->tint;
    case GlyphRole:
        return row->glyph;
    case IsSelectedRole:
        return row->isSelected;
    default:
        return {};
    }
}

QHash<int, QByteArray> ProjectListModel::roleNames() const
{
    // A new role needs an entry here as well as a case in data(), or delegates cannot bind to it
    // by name.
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

} // namespace vantor::app
