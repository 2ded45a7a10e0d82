#include "design/models/OptionListModel.h"

namespace vantor::design {

int OptionListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant OptionListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const PickerOption &row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole:
        return row.title;
    case ValueRole:
        return row.value;
    case IsSelectedRole:
        return row.isSelected;
    default:
        return {};
    }
}

QHash<int, QByteArray> OptionListModel::roleNames() const
{
    return {{TitleRole, "title"}, {ValueRole, "value"}, {IsSelectedRole, "isSelected"}};
}

void OptionListModel::setRows(QList<PickerOption> rows)
{
    replaceRows(m_rows, std::move(rows), [](const PickerOption &row) { return row.value; });
}

} // namespace vantor::design
