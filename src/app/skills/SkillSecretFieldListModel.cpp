#include "app/skills/SkillSecretFieldListModel.h"

#include <QSet>

namespace vantor::app {

int SkillSecretFieldListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant SkillSecretFieldListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SkillSecretField &row = m_rows.at(index.row());
    switch (role) {
    case KeyRole:
        return row.key;
    case Qt::DisplayRole:
    case LabelRole:
        return row.label;
    case ConfiguredRole:
        return row.configured;
    default:
        return {};
    }
}

QHash<int, QByteArray> SkillSecretFieldListModel::roleNames() const
{
    return {{KeyRole, "key"}, {LabelRole, "label"}, {ConfiguredRole, "configured"}};
}

void SkillSecretFieldListModel::setRows(QList<SkillSecretField> rows)
{
    // The first declaration of a key is its field.
    QList<SkillSecretField> unique;
    QSet<QString> seen;
    for (SkillSecretField &row : rows) {
        if (!seen.contains(row.key)) {
            seen.insert(row.key);
            unique.append(std::move(row));
        }
    }
    replaceRows(m_rows, std::move(unique), [](const SkillSecretField &row) { return row.key; });
}

} // namespace vantor::app
