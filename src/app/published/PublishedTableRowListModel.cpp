#include "app/published/PublishedTableRowListModel.h"

namespace vantor::app {

int PublishedTableRowListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant PublishedTableRowListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const PublishedTableRow &row = m_rows.at(index.row());
    switch (role) {
    case CellsRole:
        return row.cells;
    case IsHeaderRole:
        return row.position == 0;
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
    for (qsizetype at = 0; at < table.size(); ++at)
        rows.append({int(at), table.at(at)});
    replaceRows(m_rows, std::move(rows),
                [](const PublishedTableRow &row) { return QString::number(row.position); });
}

} // namespace vantor::app
