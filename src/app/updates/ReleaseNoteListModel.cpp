#include "app/updates/ReleaseNoteListModel.h"

namespace vantor::app {

int ReleaseNoteListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ReleaseNoteListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ReleaseNoteRow &row = m_rows.at(index.row());
    switch (role) {
    case BuildRole:
        return row.build;
    case Qt::DisplayRole:
    case VersionRole:
        return row.version;
    case DateRole:
        return row.date;
    case HighlightsRole:
        return row.highlights;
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
    replaceRows(m_rows, std::move(rows), [](const ReleaseNoteRow &row) -> QString {
        return QString::number(row.build) + u'/' + row.version;
    });
}

} // namespace vantor::app
