#pragma once

#include "design/models/KeyedListModel.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantor::design {

// One choice of a picker: what it shows and the value it stands for.
struct PickerOption
{
    QString title;
    QString value;
    // The choice in effect, where the owner marks it in the rows (its
    // delegates then take `required isSelected`); false elsewhere.
    bool isSelected = false;

    bool operator==(const PickerOption &) const = default;
};

// A picker's choices, keyed by their values (unique within a picker): a
// reload that brings the same choices keeps the picker's items, a renamed
// one changes only its item.
class OptionListModel : public KeyedRowsModel<PickerOption>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A picker's owner fills its choices")

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        TitleRole = Qt::UserRole + 1,
        ValueRole,
        IsSelectedRole,
    };
    Q_ENUM(Role)

    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QString keyOf(const PickerOption &row) const override { return row.value; }
};

} // namespace vantor::design
