#include "app/settings/OptionListModel.h"

namespace vantor::app {

int OptionListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant OptionListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SettingsOption &row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole:
        return row.title;
    case ValueRole:
        return row.value;
    default:
        return {};
    }
}

QHash<int, QByteArray> OptionListModel::roleNames() const
{
    return {{TitleRole, "title"}, {ValueRole, "value"}};
}

void OptionListModel::setRows(QList<SettingsOption> rows)
{
    replaceRows(m_rows, std::move(rows), [](const SettingsOption &row) { return row.value; });
}

} // namespace vantor::app
