/*
 * Serves a table's rows to views as cells plus a header flag: setTable() numbers the rows from
 * zero, and data() derives the flag from that number.
 */
#include "app/published/PublishedTableRowListModel.h"

namespace vantor::app {

QVariant PublishedTableRowListModel::data(const QModelIndex &index, int role) const
{
    const PublishedTableRow *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case CellsRole:
        return row->cells;
    case IsHeaderRole:
        return row->position == 0;
    default:
        return {};
    }
}

QHash<int, QByteArray> PublishedTableRowListModel::roleNames() const
{
    return {{CellsRole, "cells"}, {IsHeaderRole, "isHeader"}};
}

void PublishedTableRowListModel::setTable(const QList<QStringList> &table)
{
    QList<PublishedTableRow> rows;
    rows.reserve(table.size());
    // Three rows get positions 0, 1 and 2, and only position 0 answers IsHeaderRole with true.
    for (qsizetype at = 0; at < table.size(); ++at)
        rows.append({int(at), table.at(at)});
    replaceRowsByPosition(std::move(rows));
}

} // namespace vantor::app
