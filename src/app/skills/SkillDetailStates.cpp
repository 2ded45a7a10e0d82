/*
 * Answers a view's reads of a listing's facts by turning a row and role into the label or value,
 * and gives QML the matching role names.
 */
#include "app/skills/SkillDetailStates.h"

namespace vantor::app {

QVariant SkillFactListModel::data(const QModelIndex &index, int role) const
{
    const SkillFact *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case LabelRole:
        return row->label;
    case ValueRole:
        return row->value;
    default:
        return {};
    }
}

QHash<int, QByteArray> SkillFactListModel::roleNames() const
{
    return {{LabelRole, "label"}, {ValueRole, "value"}};
}

} // namespace vantor::app
