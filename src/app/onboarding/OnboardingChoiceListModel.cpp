/*
 * Exposes the questionnaire cards to QML views: roleNames gives the names that delegates bind to,
 * and data reads the matching field of the row found by rowAt.
 */
#include "app/onboarding/OnboardingChoiceListModel.h"

namespace vantor::app {

QVariant OnboardingChoiceListModel::data(const QModelIndex &index, int role) const
{
    // No row for the index means an invalid QVariant.
    const OnboardingChoice *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case KeyRole:
        return row->key;
    case Qt::DisplayRole:
    case LabelRole:
        return row->label;
    case IconNameRole:
        return row->iconName;
    case IsSelectedRole:
        return row->isSelected;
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

} // namespace vantor::app
