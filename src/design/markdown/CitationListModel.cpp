/*
 * Exposes parsed citations to views as rows with an id, a title and an address, on top of the
 * keyed row storage of its base class.
 */
#include "design/markdown/CitationListModel.h"

namespace vantor {

CitationListModel::CitationListModel(QObject *parent)
    : KeyedRowsModel(parent)
{
    // A reset announces the count even when it stays the same.
    connect(this, &QAbstractItemModel::rowsInserted, this, &CitationListModel::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &CitationListModel::countChanged);
    connect(this, &QAbstractItemModel::modelReset, this, &CitationListModel::countChanged);
}

QVariant CitationListModel::data(const QModelIndex &index, int role) const
{
    const ParsedCitation *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case CitationIDRole:
        return QString::number(row->id);
    case Qt::DisplayRole:
    case TitleRole:
        return row->title;
    case URLRole:
        return row->url.toString(QUrl::FullyEncoded);
    default:
        return {};
    }
}

QHash<int, QByteArray> CitationListModel::roleNames() const
{
    // The display role has no name here; delegates reach the same text through "title".
    return {{CitationIDRole, "citationID"}, {TitleRole, "title"}, {URLRole, "url"}};
}

} // namespace vantor
