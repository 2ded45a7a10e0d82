#pragma once

#include "design/models/KeyedListModel.h"

#include <QList>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace vantor::app {

// One row of a table shown in Quick Look: its place (the first row is the
// header) and its cells' texts.
struct PublishedTableRow
{
    int position = 0;
    QStringList cells;

    bool operator==(const PublishedTableRow &) const = default;
};

// The rows of the table Quick Look shows, keyed by their place (a table's
// rows have no identity of their own): a new table changes the rows it
// shares with the one before where they are.
class PublishedTableRowListModel : public design::RowListModel<PublishedTableRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Quick Look fills its table")

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        CellsRole = Qt::UserRole + 1,
        IsHeaderRole,
    };
    Q_ENUM(Role)

    using RowListModel::RowListModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The table's rows of cells, the first its header.
    void setTable(const QList<QStringList> &table);
};

} // namespace vantor::app
