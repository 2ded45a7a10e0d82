#pragma once

#include "design/models/KeyedListModel.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantor::app {

// One bullet of the import sheet: what is skipped (the item and its
// category) or a category's count on the result screen (its name, count
// and a note).
struct ImportLine
{
    // Unique within its list: the skipped item's id, the category's.
    QString key;
    QString title;
    QString detail;
    // Empty where the line has none.
    QString note;

    bool operator==(const ImportLine &) const = default;
};

// A list of the import sheet's bullets, keyed by their keys.
class ImportLineListModel : public design::KeyedRowsModel<ImportLine>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The import model fills its lines")

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        TitleRole = Qt::UserRole + 1,
        DetailRole,
        NoteRole,
    };
    Q_ENUM(Role)

    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QString keyOf(const ImportLine &row) const override { return row.key; }
};

} // namespace vantor::app
