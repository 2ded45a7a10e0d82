#include "app/skills/SkillDetailStates.h"

namespace vantor::app {

int SkillFactListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant SkillFactListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SkillFact &row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case LabelRole:
        return row.label;
    case ValueRole:
        return row.value;
    default:
        return {};
    }
}

QHash<int, QByteArray> SkillFactListModel::roleNames() const
{
    return {{LabelRole, "label"}, {ValueRole, "value"}};
}

void SkillFactListModel::setRows(QList<SkillFact> rows)
{
    replaceRows(m_rows, std::move(rows), [](const SkillFact &row) { return row.label; });
}

} // namespace vantor::app
