#include "app/onboarding/OnboardingChoiceListModel.h"

namespace vantor::app {

int OnboardingChoiceListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant OnboardingChoiceListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const OnboardingChoice &row = m_rows.at(index.row());
    switch (role) {
    case KeyRole:
        return row.key;
    case Qt::DisplayRole:
    case LabelRole:
        return row.label;
    case IconNameRole:
        return row.iconName;
    case IsSelectedRole:
        return row.isSelected;
    default:
        return {};
    }
}

QHash<int, QByteArray> OnboardingChoiceListModel::roleNames() const
{
    return {{KeyRole, "key"},
            {LabelRole, "label"},
            {IconNameRole, "iconName"},
            {IsSelectedRole, "isSelected"}};
}

void OnboardingChoiceListModel::setRows(QList<OnboardingChoice> rows)
{
    replaceRows(m_rows, std::move(rows), [](const OnboardingChoice &row) { return row.key; });
}

} // namespace vantor::app
