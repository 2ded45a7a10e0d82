/*
 * Serves the import sheet's lines to QML: rowAt finds the row, and data picks the field for the
 * role.
 */
#include "app/onboarding/ImportLineListModel.h"

namespace vantor::app {

QVariant ImportLineListModel::data(const QModelIndex &index, int role) const
{
    const ImportLine *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    // Plain views asking for the display text get the title.
    case Qt::DisplayRole:
    case TitleRole:
        return row->title;
    case DetailRole:
        return row->detail;
    case NoteRole:
        return row->note;
    default:
        return {};
    }
}

QHash<int, QByteArray> ImportLineListModel::roleNames() const
{
    return {{TitleRole, "title"}, {DetailRole, "detail"}, {NoteRole, "note"}};
}

} // namespace vantor::app
