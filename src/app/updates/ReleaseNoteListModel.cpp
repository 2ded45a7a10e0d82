/*
 * Answers a view's role queries from the stored rows and gives each row a key of build and
 * version; a missing row or an unknown role yields an invalid QVariant.
 */
#include "app/updates/ReleaseNoteListModel.h"

namespace vantor::app {

QVariant ReleaseNoteListModel::data(const QModelIndex &index, int role) const
{
    const ReleaseNoteRow *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case BuildRole:
        return row->build;
    case Qt::DisplayRole:
    case VersionRole:
        return row->version;
    case DateRole:
        return row->date;
    case HighlightsRole:
        return row->highlights;
    default:
        return {};
    }
}

QHash<int, QByteArray> ReleaseNoteListModel::roleNames() const
{
    return {{BuildRole, "build"},
            {VersionRole, "version"},
            {DateRole, "releaseDate"},
            {HighlightsRole, "highlights"}};
}

void ReleaseNoteListModel::setRows(QList<ReleaseNoteRow> rows)
{
    // A catalogue may hold two notes of one build; their versions differ.
    KeyedRowsModel::setRows(std::move(rows));
}

QString ReleaseNoteListModel::keyOf(const ReleaseNoteRow &row) const
{
    // Two notes of build 120 with versions 2.0 and 2.1 get the keys 120/2.0 and 120/2.1, so the
    // build alone need not be unique.
    return QString::number(row.build) + u'/' + row.version;
}

} // namespace vantor::app
