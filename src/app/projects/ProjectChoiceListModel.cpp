/*
 * Answers a view's reads role by role from the keyed rows and names the roles, so QML delegates
 * can bind to them.
 */
#include "app/projects/ProjectChoiceListModel.h"

namespace vantor::app {

QVariant ProjectChoiceListModel::data(const QModelIndex &index, int role) const
{
    const ProjectChoice *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    // Views that ask only for the display role get the name too.
    case Qt::DisplayRole:
    case NameRole:
        return row->name;
    case GlyphRole:
        return row->glyph;
    case ColorRole:
        return row->color;
    case SelectedRole:
        return row->selected;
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

} // namespace vantor::app
