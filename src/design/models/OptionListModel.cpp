/*
 * Serves picker rows to views by role, answering an index outside the list with an empty QVariant.
 */
#include "design/models/OptionListModel.h"

namespace vantor::design {

QVariant OptionListModel::data(const QModelIndex &index, int role) const
{
    const PickerOption *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole:
        return row->title;
    case ValueRole:
        return row->value;
    case IsSelectedRole:
        return row->isSelected;
    default:
        return {};
    }
}

QHash<int, QByteArray> OptionListModel::roleNames() const
{
    // The base class's names are not merged in, so delegates get just these three.
    return {{TitleRole, "title"}, {ValueRole, "value"}, {IsSelectedRole, "isSelected"}};
}

} // namespace vantor::design
